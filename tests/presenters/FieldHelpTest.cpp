/*
 * Checks the help line shown for a field, which is looked up from two strings: the caption of the
 * active editor and a short code for the field. The caption is first reduced to an editor name,
 * and that name is worked into several of the texts. Pairs without an entry must give an empty
 * string.
 */
#include "ui/presenters/FieldHelp.h"

#include <gtest/gtest.h>

namespace zelvaret {
namespace {

TEST(FieldHelpTest, EditorNameComesFromTheFirstFiveCharactersOfTheCaption) {
    // Two captions don't map to their own first five characters: "Multi" becomes "Multi-Event" and
    // "When " becomes "Time". A caption shorter than five is returned whole. The cut counts
    // characters, not bytes: "Zähle" is five characters but six bytes in UTF-8.
    struct Case {
        const char* caption;
        const char* name;
    } cases[] = {
        {"Event Properties", "Event"},  {"Alarm Properties", "Alarm"},
        {"Task Properties", "Task"},    {"Multi-List Properties", "Multi-Event"},
        {"When to run this Event", "Time"}, {"Taskbar", "Taskb"},
        {"Window List", "Windo"},       {"Ab", "Ab"},
        {"Zählerstand", "Zähle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(fieldHelpEditorName(c.caption), c.name);
    }
}

TEST(FieldHelpTest, TextsAreWordedForTheActiveEditor) {
    // The same code can mean different things per editor, so C1, L5 and B2 appear under two
    // captions each with different texts.
    struct Case {
        const char* caption;
        const char* code;
        const char* text;
    } cases[] = {
        {"Multi-List Properties", "T1", "Assigns a descriptive name to this Multi-Event"},
        {"When to run this Task", "OK", "Exit Time editor (save changes) and return to main screen."},
        {"Alarm Properties", "EX", "Exit Alarm editor (don't save changes) and return to main screen."},
        {"Task Properties", "T4",
         "Keystrokes to send to the selected window after it loads.  Double-click here to open "
         "an enlarged editing window."},
        {"Event Properties", "T5",
         "Keystrokes to send to the selected program after it loads.  Click here to open a "
         "keystroke reference."},
        {"Alarm Properties", "C1", "Selects whether or not this alarm will play a wave file."},
        {"Task Properties", "C1",
         "Check to display confirmation dialog before running this Task.  Note: no events will "
         "be run while the confirmation dialog is active!"},
        {"Event Properties", "L5",
         "Delay before sending the keystrokes specified above.  Can give the program time to "
         "finish doing something before sending it keystrokes.  Values range from 1 second to 16 "
         "minutes."},
        {"Alarm Properties", "L5", "Sets the message and wave playback options."},
        {"Alarm Properties", "T2",
         "Enter the message you want to display for this Alarm.  Maximum of 250 charachters."},
        {"Alarm Properties", "B2", "Selects a wave file to be played when this alarm goes off."},
        {"Event Properties", "B2", "Select program to launch with this Event."},
        {"Window List", "B1", "Clear selection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.code);
        EXPECT_EQ(fieldHelpText(c.caption, c.code), c.text);
    }
}

TEST(FieldHelpTest, CombinationsOutsideTheTableClearTheHelpLine) {
    // Several of these codes are valid under another caption: T2 has a text for alarms but none
    // for tasks. An unknown or empty code also gives the empty string.
    struct Case {
        const char* caption;
        const char* code;
    } cases[] = {
        {"Task Properties", "T2"},  {"Multi-List Properties", "T2"}, {"Task Properties", "B2"},
        {"Multi-List Properties", "L5"}, {"When to run this Event", "C1"},
        {"Event Properties", "XX"}, {"Event Properties", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.code);
        EXPECT_EQ(fieldHelpText(c.caption, c.code), "");
    }
}

}  // namespace
}  // namespace zelvaret
