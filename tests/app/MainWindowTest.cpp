/*
 * Drives the real main window through its public calls and looks at the result in its labels,
 * which are found by object name. The texts are compared exactly, including the leading space
 * before the file name and the suffix on the error line. Clearing the error line and closing the
 * window are also checked through what they report to the outside, a handler and a signal.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "ui/MainWindow.h"

namespace zelvaret {
namespace {

// Gives nullptr when no label has that name; the first test checks for this, the others use the
// result at once.
QLabel* label(MainWindow& window, const char* name) {
    return window.findChild<QLabel*>(QString::fromLatin1(name));
}

TEST(MainWindow, IsFrmEventCaptionedZelvaret) {
    MainWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("frmEvent"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelvaret"));
    for (const char* name : {"txtFileName", "Label2", "Label3", "Label4"}) {
        EXPECT_NE(label(window, name), nullptr) << name;
    }
}

TEST(MainWindow, ShowsTheFileNameAndTheStatusLine) {
    MainWindow window;
    window.setFileName("Événements.dat");
    EXPECT_EQ(window.fileNameText(), QStringLiteral(" Événements.dat"));
    window.setStatusLine("Currently running (Nightly backup)");
    EXPECT_EQ(label(window, "Label3")->text(),
              QStringLiteral("Currently running (Nightly backup)"));
    window.setStatusLine("");
    EXPECT_TRUE(window.statusLineText().isEmpty());
}

TEST(MainWindow, TheErrorLineCarriesTheSuffixUntilDoubleClickedAway) {
    MainWindow window;
    int cleared = 0;
    window.setErrorLineClearedHandler([&] { ++cleared; });
    window.show();
    // show() merely asks for the window; the double click should meet a label that is really on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.showErrorLine(" Error #53 File not found In Sub Main");
    EXPECT_EQ(window.errorLineText(),
              QStringLiteral(" Error #53 File not found In Sub Main ->Double "
                             "click to remove this message<-"));

    QTest::mouseDClick(label(window, "Label4"), Qt::LeftButton);
    EXPECT_TRUE(window.errorLineText().isEmpty());
    EXPECT_EQ(cleared, 1);

    window.showErrorLine("");
    EXPECT_TRUE(window.errorLineText().isEmpty()) << "no suffix without a text";
}

TEST(MainWindow, StopHelpHidesTheHelpBoxAndTheErrorLine) {
    MainWindow window;
    // A child widget counts as visible only once its window is shown, so without this the two
    // checks for hidden labels would pass for no reason.
    window.show();
    window.setHelpVisible(false);
    EXPECT_FALSE(label(window, "Label2")->isVisible());
    EXPECT_FALSE(label(window, "Label4")->isVisible());
    EXPECT_TRUE(label(window, "Label3")->isVisible());
}

TEST(MainWindow, ClosingUnloadsIt) {
    MainWindow window;
    QSignalSpy unloaded(&window, &MainWindow::windowUnloaded);
    window.show();
    EXPECT_FALSE(window.unloaded());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(unloaded.count(), 1);
}

}  // namespace
}  // namespace zelvaret
