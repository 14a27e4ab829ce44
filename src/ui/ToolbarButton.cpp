/*
 * Makes a picture act as a push button for the mouse and for assistive tools. A left press sinks
 * the frame; the release raises it and emits clicked if the pointer is still over the image. The
 * accessible action reaches the same signal through press(), without moving the frame. style_ also
 * serves as the record that a press began on this image.
 */
#include "ui/ToolbarButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "ui/ToolbarIcons.h"

namespace zelvaret {

namespace {

// The image as assistive tools see it: a push button that can be pressed.
class ToolbarButtonAccessible : public QAccessibleWidget {
  public:
    explicit ToolbarButtonAccessible(ToolbarButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            static_cast<ToolbarButton*>(widget())->press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// Returning null leaves the object to Qt's other accessibility factories.
QAccessibleInterface* toolbarButtonAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("zelvaret::ToolbarButton")) return nullptr;
    auto* button = qobject_cast<ToolbarButton*>(object);
    return button ? new ToolbarButtonAccessible(button) : nullptr;
}

}  // namespace

ToolbarButton::ToolbarButton(int image, QWidget* parent) : QWidget(parent), image_(image) {
    // The static initialiser runs once, so the first button installs the factory and later ones do
    // not add it again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(toolbarButtonAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setMouseTracking(true);
}

void ToolbarButton::press() {
    // Qt keeps mouse events from a disabled widget, but this call does not come through them, so
    // isEnabled() is tested here.
    if (allowed_ && isEnabled()) emit clicked(image_);
}

void ToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap picture = toolbarIcon(image_, size());
    if (isEnabled()) {
        painter.drawPixmap(0, 0, picture);
    } else {
        QStyleOption option;
        option.initFrom(this);
        painter.drawPixmap(0, 0, style()->generatedIconPixmap(QIcon::Disabled, picture, &option));
    }
}

void ToolbarButton::setFrameStyle(FrameStyle style) {
    if (style == style_) return;
    style_ = style;
    emit frameChanged();
}

void ToolbarButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !allowed_) return;
    setFrameStyle(FrameStyle::Sunken);
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
    // The test is on style_ and not on allowed_, so a frame sunk before setAllowed(false) still
    // rises.
    if (event->button() != Qt::LeftButton || style_ != FrameStyle::Sunken) return;
    setFrameStyle(FrameStyle::Raised);
    // The frame is already raised here, so frameChanged goes out before clicked; a release outside
    // the image gives no click.
    if (rect().contains(event->position().toPoint())) emit clicked(image_);
}

}  // namespace zelvaret
