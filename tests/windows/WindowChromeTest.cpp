/*
 * Checks the geometry and drawing helpers that give windows their look: conversion from twips to
 * pixels, the raised and sunken frames around controls, and centring on the screen. Frames are
 * tested twice, once as pixels painted into an image and once as the list of lines they consist
 * of. The centring tests share a fixture whose dialog is resized, centred and then compared with
 * the geometry of its own screen.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include "ui/windows/WindowChrome.h"

namespace zelvaret {
namespace {

TEST(WindowChrome, TwipsBecomeLogicalPixelsAtFifteenAPixel) {
    EXPECT_EQ(twips(15), 1);
    EXPECT_EQ(twips(4400), 293);  // 293.3
    EXPECT_EQ(twips(1850), 123);  // 123.3
    EXPECT_EQ(twips(1965), 131);
    // Position and size are converted separately: 120 / 15 = 8, 60 / 15 = 4, 4400 / 15 = 293.3 and
    // 425 / 15 = 28.3, with the fractions dropped.
    EXPECT_EQ(twipsRect(120, 60, 4400, 425), QRect(8, 4, 293, 28));
    // The outer size in twips would be 267 by 238 pixels. The client area comes out 6 narrower and
    // 25 lower, because the room for the window's border and title is taken off.
    EXPECT_EQ(clientSizeForWindowTwips(4005, 3570), QSize(261, 213));
}

// What a frame leaves on a black surface, pixel by pixel.
class FramePixels : public ::testing::TestWithParam<FrameStyle> {};

TEST_P(FramePixels, TwoRingsOnePixelAwayWithTheCornersOfTheBottomRightColour) {
    const FrameStyle style = GetParam();
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect control(10, 10, 20, 10);  // pixels 10..29 x 10..19
    {
        // The painter has a scope of its own so that painting has ended before the image's pixels
        // are read.
        QPainter painter(&image);
        paintFrame(painter, control, /*gap=*/1, style, /*rings=*/2);
    }
    // Raised puts the highlight at the top and left and the shadow at the bottom and right; Sunken
    // swaps the two, so one table of pixels serves both styles.
    const QColor topLeft = style == FrameStyle::Raised ? kFrameHighlight : kFrameShadow;
    const QColor bottomRight = style == FrameStyle::Raised ? kFrameShadow : kFrameHighlight;
    struct Pixel {
        int x, y;
        QColor colour;
    };
    // The control covers x 10 to 29 and y 10 to 19, so a gap of 1 puts the first ring at x 9 and
    // 30 and y 9 and 20. The corners (9, 20) and (30, 9), where both colours meet, belong to the
    // bottom and right lines.
    const Pixel pixels[] = {
        // first ring: left 9, top 9, right 30, bottom 20
        {9, 9, topLeft},
        {9, 19, topLeft},
        {29, 9, topLeft},
        {9, 20, bottomRight},
        {30, 9, bottomRight},
        {30, 20, bottomRight},
        {20, 20, bottomRight},
        // second ring, one pixel further out
        {8, 8, topLeft},
        {8, 21, bottomRight},
        {31, 8, bottomRight},
        {31, 21, bottomRight},
        // the control itself and what lies beyond the rings are untouched
        {10, 10, Qt::black},
        {29, 19, Qt::black},
        {7, 7, Qt::black},
        {32, 22, Qt::black},
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FramePixels,
                         ::testing::Values(FrameStyle::Raised, FrameStyle::Sunken));

TEST(WindowChrome, PressingRedrawsTheSameLinesInTheOtherColours) {
    // Whole-number division gives the position (8, 9).
    const QRect image(120 / 15, 135 / 15, 23, 20);
    const auto raised = frameLines(image, 1, FrameStyle::Raised, 2);
    const auto sunken = frameLines(image, 1, FrameStyle::Sunken, 2);
    // Two rings of four sides each make eight lines.
    ASSERT_EQ(raised.size(), 8u);
    ASSERT_EQ(sunken.size(), raised.size());
    for (std::size_t i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].line, sunken[i].line) << i;
        EXPECT_NE(raised[i].colour, sunken[i].colour) << i;
    }
}

class Centring : public ::testing::Test {
  protected:
    // The expected positions start from this rectangle's left and top, as a screen need not begin
    // at (0, 0).
    QRect screen() const { return dialog.screen()->geometry(); }
    QDialog dialog;
};

TEST_F(Centring, PutsTheWindowInTheMiddle) {
    dialog.resize(200, 100);
    centreOnScreen(dialog);
    EXPECT_EQ(dialog.pos(), QPoint(screen().left() + (screen().width() - 200) / 2,
                                   screen().top() + (screen().height() - 100) / 2));
}

TEST_F(Centring, AWindowTallerThanTheScreenGetsTopZero) {
    // Plain centring would give (height - (height + 300)) / 2 = -150, above the screen's upper
    // edge. The top is held at the edge instead, while the horizontal position is still centred.
    dialog.resize(200, screen().height() + 300);
    centreOnScreen(dialog);
    EXPECT_EQ(dialog.pos().y(), screen().top());
    EXPECT_EQ(dialog.pos().x(), screen().left() + (screen().width() - 200) / 2);
}

TEST_F(Centring, LeavesMinimisedAndMaximisedWindowsWhereTheyAre) {
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        dialog.resize(200, 100);
        dialog.move(3, 4);
        dialog.setWindowState(state);
        centreOnScreen(dialog);
        EXPECT_EQ(dialog.pos(), QPoint(3, 4)) << state;
        // Back to the normal state, so that the next round's resize and move apply to an ordinary
        // window.
        dialog.setWindowState(Qt::WindowNoState);
    }
}

}  // namespace
}  // namespace zelvaret
