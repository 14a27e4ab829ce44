/*
 * Checks the two help windows of the keystroke editor: their frame, texts, colours and drawn
 * picture, and the ways to close them. The windows are built directly and driven with simulated
 * clicks and keys. Where a click opens a second, modal window, a timer set beforehand inspects and
 * closes it from inside that window's event loop, and the results are compared once the click has
 * returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "WindowsFixture.h"
#include "ui/presenters/KeycodeExamples.h"
#include "ui/windows/KeycodeExamplesWindow.h"
#include "ui/windows/KeystrokeReferencePicture.h"
#include "ui/windows/KeystrokeReferenceWindow.h"

namespace zelvaret::testing {
namespace {

// The source text breaks its lines with CR LF, while a QPlainTextEdit returns a bare LF, so the
// text is converted before the two are compared.
QString examplesAsShown() {
    return QString::fromStdString(keycodeExamplesText()).replace("\r\n", "\n");
}

// The frame both help windows share: a fixed size, a caption only, no
// task-bar entry, centred on the screen.
void expectHelpWindowFrame(QDialog& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::Tool) << "tool windows have no task-bar entry";
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint)) << "no control menu";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes leave the user nothing to resize.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed frame";
    const QRect screen = window.screen()->geometry();
    // Two pixels of tolerance absorb the rounding of a centre when a size is even.
    EXPECT_NEAR(window.geometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(window.geometry().center().y(), screen.center().y(), 2);
}

// Runs check on the modal window that opens next, then closes it.
void onNextModal(std::function<void(QWidget*)> check) {
    // Call this before the click that opens the window. The click blocks while the modal loop
    // runs, and the zero timer fires inside that loop; without the close the click would not
    // return. The check gets a null pointer if no modal window is open.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        if (modal != nullptr) modal->close();
    });
}

TEST(KeystrokeReferenceWindowTest, ShowsThePictureAndItsTwoButtons) {
    KeystrokeReferenceWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Keystroke Formatting Reference"));
    expectHelpWindowFrame(window);
    EXPECT_EQ(window.examplesButton()->text(), QStringLiteral("Examples"));
    EXPECT_EQ(window.okButton()->text(), QStringLiteral("OK"));
    // At 15 twips to the pixel, 6255 / 15 = 417 and 5010 / 15 = 334.
    EXPECT_EQ(window.picture()->size(), QSize(417, 334)) << "6255 x 5010 twips";
    EXPECT_FALSE(window.picture()->accessibleName().isEmpty());
    EXPECT_TRUE(window.picture()->accessibleDescription().contains("Scroll Lock\t{SCROLLLOCK}"));
    // The picture is drawn black on white.
    window.show();
    // The sample lies halfway across and three pixels below the top edge, where the background is
    // expected to show.
    const QImage image = window.picture()->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, 3), QColor(Qt::white));
}

TEST(KeystrokeReferenceWindowTest, TheContentFillsThePictureAndStaysLegible) {
    KeystrokeReferenceWindow window;
    KeystrokeReferencePicture* picture = window.picture();
    const double scale = picture->contentScale();
    // The natural size times the scale is the size as drawn. It must fit both ways, and because
    // one factor serves both directions, only one side has to come within 4 pixels of the frame.
    const QSize natural = picture->naturalSize();
    EXPECT_LE(natural.width() * scale, picture->width());
    EXPECT_LE(natural.height() * scale, picture->height());
    // Stretched to the frame on one side at least, and not shrunk below
    // legibility.
    EXPECT_TRUE(natural.width() * scale > picture->width() - 4 ||
                natural.height() * scale > picture->height() - 4);
    EXPECT_GE(scale, 0.85);
}

TEST(KeystrokeReferenceWindowTest, OkAndEscapeClose) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        KeystrokeReferenceWindow window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (escape) {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else {
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        }
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(KeystrokeReferenceWindowTest, ExamplesOpensTheExamplesModallyOverTheReference) {
    KeystrokeReferenceWindow window;
    window.show();
    QString title;
    QString shown;
    bool overReference = false;
    // The findings are stored in locals and compared after the click, because an ASSERT in here
    // would leave just this lambda, not the test.
    onNextModal([&](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        title = modal->windowTitle();
        overReference = modal->parentWidget() == &window;
        if (auto* examples = qobject_cast<KeycodeExamplesWindow*>(modal))
            shown = examples->examplesBox()->toPlainText();
    });
    QTest::mouseClick(window.examplesButton(), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Keycode Examples"));
    EXPECT_TRUE(overReference);
    EXPECT_EQ(shown, examplesAsShown());
    EXPECT_TRUE(window.isVisible()) << "the reference stays open";
}

TEST(KeycodeExamplesWindowTest, ShowsTheExamplesOnLightYellowAndClosesWithOkOrEscape) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        KeycodeExamplesWindow window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Keycode Examples"));
        expectHelpWindowFrame(window);
        QPlainTextEdit* box = window.examplesBox();
        EXPECT_EQ(box->toPlainText(), examplesAsShown());
        EXPECT_FALSE(box->isReadOnly()) << "not locked: the user may select and copy";
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(window.okButton()->text(), QStringLiteral("OK"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        if (escape) {
            // Escape goes to the text box, which has the focus, so this also shows that the box
            // lets the key through to the window.
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        }
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(KeycodeExamplesWindowTest, WhatWasTypedIsGoneAtTheNextOpening) {
    {
        KeycodeExamplesWindow window;
        window.show();
        window.examplesBox()->setFocus();
        // With everything selected the first typed character replaces the whole text, so the box
        // holds nothing but the typed words.
        window.examplesBox()->selectAll();
        QTest::keyClicks(window.examplesBox(), QStringLiteral("scribbled over"));
        EXPECT_EQ(window.examplesBox()->toPlainText(), QStringLiteral("scribbled over"));
        window.close();
    }
    // A second object, built after the first was closed and destroyed, must start from the
    // original text again.
    KeycodeExamplesWindow again;
    EXPECT_EQ(again.examplesBox()->toPlainText(), examplesAsShown());
}

}  // namespace
}  // namespace zelvaret::testing
