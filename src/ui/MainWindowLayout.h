#pragma once

#include <array>

namespace zelvaret::mainLayout {

// Where the main window's elements stand, in twips of its client area below
// the menu bar (15 twips are one pixel at 96 DPI).

// The window with its border and caption.
inline constexpr int kWindowWidth = 6450;
inline constexpr int kWindowHeight = 6550;

// The toolbar images: top 135, 345 x 300 each.
inline constexpr int kToolbarTop = 135;
inline constexpr int kToolbarWidth = 345;
inline constexpr int kToolbarHeight = 300;
inline constexpr std::array<int, 6> kToolbarLefts = {120, 540, 1110, 1530, 1950, 2520};

// The three command buttons: top 105, 360 high.
inline constexpr int kButtonTop = 105;
inline constexpr int kButtonHeight = 360;
inline constexpr std::array<int, 3> kButtonLefts = {3225, 4380, 5550};
inline constexpr std::array<int, 3> kButtonWidths = {1080, 1080, 675};

// Etched separator lines across the whole width; the last moves down with
// the extra height.
inline constexpr std::array<int, 3> kSeparatorTops = {15, 540, 4695};

// The captions and boxes of the file name and the clock.
inline constexpr int kCaptionTop = 690;
inline constexpr int kBoxHeight = 285;
inline constexpr int kFileCaptionLeft = 135;
inline constexpr int kFileBoxLeft = 1155;
inline constexpr int kFileBoxWidth = 1455;
inline constexpr int kClockCaptionLeft = 2760;
inline constexpr int kClockBoxLeft = 3885;
inline constexpr int kClockBoxWidth = 2325;

// The event list frame.
inline constexpr int kListLeft = 135;
inline constexpr int kListTop = 1050;
inline constexpr int kListWidth = 6075;
inline constexpr int kListHeight = 3420;
inline constexpr int kHeaderHeight = 270;

// The status line, the help box and the error line over its lower part.
inline constexpr int kStatusLeft = 135;
inline constexpr int kStatusTop = 4485;
inline constexpr int kStatusWidth = 6075;
inline constexpr int kStatusHeight = 225;
inline constexpr int kHelpLeft = 75;
inline constexpr int kHelpTop = 4800;
inline constexpr int kHelpWidth = 6180;
inline constexpr int kHelpHeight = 1020;
inline constexpr int kErrorLeft = 90;
inline constexpr int kErrorTop = 5400;
inline constexpr int kErrorWidth = 6150;
inline constexpr int kErrorHeight = 375;

// The in-place name box of Edit Name.
inline constexpr int kNameBoxWidth = 2355;
inline constexpr int kNameBoxHeight = 285;

// With "StopHelp" the help box is gone and the list area is this much taller
// (pixels).
inline constexpr int kExtraHeightPixels = 70;

}  // namespace zelvaret::mainLayout
