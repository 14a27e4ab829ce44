/*
 * Converts the windows' twip layouts and UTF-8 texts into Qt's pixel geometry and strings, and
 * gives windows their font, background, place on the screen and painted control frames. It holds
 * no state of its own: each function works from its arguments and what Qt reports. Frames take two
 * steps, frameLines computing coloured lines and paintFrame drawing them, so the geometry can be
 * had without a painter.
 */
#include "ui/windows/WindowChrome.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelvaret {

// Each value is rounded by itself, so a right edge can differ by a pixel from the rounded sum:
// left 20 and width 20 give 1 + 1 = 2, while twips(40) is 3.
QRect twipsRect(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

QSize clientSizeForWindowTwips(int windowWidth, int windowHeight) {
    return {twips(windowWidth - kFrameWidthTwips), twips(windowHeight - kFrameHeightTwips)};
}

QFont sansFont(double pointSize, bool bold, bool underline) {
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The length is passed along, so the text needs no terminating zero.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

int widthForTitle(const QString& title) {
    constexpr int kTitleBarButtons = 150;  // the icon, three buttons, padding
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);  // as window managers draw captions
    return QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarButtons;
}

void centreOnScreen(QWidget& window) {
    const Qt::WindowStates state = window.windowState();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* screen = window.screen();
    if (screen == nullptr) screen = QApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    // Once shown the frame is known; before that the client size stands for it.
    const QSize size = window.isVisible() ? window.frameGeometry().size() : window.size();
    // On a screen 1920 wide a 360 wide window gets (1920 - 360) / 2 = 780. The screen's own left
    // and top are added below, as a second screen need not start at 0.
    const int left = std::max(0, (area.width() - size.width()) / 2);
    const int top = std::max(0, (area.height() - size.height()) / 2);
    window.move(area.left() + left, area.top() + top);
}

std::vector<FrameLine> frameLines(const QRect& control, int gap, FrameStyle style, int rings) {
    const int left = control.left() - gap;
    const int top = control.top() - gap;
    // The last pixel is left + width - 1: a control at 10, 20 wide, with gap 1 gets its edges at 9
    // and 30.
    const int right = control.left() + control.width() - 1 + gap;
    const int bottom = control.top() + control.height() - 1 + gap;
    const QColor& topLeft = style == FrameStyle::Raised ? kFrameHighlight : kFrameShadow;
    const QColor& bottomRight = style == FrameStyle::Raised ? kFrameShadow : kFrameHighlight;
    std::vector<FrameLine> lines;
    // The grey and white edges meet at the corners: the top-left colour stops
    // one pixel short of the bottom-left and top-right corners, which belong to
    // the bottom-right colour.
    for (int d = 0; d < rings; ++d) {
        const int l = left - d, t = top - d, r = right + d, b = bottom + d;
        lines.push_back({QLine(l, t, l, b - 1), topLeft});
        lines.push_back({QLine(l, t, r - 1, t), topLeft});
        lines.push_back({QLine(r, t, r, b), bottomRight});
        lines.push_back({QLine(l, b, r, b), bottomRight});
    }
    return lines;
}

void paintFrame(QPainter& painter, const QRect& control, int gap, FrameStyle style, int rings) {
    // The caller's pen comes back with restore().
    painter.save();
    for (const FrameLine& line : frameLines(control, gap, style, rings)) {
        painter.setPen(QPen(line.colour, 1));
        painter.drawLine(line.line);
    }
    painter.restore();
}

void setBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without this a child widget would go on showing its parent's background.
    widget.setAutoFillBackground(true);
}

}  // namespace zelvaret
