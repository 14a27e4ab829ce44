/*
 * Measures and paints a reference sheet with one shared layout routine. naturalSize runs layOut
 * without a painter to get the height, contentScale compares that size with the frame, and
 * paintEvent moves and scales the painter before running layOut again to draw. Both passes must
 * get the same width and take the same steps, or the drawing would no longer fit the measured
 * size. The text comes from KeystrokeReference, and contentText lists the same content separately
 * for accessibility.
 */
#include "ui/windows/KeystrokeReferencePicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ui/presenters/KeystrokeReference.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret {

namespace {

constexpr int kMargin = 6;       // around the content, in its own pixels
constexpr int kCellPadding = 5;  // left and right of a cell's text
constexpr int kBoxPadding = 5;   // inside the framed boxes
constexpr int kGap = 8;          // between the table, the boxes and the note
// Drawn before the painter is scaled, so unlike the sizes above it is in widget pixels.
constexpr int kBorder = 1;       // the picture's own border

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

QString text(std::string_view value) {
    return fromUtf8(value);
}

// The widths of the table's four columns: key, code, key, code.
std::array<int, 4> columnWidths(const QFont& font) {
    const QFontMetrics plain(font);
    const QFontMetrics bold(boldOf(font));
    // The headers are drawn in bold and so are measured in bold. They set the minimum width, and
    // both halves start from the same two values.
    std::array<int, 4> widths{bold.horizontalAdvance(text(KeystrokeReference::kKeyHeader)),
                              bold.horizontalAdvance(text(KeystrokeReference::kCodeHeader)), 0, 0};
    widths[2] = widths[0];
    widths[3] = widths[1];
    for (const KeyCodeRow& row : KeystrokeReference::keyCodes()) {
        widths[0] = std::max(widths[0], plain.horizontalAdvance(text(row.left.key)));
        widths[1] = std::max(widths[1], plain.horizontalAdvance(text(row.left.code)));
        widths[2] = std::max(widths[2], plain.horizontalAdvance(text(row.right.key)));
        widths[3] = std::max(widths[3], plain.horizontalAdvance(text(row.right.code)));
    }
    // Padding is added once, after the widest text is known: a widest key of 72 gives a column of
    // 72 + 2 * 5 = 82.
    for (int& width : widths) width += 2 * kCellPadding;
    return widths;
}

}  // namespace

KeystrokeReferencePicture::KeystrokeReferencePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("referencePicture"));
    setAccessibleName(QStringLiteral("Keystroke Formatting Reference"));
    setAccessibleDescription(contentText());
    setFont(sansFont(8.25, false));
    // Promises Qt that each paint covers the whole widget, so Qt does not clear it first.
    // paintEvent keeps this promise by filling the full rectangle before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Each table row gives two lines, its left pair and then its right pair, with a tab between key
// and code. Content added to layOut has to be added here as well, since the two do not share a
// list.
QString KeystrokeReferencePicture::contentText() {
    QStringList lines;
    lines << text(KeystrokeReference::kKeyHeader) + QLatin1Char('\t') +
                 text(KeystrokeReference::kCodeHeader);
    for (const KeyCodeRow& row : KeystrokeReference::keyCodes()) {
        lines << text(row.left.key) + QLatin1Char('\t') + text(row.left.code);
        lines << text(row.right.key) + QLatin1Char('\t') + text(row.right.code);
    }
    lines << text(KeystrokeReference::kModifiersTitle);
    for (const KeyCodeEntry& modifier : KeystrokeReference::modifiers())
        lines << text(modifier.key) + QLatin1Char('\t') + text(modifier.code);
    lines << text(KeystrokeReference::kRepeatTitle) << text(KeystrokeReference::kRepeatText)
          << text(KeystrokeReference::kRepeatExample) + QStringLiteral(" = ") +
                 text(KeystrokeReference::kRepeatExampleMeaning)
          << text(KeystrokeReference::kLiteralNote);
    return lines.join(QLatin1Char('\n'));
}

int KeystrokeReferencePicture::tableWidth() const {
    const std::array<int, 4> widths = columnWidths(font());
    return widths[0] + widths[1] + widths[2] + widths[3];
}

QSize KeystrokeReferencePicture::naturalSize() const {
    // The table decides the width. The height must be measured at this same width because the
    // wrapped texts depend on it.
    const int width = tableWidth() + 2 * kMargin;
    return {width, layOut(nullptr, width)};
}

QRect KeystrokeReferencePicture::contentArea() const {
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

double KeystrokeReferencePicture::contentScale() const {
    const QSize natural = naturalSize();
    const QRect area = contentArea();
    // Avoids dividing by zero and a zero or negative scale when the frame has no room inside its
    // border.
    if (natural.isEmpty() || area.isEmpty()) return 1;
    // The smaller ratio lets the whole content fit: 400 by 300 in an area of 600 by 600 gives
    // min(1.5, 2) = 1.5.
    return std::min(double(area.width()) / natural.width(),
                    double(area.height()) / natural.height());
}

void KeystrokeReferencePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, kBorder));
    // drawRect with a one-pixel pen reaches one pixel past the given width and height, so both are
    // reduced to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QSize natural = naturalSize();
    const QRect area = contentArea();
    const double scale = contentScale();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Centres the content across and keeps it at the top. It comes before scale() so that the
    // offset is in widget pixels: an area 600 wide with content 400 wide at 1.2 leaves (600 - 480)
    // / 2 = 60.
    painter.translate(area.left() + (area.width() - natural.width() * scale) / 2, area.top());
    painter.scale(scale, scale);
    layOut(&painter, natural.width());
}

// Works down the page with top as the running position. The steps that advance top stay outside
// the painter checks, so measuring and drawing arrive at the same height.
int KeystrokeReferencePicture::layOut(QPainter* painter, int width) const {
    const QFont plain = font();
    const QFont bold = boldOf(plain);
    const QFontMetrics metrics(plain);
    const int rowHeight = metrics.height() + 4;
    const std::array<int, 4> widths = columnWidths(plain);
    const int left = kMargin;
    const int inner = width - 2 * kMargin;
    int top = kMargin;

    const auto cell = [&](int x, int y, int w, const QString& value, const QFont& cellFont) {
        // With this check inside, callers may use cell in the measuring pass too.
        if (painter == nullptr) return;
        painter->setFont(cellFont);
        painter->drawText(QRect(x + kCellPadding, y, w - 2 * kCellPadding, rowHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, value);
    };

    // The table: a header and eleven rows of two halves.
    const int rows = static_cast<int>(KeystrokeReference::keyCodes().size()) + 1;
    // The row count follows the data: 11 rows and the header at a rowHeight of 17 give 12 * 17 =
    // 204.
    const int tableHeight = rows * rowHeight;
    // At the width from naturalSize, inner equals the table width and the shift is 0; a wider
    // layout would centre the table.
    const int tableLeft = left + (inner - tableWidth()) / 2;
    if (painter != nullptr) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(tableLeft, top, tableWidth(), tableHeight);
        // Starts at 1 and stops before rows because the frame already supplies the top and bottom
        // lines.
        for (int r = 1; r < rows; ++r)
            painter->drawLine(tableLeft, top + r * rowHeight, tableLeft + tableWidth(),
                              top + r * rowHeight);
        int x = tableLeft;
        for (int c = 0; c < 3; ++c) {
            x += widths[static_cast<std::size_t>(c)];
            // Four columns need three dividers; the middle one is thicker to part the two halves.
            QPen pen(Qt::black, c == 1 ? 2 : 1);
            painter->setPen(pen);
            painter->drawLine(x, top, x, top + tableHeight);
        }
        painter->setPen(Qt::black);
    }
    // Running sums of the widths: 80, 50, 80, 50 put the columns at 0, 80, 130 and 210 from
    // tableLeft.
    const std::array<int, 4> columnLeft{tableLeft, tableLeft + widths[0],
                                        tableLeft + widths[0] + widths[1],
                                        tableLeft + widths[0] + widths[1] + widths[2]};
    for (std::size_t half = 0; half < 2; ++half) {
        // half 0 fills columns 0 and 1, half 1 fills columns 2 and 3.
        cell(columnLeft[2 * half], top, widths[2 * half], text(KeystrokeReference::kKeyHeader),
             bold);
        cell(columnLeft[2 * half + 1], top, widths[2 * half + 1],
             text(KeystrokeReference::kCodeHeader), bold);
    }
    int y = top + rowHeight;
    for (const KeyCodeRow& row : KeystrokeReference::keyCodes()) {
        cell(columnLeft[0], y, widths[0], text(row.left.key), plain);
        cell(columnLeft[1], y, widths[1], text(row.left.code), plain);
        cell(columnLeft[2], y, widths[2], text(row.right.key), plain);
        cell(columnLeft[3], y, widths[3], text(row.right.code), plain);
        y += rowHeight;
    }
    top += tableHeight + kGap;

    // The modifiers' box and, beside it, the repeat box.
    const QFontMetrics boldMetrics(bold);
    int signsKeyWidth = 0;
    int signsWidth = boldMetrics.horizontalAdvance(text(KeystrokeReference::kModifiersTitle));
    for (const KeyCodeEntry& modifier : KeystrokeReference::modifiers())
        signsKeyWidth = std::max(signsKeyWidth, metrics.horizontalAdvance(text(modifier.key)));
    // Two wide letters set the room for the sign column, in which each sign is centred.
    const int signWidth = metrics.horizontalAdvance(QStringLiteral("WW"));
    // The box fits the wider of its title and its rows: a title of 60 against 40 + 22 gives 62 +
    // 10 = 72.
    signsWidth = std::max(signsWidth, signsKeyWidth + signWidth) + 2 * kBoxPadding;
    const int signsHeight =
        2 * kBoxPadding + static_cast<int>(KeystrokeReference::modifiers().size() + 1) * rowHeight;

    const int repeatLeft = left + signsWidth + kGap;
    // The repeat box takes what is left: with inner 260 and a signs box of 72, 260 - 72 - 8 = 180.
    const int repeatWidth = inner - signsWidth - kGap;
    const int repeatTextWidth = repeatWidth - 2 * kBoxPadding;
    const QString repeatText = text(KeystrokeReference::kRepeatText);
    const QString example = text(KeystrokeReference::kRepeatExample) + QStringLiteral("  =  ") +
                            text(KeystrokeReference::kRepeatExampleMeaning);
    // The 10000 is only generous height to measure in. The width must equal the one used for
    // drawing below, or the lines would break elsewhere.
    const int wrapped =
        metrics.boundingRect(QRect(0, 0, repeatTextWidth, 10000), Qt::TextWordWrap, repeatText)
            .height();
    const int exampleHeight =
        metrics.boundingRect(QRect(0, 0, repeatTextWidth, 10000), Qt::TextWordWrap, example)
            .height();
    const int repeatHeight = 2 * kBoxPadding + rowHeight + wrapped + 4 + exampleHeight;
    // Both frames use the taller height so that their bottom edges line up.
    const int boxesHeight = std::max(signsHeight, repeatHeight);

    if (painter != nullptr) {
        painter->setPen(QPen(Qt::black, 1));
        painter->drawRect(left, top, signsWidth, boxesHeight);
        painter->drawRect(repeatLeft, top, repeatWidth, boxesHeight);
        int line = top + kBoxPadding;
        // cell adds kCellPadding itself, so it is subtracted here and the text starts exactly
        // kBoxPadding inside the frame.
        cell(left + kBoxPadding - kCellPadding, line, signsWidth,
             text(KeystrokeReference::kModifiersTitle), bold);
        for (const KeyCodeEntry& modifier : KeystrokeReference::modifiers()) {
            // Advances before drawing because the title occupies the first row.
            line += rowHeight;
            cell(left + kBoxPadding - kCellPadding, line, signsKeyWidth + 2 * kCellPadding,
                 text(modifier.key), plain);
            painter->setFont(bold);
            painter->drawText(QRect(left + kBoxPadding + signsKeyWidth, line, signWidth, rowHeight),
                              Qt::AlignCenter, text(modifier.code));
        }
        line = top + kBoxPadding;
        cell(repeatLeft + kBoxPadding - kCellPadding, line, repeatWidth,
             text(KeystrokeReference::kRepeatTitle), bold);
        line += rowHeight;
        painter->setFont(plain);
        painter->drawText(QRect(repeatLeft + kBoxPadding, line, repeatTextWidth, wrapped),
                          Qt::TextWordWrap, repeatText);
        // The 4 is the same gap that repeatHeight counts; change both together.
        line += wrapped + 4;
        painter->setFont(bold);
        painter->drawText(QRect(repeatLeft + kBoxPadding, line, repeatTextWidth, exampleHeight),
                          Qt::TextWordWrap, example);
    }
    top += boxesHeight + kGap;

    // The note on literal characters, under both boxes.
    const QString note = text(KeystrokeReference::kLiteralNote);
    const int noteHeight =
        metrics.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, note).height();
    if (painter != nullptr) {
        painter->setFont(plain);
        painter->drawText(QRect(left, top, inner, noteHeight), Qt::TextWordWrap, note);
    }
    // The bottom margin is included, so naturalSize can use the result as the full height.
    // paintEvent has no use for it.
    return top + noteHeight + kMargin;
}

}  // namespace zelvaret
