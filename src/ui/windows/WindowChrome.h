#pragma once

#include <QColor>
#include <QFont>
#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <string_view>
#include <vector>

class QPainter;
class QWidget;

namespace zelvaret {

// Layouts are kept in twips, as the windows were drawn: 15 twips are one pixel
// at 96 DPI, and Qt's high-DPI scaling turns these logical pixels into device
// pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int twips(int value) {
    return (value + (value >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}
QRect twipsRect(int left, int top, int width, int height);

// Window sizes are given with their border and caption; the client area is
// what is left after a fixed dialog frame (3 pixels each side) and a caption.
constexpr int kFrameWidthTwips = 90;
constexpr int kFrameHeightTwips = 375;
QSize clientSizeForWindowTwips(int windowWidth, int windowHeight);

// "MS Sans Serif" at a point size: the platform's default sans font.
QFont sansFont(double pointSize, bool bold, bool underline = false);

QString fromUtf8(std::string_view text);
std::string toUtf8(const QString& text);

// The width a window needs for the window manager to show its whole title
// beside its icon and title-bar buttons; a narrower window has it cut short
// ("Add t...t List").
int widthForTitle(const QString& title);

// Places a window in the middle of its screen, when it is neither minimised nor
// maximised. A window larger than the screen gets 0 for the side that does not
// fit.
void centreOnScreen(QWidget& window);

// A raised or sunken frame of white and grey line rings around a control,
// drawn on the surface of the window that holds it.
enum class FrameStyle { Raised = 0, Sunken = 1 };

inline const QColor kFrameHighlight{0xFF, 0xFF, 0xFF};
inline const QColor kFrameShadow{0x80, 0x80, 0x80};

struct FrameLine {
    QLine line;  // both end points drawn
    QColor colour;
};

// The lines of a frame around control (in the parent's pixels): gap pixels
// away from it, rings lines wide. Each ring is a left, top, right and bottom
// edge, the first ring on the rectangle itself and each further ring one
// pixel further out.
std::vector<FrameLine> frameLines(const QRect& control, int gap, FrameStyle style, int rings);
void paintFrame(QPainter& painter, const QRect& control, int gap, FrameStyle style, int rings);

// The grey of the windows' backgrounds.
inline const QColor kWindowGrey{0xC0, 0xC0, 0xC0};
void setBackground(QWidget& widget, const QColor& colour);

}  // namespace zelvaret
