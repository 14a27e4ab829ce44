/*
 * Checks the password options window together with the password file it ends up in. Clicks and
 * timeout choices change the settings in the shared AppState at once, and only ok() passes the
 * whole set to the writer given to the presenter. That writer is normally the real PasswordStore,
 * whose files are then read back from disk, and in the failure test one that returns an error. Set
 * Password works on the same set in memory, so a new password reaches the file through the options
 * window's ok().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ErrorReport.h"
#include "password/KeyPhrases.h"
#include "password/PasswordFile.h"
#include "password/PasswordStore.h"
#include "presenters/PresenterFakes.h"
#include "support/TempDir.h"
#include "ui/presenters/PasswordOptionsPresenter.h"
#include "ui/presenters/SetPasswordPresenter.h"

namespace zelvaret {
namespace {

using testing::TempDir;

// Password Options over the real password settings file in a temporary
// program directory.
class PasswordOptionsPresenterTest : public ::testing::Test {
  protected:
    PasswordOptionsPresenterTest() {
        state.appDir = dir.dir();
        state.passwordSettings = testing::allowingPasswordSettings();
        // Done before any test writes, since readBack() expects a key file beside the password
        // file.
        EXPECT_TRUE(store.prepareKeyPhrases().ok());
    }

    // The writer captures the fixture, so it must not outlive it. The presenters that hold it are
    // locals of the test bodies and are gone before the fixture is.
    PasswordOptionsPresenter::PasswordWriter storeWriter() {
        return
            [this](const PasswordSettings& settings) { return store.writePasswordFile(settings); };
    }

    // The file as a later start reads it, with the key file beside it.
    PasswordSettings readBack() const {
        // Goes to the two files with the plain reading functions and not through the store, so
        // nothing the store keeps in memory can hide a wrong file.
        Result<std::optional<KeyPhrases>> phrases = readKeyFile(store.keyFilePath());
        EXPECT_TRUE(phrases.ok() && phrases.value().has_value());
        // EXPECT does not leave the function, so without this return the missing key phrases would
        // be dereferenced below. The empty set makes the caller's comparison fail instead.
        if (!phrases.ok() || !phrases.value()) return {};
        PasswordFileRead read = readPasswordFile(store.passwordFilePath(), *phrases.value());
        EXPECT_TRUE(read.fileFound);
        return read.settings;
    }

    TempDir dir;
    AppState state;
    testing::PresenterHost host;
    // Takes its path from the temporary directory, so it has to be declared after it.
    PasswordStore store{dir.dir()};
};

TEST_F(PasswordOptionsPresenterTest, EachBoxWritesItsEntryTheMomentItIsClicked) {
    struct Case {
        const char* caption;
        int entry;
        const char* checked;
        const char* unchecked;
    };
    // The position in this table is the box number, so the rows must stand in the same order as
    // boxes().
    const Case cases[] = {
        {" Disable all file commands", passwordEntry::File, "DisFile", "AlwFile"},
        {" Disable all edit commands", passwordEntry::Edit, "DisEdit", "AlwEdit"},
        {" Disable run (now) event", passwordEntry::Run, "DisRun", "AlwRun"},
        {" Hide event list", passwordEntry::ShowData, "HidData", "ShoData"},
        {" Stay minimized", passwordEntry::Size, "DisSize", "AlwSize"},
        {" Disable Exit", passwordEntry::Exit, "DisExit", "AlwExit"},
        {" Make Invisible", passwordEntry::ShowWindow, "HidIcon", "ShoIcon"},
        {" Enable protection on Startup", passwordEntry::ProtectAtStart, "True", "False"},
    };
    PasswordOptionsPresenter options(state, host, storeWriter());
    // Equal sizes are required before the loop indexes both lists with the same number.
    ASSERT_EQ(std::size(cases), PasswordOptionsPresenter::boxes().size());
    for (int box = 0; box < PasswordOptionsPresenter::kBoxCount; ++box) {
        const Case& c = cases[box];
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(PasswordOptionsPresenter::boxes()[box].caption, c.caption);
        const PasswordSettings before = state.passwordSettings;

        options.boxClicked(box, true);
        EXPECT_EQ(state.passwordSettings[c.entry], c.checked);
        EXPECT_TRUE(options.isChecked(box));
        options.boxClicked(box, false);
        EXPECT_EQ(state.passwordSettings[c.entry], c.unchecked);
        EXPECT_FALSE(options.isChecked(box));

        // Puts the clicked entry back to its earlier value and compares the whole set, so a change
        // to a neighbouring entry by either click is caught.
        PasswordSettings others = state.passwordSettings;
        others[c.entry] = before[c.entry];
        EXPECT_EQ(others, before) << "no other entry changes";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path("Zelvaret.pdf"))) << "clicks change memory only";
}

TEST_F(PasswordOptionsPresenterTest, ABoxIsCheckedOnlyForTheExactValueThatCheckingWrites) {
    struct Case {
        int entry;
        const char* value;
        bool checked;
    };
    // Only the exact text counts, with its case and without extra spaces. Everything else, an
    // empty entry included, shows as unchecked.
    const Case cases[] = {
        {passwordEntry::File, "DisFile", true},
        {passwordEntry::File, "disfile", false},
        {passwordEntry::File, "", false},
        {passwordEntry::File, "AlwFile", false},
        {passwordEntry::ProtectAtStart, "True", true},
        {passwordEntry::ProtectAtStart, "true", false},
        {passwordEntry::ProtectAtStart, "", false},
        {passwordEntry::ProtectAtStart, "False", false},
        {passwordEntry::ShowWindow, "HidIcon", true},
        {passwordEntry::ShowWindow, "HIDICON", false},
        {passwordEntry::ShowData, "HidData", true},
        {passwordEntry::Exit, "DisExit ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " \"" + c.value + "\"");
        state.passwordSettings[c.entry] = c.value;
        PasswordOptionsPresenter options(state, host, storeWriter());
        // Finds the box that belongs to the entry. The search has no end check, so every entry in
        // the table must have a box.
        int box = 0;
        while (PasswordOptionsPresenter::boxes()[box].entry != c.entry) ++box;
        EXPECT_EQ(options.isChecked(box), c.checked);
        EXPECT_EQ(state.passwordSettings[c.entry], c.value) << "opening does not rewrite it";
    }
}

TEST_F(PasswordOptionsPresenterTest, OpeningShowsTheTimeoutAndStoresWhatTheListShows) {
    struct Case {
        const char* stored;
        int shown;
        const char* after;
    };
    // The list offers 4, 8, 12 and 16 at positions 0 to 3 and compares text, not numbers, so "08"
    // and " 8" do not match "8". Whatever does not match selects position 0 and is stored as "4".
    // An empty entry, which timeoutMilliseconds() reads as eight seconds, therefore becomes four
    // once this window has been opened.
    const Case cases[] = {
        {"8", 1, "8"}, {"12", 2, "12"}, {"16", 3, "16"}, {"4", 0, "4"},  {"", 0, "4"},
        {"0", 0, "4"}, {"20", 0, "4"},  {"08", 0, "4"},  {" 8", 0, "4"}, {"16s", 0, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\"");
        state.passwordSettings[passwordEntry::Timeout] = c.stored;
        PasswordOptionsPresenter options(state, host, storeWriter());
        EXPECT_EQ(options.timeoutSelection(), c.shown);
        EXPECT_EQ(state.passwordSettings[passwordEntry::Timeout], c.after);
    }
    PasswordOptionsPresenter options(state, host, storeWriter());
    const char* chosen[] = {"4", "8", "12", "16"};
    // The last case above left "4", position 0. Counting down from 3 makes each choice a real
    // change, which a choice that did nothing could not pass.
    for (int position = 3; position >= 0; --position) {
        options.timeoutChosen(position);
        EXPECT_EQ(state.passwordSettings[passwordEntry::Timeout], chosen[position]);
        EXPECT_EQ(options.timeoutSelection(), position);
    }
}

TEST_F(PasswordOptionsPresenterTest, OkWritesTheWholeSetAndTheNewPasswordReadsBack) {
    PasswordOptionsPresenter options(state, host, storeWriter());
    options.boxClicked(0, true);   // file commands
    options.boxClicked(3, true);   // hide the list
    options.boxClicked(7, false);  // no protection at start
    options.timeoutChosen(3);
    // Works on the set in memory that the options presenter will write, so its ok() has to come
    // before options.ok() for the new password to reach the file.
    SetPasswordPresenter setPassword(state.passwordSettings);
    setPassword.activated();
    setPassword.oldTextChanged("secret1");
    ASSERT_FALSE(setPassword.oldBoxLeft());
    setPassword.newTextChanged("Naïve café 7");
    setPassword.retypeTextChanged("Naïve café 7");
    ASSERT_TRUE(setPassword.ok().accepted);

    ASSERT_TRUE(options.ok().ok());

    // The entries in file order: "False" comes from box 7, "DisFile" from box 0, "HidData" from
    // box 3 and "16" from list position 3. The others were not touched and must come back as the
    // fixture set them.
    EXPECT_EQ(readBack(), (PasswordSettings{"False", "Naïve café 7", "DisFile", "AlwEdit", "AlwRun",
                                            "HidData", "AlwSize", "ShoIcon", "AlwExit", "16"}));
    EXPECT_TRUE(host.errorLines.empty());
    // The password must not be readable in the stored file, although readBack() gets it back with
    // the key phrases.
    EXPECT_EQ(dir.read("Zelvaret.pdf").find("Naïve"), std::string::npos);
}

TEST_F(PasswordOptionsPresenterTest, EveryPasswordSetPasswordTakesReadsBackFromTheFile) {
    // Covers the shortest length of five characters, outer spaces, characters that have a meaning
    // in settings files, and characters of two, three and four bytes in UTF-8. The five key
    // symbols take 20 bytes, so the file has to cope with more bytes than characters.
    const std::string passwords[] = {
        "abcde",        "Exactly25CharactersLong!!",
        " a b ",        "#hash-first",
        "ÄÖÜßé",        "Пароль12",
        "密码密码密码", "🔑🔑🔑🔑🔑",
        "\"quoted\"",   "semi;colon=equals[x]",
    };
    for (const std::string& password : passwords) {
        SCOPED_TRACE(password);
        // With no password stored the new one can be entered straight away. Otherwise the password
        // of the round before would have to be given as the old one first.
        state.passwordSettings[passwordEntry::Password] = "";
        SetPasswordPresenter setPassword(state.passwordSettings);
        setPassword.activated();
        setPassword.newTextChanged(password);
        setPassword.retypeTextChanged(password);
        ASSERT_TRUE(setPassword.ok().accepted);
        PasswordOptionsPresenter options(state, host, storeWriter());
        ASSERT_TRUE(options.ok().ok());
        EXPECT_EQ(readBack()[1], password);
    }
}

TEST_F(PasswordOptionsPresenterTest, AFailedWriteIsReportedOnTheErrorLineAndNotTakenAsSuccess) {
    struct Case {
        const char* what;
        // Makes the writer when it is called, so each round hands its presenter a new one.
        std::function<PasswordOptionsPresenter::PasswordWriter()> writer;
    };
    // Nothing creates this directory, so the write fails by itself. The writer below refers to
    // this store, which therefore has to live until the loop is done.
    PasswordStore missingDirectory(dir.dir() + "gone/");
    const Case cases[] = {
        {"the program directory is gone",
         [&] {
             return
                 [&](const PasswordSettings& s) { return missingDirectory.writePasswordFile(s); };
         }},
        {"the writer reports a full disk",
         [] {
             return [](const PasswordSettings&) {
                 return Status(Error{28, "No space left on device"});
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both places are emptied, otherwise the error of the first round could pass for that of
        // the second.
        host.errorLines.clear();
        state.persistentError.clear();
        PasswordOptionsPresenter options(state, host, c.writer());
        options.boxClicked(1, true);

        const Status written = options.ok();

        ASSERT_FALSE(written.ok());
        ASSERT_EQ(host.errorLines.size(), 1u);
        // The error returned to the caller and the one kept in the state must be the same, with
        // the name of the failing step added.
        EXPECT_EQ(state.persistentError, errorText(written.error(), "In Sub WritePasswordFile"));
        EXPECT_NE(host.errorLines[0].find(state.persistentError), std::string::npos);
        // A failed write does not undo the click.
        EXPECT_EQ(state.passwordSettings[passwordEntry::Edit], "DisEdit")
            << "the change stays for the write at exit";
    }
}

}  // namespace
}  // namespace zelvaret
