// The Window List reads whole with each desktop font, at the scale factor the
// test runs with (registered once per factor).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QListWidget>
#include <QTest>

#include "WindowsFixture.h"
#include "support/TextFit.h"
#include "ui/windows/WindowListDialog.h"

namespace zelvaret::testing {
namespace {

class TEXT_FIT_SUITE(WindowListDialogFit) : public WindowsFixture {};

TEST_F(TEXT_FIT_SUITE(WindowListDialogFit), NoTextIsCutOff) {
    desktop.addWindow({.title = "Mail - Inbox", .process = desktop.addProcess("/usr/bin/mail")});
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        QFont font = QApplication::font();
        font.setFamily(family);
        QApplication::setFont(font);
        WindowListDialog dialog(state, desktop, WindowListTarget::CloseFirst, {});
        ASSERT_EQ(QFontInfo(dialog.font()).family(), family);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_DOUBLE_EQ(dialog.devicePixelRatioF(), ZELVARET_TEXT_FIT_SCALE);
        EXPECT_EQ(clippedTexts(dialog), QStringList{});
        // The list shows a line of text whole in height.
        const QFontMetrics metrics(dialog.list()->font());
        EXPECT_GE(dialog.list()->visualItemRect(dialog.list()->item(0)).height(), metrics.height());
    }
}

}  // namespace
}  // namespace zelvaret::testing
