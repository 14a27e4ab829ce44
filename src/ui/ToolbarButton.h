#pragma once

#include <QWidget>

#include "ui/windows/WindowChrome.h"

namespace zelvaret {

// One toolbar image of the main window. It shows its picture; its raised or
// sunken frame is drawn by the window around it (frameStyle()). While the
// mouse button is down on an allowed image the frame is sunken; releasing
// it raises the frame again and reports the click. An image that is not
// allowed ignores the mouse and keeps its look. To assistive tools it is a
// push button with a press action.
class ToolbarButton : public QWidget {
    Q_OBJECT
  public:
    ToolbarButton(int image, QWidget* parent);

    int image() const { return image_; }
    FrameStyle frameStyle() const { return style_; }
    // Whether a click acts now (the restrictions allow its command).
    void setAllowed(bool allowed) { allowed_ = allowed; }
    bool allowed() const { return allowed_; }
    // A press from the keyboard-less side: an assistive tool's "press"
    // action. It acts like a click when the image is allowed and enabled.
    void press();

  signals:
    void clicked(int image);
    void frameChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setFrameStyle(FrameStyle style);

    int image_;
    bool allowed_ = true;
    FrameStyle style_ = FrameStyle::Raised;
};

}  // namespace zelvaret
