/*
 * Drives the timer options dialog with keys, clicks, focus changes and the accessibility
 * interface, then checks what comes out of it. The fixture owns the settings, the recorders for
 * the interval callback and the help line, and the scripted message boxes, and hands them all to
 * one dialog that is shown before each test body. An edit reaches the settings and the callback
 * when the dialog is accepted. A bad interval produces a message instead, and cancelling leaves
 * everything as it was.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WindowsFixture.h"
#include "ui/windows/TimerOptionsDialog.h"

namespace zelvaret::testing {
namespace {

class TimerOptionsDialogTest : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the dialog already exists when the two
    // settings get their values. They must be in place before show(), and the wait for activation
    // matters because the tests depend on real focus changes.
    TimerOptionsDialogTest() {
        settings.checkFreq = 250;
        settings.yieldToOthers = 0;
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Selecting everything first makes the keys replace the old text; otherwise "500" would be
    // added to the "250" already there. The focus stays in the box, so the interval has not yet
    // been checked by leaving it, and each test chooses how to do that.
    void typeInterval(const char* text) {
        dialog.intervalBox()->setFocus();
        dialog.intervalBox()->selectAll();
        QTest::keyClicks(dialog.intervalBox(), text);
    }

    // The dialog is declared last because its initialiser uses the members above it. They are
    // therefore built before it and destroyed after it, which keeps the callbacks' targets alive
    // for the dialog's whole life.
    Settings settings;
    std::vector<int> intervalsSet;
    std::vector<std::string> helpLines;
    ScriptedMessageBoxes boxes;
    TimerOptionsDialog dialog{settings, [this](int ms) { intervalsSet.push_back(ms); },
                              [this](std::string_view text) { helpLines.emplace_back(text); },
                              boxes};
};

TEST_F(TimerOptionsDialogTest, OpensWithTheCurrentSettings) {
    EXPECT_EQ(dialog.intervalBox()->text(), QStringLiteral("250"));
    QStringList choices;
    for (int i = 0; i < dialog.yieldList()->count(); ++i)
        choices << dialog.yieldList()->itemText(i);
    EXPECT_EQ(choices,
              (QStringList{"Nobody...  Me First!", "All running programs", "Programs we launch"}));
    EXPECT_EQ(dialog.yieldList()->currentIndex(), 0);
    QStringList labels;
    for (const char* name : {"intervalCaption", "millisecondsCaption", "yieldCaption"})
        labels << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    EXPECT_EQ(labels, (QStringList{"Check for events every ", "milliseconds", "Yield time to: "}));
}

TEST_F(TimerOptionsDialogTest, OkAppliesTheIntervalAndTheYieldMode) {
    typeInterval("500");
    dialog.yieldList()->setFocus();
    // One step down moves the list from index 0 to index 1, the value expected in yieldToOthers
    // below.
    QTest::keyClick(dialog.yieldList(), Qt::Key_Down);
    EXPECT_EQ(dialog.yieldList()->currentIndex(), 1);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.checkFreq, 500);
    EXPECT_EQ(settings.yieldToOthers, 1);
    // Comparing the whole vector also proves that the callback ran once, although the box lost the
    // focus before OK was pressed.
    EXPECT_EQ(intervalsSet, std::vector<int>{500});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TimerOptionsDialogTest, ValuesSetThroughTheAccessibilityInterfaceCountLikeTypedOnes) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.intervalBox());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->editableTextInterface(), nullptr);
    // Replaces the range from 0 to the character count, which is the whole text, without any key
    // event. The dialog must therefore take its value from the box's text and not from observed
    // typing.
    box->editableTextInterface()->replaceText(0, box->textInterface()->characterCount(),
                                              QStringLiteral("600"));
    EXPECT_EQ(dialog.intervalBox()->text(), QStringLiteral("600"));
    dialog.yieldList()->setCurrentIndex(1);  // as a tool choosing an entry
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.checkFreq, 600);
    EXPECT_EQ(settings.yieldToOthers, 1);
    // Each field has a name and its caption is its buddy.
    EXPECT_FALSE(dialog.intervalBox()->accessibleName().isEmpty());
    EXPECT_FALSE(dialog.yieldList()->accessibleName().isEmpty());
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // The "milliseconds" caption is passed over here: it follows the box and introduces no
        // field of its own.
        if (label->text().startsWith(QStringLiteral("Check")) ||
            label->text().startsWith(QStringLiteral("Yield"))) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
}

TEST_F(TimerOptionsDialogTest, AnIntervalOutOfRangeIsRefusedWhenTheBoxLosesTheFocus) {
    // One value below the lower limit of 100, one just above the upper limit of 1000, and one that
    // is not a number.
    for (const char* typed : {"50", "1001", "abc"}) {
        SCOPED_TRACE(typed);
        // Emptied in each round so that the count of one below belongs to this value alone.
        boxes.shown.clear();
        typeInterval(typed);
        dialog.yieldList()->setFocus();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Sorry, I can't do that");
        EXPECT_EQ(boxes.shown[0].text,
                  "Checking frequency must be between 100 and 1000 milliseconds.");
        EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Icon::Exclamation);
        // A refusal restores the interval from the settings and returns the focus to the box,
        // which is also the state the next round starts from.
        EXPECT_EQ(dialog.intervalBox()->text(), QStringLiteral("250"));
        EXPECT_TRUE(dialog.intervalBox()->hasFocus());
    }
    typeInterval("1000");
    dialog.yieldList()->setFocus();
    // The one message still counted is from the "abc" round, since the list is cleared only at the
    // start of a round. The limit itself, 1000, adds none.
    EXPECT_EQ(boxes.shown.size(), 1u) << "1000 is accepted";
}

TEST_F(TimerOptionsDialogTest, EnterInTheBoxWithABadIntervalKeepsTheDialogOpen) {
    typeInterval("50");
    QTest::keyClick(dialog.intervalBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Exactly one message: the Enter key and any focus handling it sets off must not both report
    // the same value.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(settings.checkFreq, 250);
    EXPECT_TRUE(intervalsSet.empty());
}

TEST_F(TimerOptionsDialogTest, CancelChangesNothing) {
    // 700 lies within the range, so it is the cancelling and not a refusal that keeps it out of
    // the settings.
    typeInterval("700");
    QTest::keyClick(dialog.intervalBox(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.checkFreq, 250);
    EXPECT_TRUE(intervalsSet.empty());
}

TEST_F(TimerOptionsDialogTest, TheHelpLineExplainsTheFocusedSetting) {
    // Showing the dialog may already have sent help text, so the recorder is emptied before the
    // two focus changes are counted.
    helpLines.clear();
    // Going to the list first makes the following return to the box a real focus change, so each
    // call yields one line, in this order.
    dialog.yieldList()->setFocus();
    dialog.intervalBox()->setFocus();
    ASSERT_EQ(helpLines.size(), 2u);
    // With a start position of 0, rfind() can match only at the beginning, so a result of 0 means
    // that the line starts with this text.
    EXPECT_EQ(helpLines[0].rfind("Zelvaret normally yields time to other programs", 0), 0u);
    EXPECT_EQ(helpLines[1].rfind("How often to check for scheduled events.", 0), 0u);
    QTest::mouseMove(&dialog, QPoint(5, dialog.height() - 5));
    ASSERT_FALSE(helpLines.empty());
    EXPECT_EQ(helpLines.back(), "") << "the background empties it";
}

}  // namespace
}  // namespace zelvaret::testing
