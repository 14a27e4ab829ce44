/*
 * Shows the three password dialogs one after another under each family from desktopSansFamilies()
 * and fails with the list of texts that come out clipped. The application font is set before a
 * dialog is built, and expectWhole() measures a window only after it has been shown and exposed.
 * That font belongs to the whole process, so the fixture remembers it at the start and puts it
 * back at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTest>
#include <memory>

#include "WindowsFixture.h"
#include "support/TextFit.h"
#include "ui/windows/PasswordMessageDialog.h"
#include "ui/windows/PasswordOptionsDialog.h"
#include "ui/windows/SetPasswordDialog.h"

namespace zelvaret::testing {
namespace {

// Every text of the three password set-up dialogs reads whole with each
// desktop sans font, at the scale factor this run was started with.
class PasswordDialogsTextFitTest : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so the last family tried does not carry over into the
    // next test of the process.
    ~PasswordDialogsTextFitTest() override { QApplication::setFont(original_); }

    void expectWhole(QWidget& window, const QString& what) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList clipped = clippedTexts(window);
        EXPECT_TRUE(clipped.isEmpty())
            << what.toStdString() << ": " << clipped.join("; ").toStdString();
    }

    QFont original_ = QApplication::font();
    AppState state;
    ScriptedHost host;
    ScriptedMessageBoxes boxes;
};

using TEXT_FIT_SUITE(PasswordDialogsTextFit) = PasswordDialogsTextFitTest;

TEST_F(TEXT_FIT_SUITE(PasswordDialogsTextFit), EveryDialogInEveryStateWithEveryFont) {
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty());
    state.passwordSettings = {"True",    "Secret7", "DisFile", "AlwEdit", "AlwRun",
                              "ShoData", "AlwSize", "ShoIcon", "AlwExit", "16"};
    state.settings.pwdMessage1 = "Authorised users only.";
    state.settings.pwdMessage2 = "Wrong password.";
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        QFont font(family);
        // Only the family changes from round to round; the point size stays that of the font the
        // run began with.
        font.setPointSizeF(original_.pointSizeF());
        QApplication::setFont(font);

        PasswordOptionsDialog options(
            state, host, [](const PasswordSettings&) { return Status::success(); }, {}, boxes);
        expectWhole(options, QStringLiteral("Password Options"));

        // Set Password is measured with a stored password and with none. Each round edits its own
        // copy, so the entries in state are the same for the next family.
        for (const char* stored : {"Secret7", ""}) {
            PasswordSettings settings = state.passwordSettings;
            settings[passwordEntry::Password] = stored;
            SetPasswordDialog setPassword(settings, {}, boxes);
            setPassword.activateWindow();
            expectWhole(setPassword, QStringLiteral("Set Password, stored \"%1\"").arg(stored));
        }

        PasswordMessageDialog messages(state.settings, {}, boxes);
        expectWhole(messages, QStringLiteral("Set Password Message"));
    }
}

}  // namespace
}  // namespace zelvaret::testing
