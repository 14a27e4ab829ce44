// The Task and Alarm Properties dialogs show every caption and list entry
// whole, in each state and with each desktop sans font. Registered once per
// scale factor (QT_SCALE_FACTOR 1, 1.5 and 2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <memory>

#include "WindowsFixture.h"
#include "presenters/ScriptedEditorWindows.h"
#include "support/TextFit.h"
#include "ui/windows/AlarmPropertiesDialog.h"
#include "ui/windows/TaskPropertiesDialog.h"

namespace zelvaret::testing {
namespace {

// Holds one task and one alarm; the tests open a fresh dialog on one of them for each font family.
class PropertiesDialogsTextFitTest : public WindowsFixture {
  protected:
    PropertiesDialogsTextFitTest() {
        addRecord("Task", {{field::Description, "Task"}, {field::TaskFunction, "SendKey"}});
        addRecord(
            "Alarm",
            {{field::Description, "Alarm"}, {field::WaveFile, "kettle.wav"}, {field::Style, "6"}});
        // Position 0 shows record 0, the task, and position 1 shows record 1, the alarm. The tests
        // choose through selectedPosition, so the order of the two addRecord calls matters.
        state.displayOrder = {{0}, {1}};
    }

    ScriptedEditorWindows windows;
};

using TEXT_FIT_SUITE(PropertiesDialogsTextFit) = PropertiesDialogsTextFitTest;

TEST_F(TEXT_FIT_SUITE(PropertiesDialogsTextFit), TaskPropertiesInEveryFunction) {
    // An empty family list would let the loop pass without checking anything.
    ASSERT_FALSE(desktopSansFamilies().isEmpty());
    for (const QString& family : desktopSansFamilies()) {
        SCOPED_TRACE(family.toStdString());
        // Must come before the dialog, so that the dialog is built after it and destroyed before
        // it.
        FontFamilyGuard font(family);
        state.selectedPosition = 0;
        TaskPropertiesDialog dialog(state, host, windows, boxes);
        dialog.show();
        for (TaskFunction function : TaskPropertiesPresenter::functionOrder()) {
            SCOPED_TRACE(std::string(TaskPropertiesPresenter::functionCaption(function)));
            // One dialog goes through the functions in turn. The check below makes sure the switch
            // took place; otherwise the previous state would be measured twice.
            dialog.functionButton(function)->click();
            ASSERT_EQ(dialog.presenter().function(), function);
            EXPECT_EQ(clippedTexts(dialog), QStringList());
        }
    }
}

TEST_F(TEXT_FIT_SUITE(PropertiesDialogsTextFit), AlarmProperties) {
    for (const QString& family : desktopSansFamilies()) {
        SCOPED_TRACE(family.toStdString());
        FontFamilyGuard font(family);
        state.selectedPosition = 1;
        AlarmPropertiesDialog dialog(state, host, windows, boxes);
        dialog.show();
        EXPECT_EQ(clippedTexts(dialog), QStringList());
    }
}

}  // namespace
}  // namespace zelvaret::testing
