/*
 * Draws the toolbar pictures from simple shapes in code. toolbarIcon() fills a grey pixmap of the
 * wanted size, scales the painter so that the drawing functions can work in grid units, sets the
 * outline pen and picks a function by image number. Each call draws afresh and keeps nothing.
 */
#include "ui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvaret {

namespace {

const QColor kOutline{0x00, 0x00, 0x00};
const QColor kFolder{0xE8, 0xC0, 0x40};
const QColor kDisk{0x20, 0x40, 0xA0};
const QColor kPaper{0xFF, 0xFF, 0xFF};
const QColor kBoard{0xA0, 0x70, 0x30};
const QColor kEraser{0xE0, 0x50, 0x60};
const QColor kHelp{0x00, 0x00, 0x80};

// Every picture is drawn on a 20 x 18 grid, scaled to the image.
constexpr double kGridWidth = 20.0;
constexpr double kGridHeight = 18.0;

void drawOpen(QPainter& p) {
    // darker(115) divides the brightness by 1.15, which sets the back of the folder off from the
    // front drawn over it.
    p.setBrush(kFolder.darker(115));
    p.drawRect(QRectF(2, 4, 13, 11));
    p.setBrush(kFolder);
    QPolygonF front;
    front << QPointF(2, 15) << QPointF(5, 8) << QPointF(18, 8) << QPointF(15, 15);
    p.drawPolygon(front);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(12, 2), QPointF(16, 2));
    p.drawLine(QPointF(16, 2), QPointF(16, 5));
}

void drawSave(QPainter& p) {
    p.setBrush(kDisk);
    p.drawRect(QRectF(3, 1.5, 14, 15));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 1.5, 8, 6));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(QRectF(5, 10, 10, 6.5));
}

void drawPage(QPainter& p, QRectF r) {
    p.setBrush(kPaper);
    p.drawRect(r);
    // For a page with its top at 1.5 and height 11, the lines fall at y = 4, 6, 8 and 10; 12 is
    // past the limit of 11.5.
    for (double y = r.top() + 2.5; y < r.bottom() - 1; y += 2.0) {
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

void drawCopy(QPainter& p) {
    drawPage(p, QRectF(2, 1.5, 9, 11));
    // Painted second, so its white fill covers the corner of the first page.
    drawPage(p, QRectF(8, 5.5, 9, 11));
}

void drawPaste(QPainter& p) {
    p.setBrush(kBoard);
    p.drawRect(QRectF(2, 2.5, 11, 14));
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRect(QRectF(5, 1, 5, 3));
    drawPage(p, QRectF(9, 6.5, 9, 10));
}

void drawClear(QPainter& p) {
    drawPage(p, QRectF(2, 1.5, 10, 14));
    p.save();
    // The origin moves to the middle of the eraser, so that the rotation turns it about its own
    // centre.
    p.translate(13, 11);
    p.rotate(-35);
    p.setBrush(kEraser);
    p.drawRect(QRectF(-5, -2.5, 10, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2, -2.5, 3, 5));
    p.restore();
}

void drawHelp(QPainter& p) {
    p.setBrush(QColor(0xFF, 0xFF, 0xC0));
    p.drawEllipse(QRectF(2.5, 0.5, 15, 15));
    QFont font = p.font();
    font.setBold(true);
    // The painter is scaled, so this size counts in grid units: in an image 20 pixels high it
    // comes to about 14 pixels.
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(kHelp);
    p.drawText(QRectF(2.5, 0.5, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QPixmap toolbarIcon(int image, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An image of 23 x 20 pixels gets 1.15 pixels to a unit across and about 1.11 down. The pen
    // width set next is scaled too.
    p.scale(size.width() / kGridWidth, size.height() / kGridHeight);
    p.setPen(QPen(kOutline, 0.8));
    switch (image) {
        case 0:
            drawOpen(p);
            break;
        case 1:
            drawSave(p);
            break;
        case 2:
            drawCopy(p);
            break;
        case 3:
            drawPaste(p);
            break;
        case 4:
            drawClear(p);
            break;
        // Image 5, the last toolbar place, comes here, as does any number outside 0 to 4.
        default:
            drawHelp(p);
            break;
    }
    return pixmap;
}

}  // namespace zelvaret
