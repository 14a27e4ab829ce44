// The Multi editor and its "Add to Event List" window show every caption,
// button and list entry whole, in each condition state, with each desktop
// sans font. Registered once per scale factor (QT_SCALE_FACTOR).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>

#include "WindowsFixture.h"
#include "core/Selection.h"
#include "presenters/ScriptedEditorWindows.h"
#include "support/TextFit.h"
#include "ui/windows/EventChooserDialog.h"
#include "ui/windows/MultiListPropertiesDialog.h"

namespace zelvaret::testing {
namespace {


class MultiListPropertiesTextFitTest : public WindowsFixture {
  protected:
    MultiListPropertiesTextFitTest() {
        addRecord("Task", {{field::Description, "Tidy"}});
        addRecord("Multi", {{field::Description, "Morning"}});
        growDisplayOrder(state);
        state.selectedPosition = 1;
    }
    ScriptedEditorWindows windows;
};

using TEXT_FIT_SUITE(MultiListPropertiesTextFit) = MultiListPropertiesTextFitTest;

TEST_F(TEXT_FIT_SUITE(MultiListPropertiesTextFit), EveryConditionStateShowsItsTextsWhole) {
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty()) << "DejaVu Sans is installed by the build";
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        FontFamilyGuard font(family);
        MultiListPropertiesDialog dialog(state, host, windows, boxes);
        dialog.show();
        const auto& runIf = dialog.runIfWidgets();
        const auto& cancelIf = dialog.cancelIfWidgets();
        // Every entry of each list once, the other list moving along with it.
        for (int entry = 0; entry < cancelIf.choice->count(); ++entry) {
            runIf.choice->setCurrentIndex(entry % runIf.choice->count());
            cancelIf.choice->setCurrentIndex(entry);
            for (int bound = 0; bound < 2; ++bound) {
                runIf.bound->setCurrentIndex(bound);
                cancelIf.bound->setCurrentIndex(bound);
                SCOPED_TRACE("run if " + std::to_string(runIf.choice->currentIndex()) +
                             ", cancel if " + std::to_string(entry) + ", bound " +
                             std::to_string(bound));
                EXPECT_EQ(clippedTexts(dialog), QStringList());
            }
        }
        EventChooserDialog chooser(state, boxes, &dialog);
        chooser.show();
        EXPECT_EQ(clippedTexts(chooser), QStringList());
    }
}

}  // namespace
}  // namespace zelvaret::testing
