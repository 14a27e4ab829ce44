// The keystroke editor's windows show every caption whole with the desktop's
// sans fonts; run once per scale factor (QT_SCALE_FACTOR 1, 1.5 and 2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "WindowsFixture.h"
#include "core/AppState.h"
#include "support/TextFit.h"
#include "ui/windows/KeycodeExamplesWindow.h"
#include "ui/windows/KeystrokeEditorWindow.h"
#include "ui/windows/KeystrokeReferencePicture.h"
#include "ui/windows/KeystrokeReferenceWindow.h"

namespace zelvaret::testing {
namespace {


TEST(TEXT_FIT_SUITE(KeystrokeWindowsTextFit), EveryCaptionFitsWithEachDesktopFont) {
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        FontFamilyGuard guard(family);
        {
            AppState state;
            state.editBuffer[field::Keystrokes] = "%FO,myfile.dat~,";
            KeystrokeEditorWindow editor(state);
            editor.show();
            EXPECT_EQ(clippedTexts(editor), QStringList{});
        }
        {
            KeystrokeReferenceWindow reference;
            reference.show();
            EXPECT_EQ(clippedTexts(reference), QStringList{});
            // The picture's content is scaled into its frame, never cut off,
            // and stays readable.
            const KeystrokeReferencePicture* picture = reference.picture();
            EXPECT_GE(picture->contentScale(), 0.75);
            EXPECT_LE(picture->naturalSize().height() * picture->contentScale(), picture->height());
        }
        {
            KeycodeExamplesWindow examples;
            examples.show();
            EXPECT_EQ(clippedTexts(examples), QStringList{});
        }
    }
}

}  // namespace
}  // namespace zelvaret::testing
