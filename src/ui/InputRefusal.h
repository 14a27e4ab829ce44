#pragma once

#include <QObject>

class QWidget;

namespace zelvaret {

// Refuses the user's clicks, keys and shortcuts on a window and everything
// it owns (its menus and pop-ups included) while on, without disabling it:
// a disabled window greys every child, and the window must still look as it
// did, its status line readable. Other windows (an alarm shown by the run)
// keep their input.
class InputRefusal : public QObject {
  public:
    explicit InputRefusal(QWidget& window);
    void setRefusing(bool refusing);
    bool refusing() const { return refusing_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool belongsToWindow(const QObject* object) const;

    QWidget& window_;
    bool refusing_ = false;
};

}  // namespace zelvaret
