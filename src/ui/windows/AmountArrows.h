#pragma once

#include <QScrollBar>

namespace zelvaret {

// A short vertical scroll bar used as a pair of arrows beside an amount: the
// upper arrow, Up, Page Up and the wheel turned away raise the value, the
// lower ones lower it, as on the original's spin arrows (a plain vertical
// scroll bar lowers its value towards the top).
class AmountArrows : public QScrollBar {
    Q_OBJECT
  public:
    explicit AmountArrows(QWidget* parent = nullptr);

  private:
    void reverseStep(int action);
};

}  // namespace zelvaret
