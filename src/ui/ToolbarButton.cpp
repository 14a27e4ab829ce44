#include "ui/ToolbarButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "ui/ToolbarIcons.h"

namespace zelvaret {

ToolbarButton::ToolbarButton(int image, QWidget* parent) : QWidget(parent), image_(image) {
    setObjectName(QStringLiteral("Image%1").arg(image));
    setMouseTracking(true);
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
    if (event->button() != Qt::LeftButton || style_ != FrameStyle::Sunken) return;
    setFrameStyle(FrameStyle::Raised);
    if (rect().contains(event->position().toPoint())) emit clicked(image_);
}

}  // namespace zelvaret
