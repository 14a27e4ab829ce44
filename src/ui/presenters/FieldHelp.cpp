/*
 * Chooses the help sentence for a control from the caption of its editor window and a short
 * control code. The caption's first five characters are mapped to an editor name, and that name
 * both selects among the variants of a text and is inserted into some of them. The functions keep
 * no state, so the same caption and code give the same text each time.
 */
#include "ui/presenters/FieldHelp.h"

namespace zelvaret {

namespace {

// Pairs the start of a caption with the name used in the help sentences.
struct EditorPrefix {
    std::string_view prefix;
    std::string_view name;
};

// A prefix is compared with the whole five-character head, so each must be exactly five characters
// long; this is why "Task " and "When " include their space.
constexpr EditorPrefix kEditors[] = {
    {"Event", "Event"}, {"Alarm", "Alarm"}, {"Task ", "Task"},
    {"Multi", "Multi-Event"}, {"When ", "Time"},
};

// The first five characters of a UTF-8 caption, counted as characters.
std::string_view firstFiveCharacters(std::string_view caption) {
    std::size_t end = 0;
    for (int count = 0; end < caption.size() && count < 5; ++count) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken in with its first
        // byte, so the cut never splits a character. Five characters may thus be more than five
        // bytes: "Été à" takes eight.
        while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80)
            ++end;
    }
    return caption.substr(0, end);
}

}  // namespace

// "When Properties" gives the head "When " and so the name "Time".
std::string fieldHelpEditorName(std::string_view caption) {
    const std::string_view head = firstFiveCharacters(caption);
    for (const auto& editor : kEditors) {
        if (head == editor.prefix) return std::string(editor.name);
    }
    // An unknown caption yields its own head, so "Options" becomes "Optio". The bare caption
    // "Task" misses the table for lack of the space but still comes out as "Task".
    return std::string(head);
}

// The checks run from top to bottom and the first match returns. Codes tied to certain editors
// have their condition in the same test, so "T2" for a Task matches nothing and falls through to
// the empty text at the end.
std::string fieldHelpText(std::string_view caption, std::string_view code) {
    const std::string name = fieldHelpEditorName(caption);
    const bool event = name == "Event";
    const bool alarm = name == "Alarm";
    // Used by the two keystroke texts; every editor other than Event speaks of a "window".
    const std::string target = event ? "program" : "window";

    if (code == "T1") return "Assigns a descriptive name to this " + name;
    if (code == "T2" && event)
        return "Command line parameters to pass to the selected program.  If no program is "
               "selected, Zelvaret presumes this is a filename and will try to run it based on "
               "association.  This may be useful to open files into applications that are "
               "already running.";
    if (code == "T2" && alarm)
        return "Enter the message you want to display for this " + name +
               ".  Maximum of 250 charachters.";
    if (code == "T3")
        return "Window title of a program to be terminated.  A window's \"Title\" is what "
               "appears in the application's title bar, or below the icon when minimized.  "
               "Click \"SET\" for a list of currently active windows.";
    if (code == "T4")
        return "Keystrokes to send to the selected " + target +
               " after it loads.  Double-click here to open an enlarged editing window.";
    if (code == "T5")
        return "Keystrokes to send to the selected " + target +
               " after it loads.  Click here to open a keystroke reference.";
    if (code == "C1" && alarm) return "Selects whether or not this alarm will play a wave file.";
    if (code == "C1" && (event || name == "Task" || name == "Multi-Event"))
        return "Check to display confirmation dialog before running this " + name +
               ".  Note: no events will be run while the confirmation dialog is active!";
    if (code == "B1") return "Clear selection";
    if (code == "B2" && event) return "Select program to launch with this Event.";
    if (code == "B2" && alarm) return "Selects a wave file to be played when this alarm goes off.";
    // The range named here fits the key delay list of the Event dialog, which runs from "01" to
    // "960" seconds, and 960 / 60 is 16 minutes. A change to that list needs a change here.
    if (code == "L5" && (event || name == "Task"))
        return "Delay before sending the keystrokes specified above.  Can give the program time "
               "to finish doing something before sending it keystrokes.  Values range from 1 "
               "second to 16 minutes.";
    if (code == "L5" && alarm) return "Sets the message and wave playback options.";
    if (code == "OK") return "Exit " + name + " editor (save changes) and return to main screen.";
    if (code == "EX")
        return "Exit " + name + " editor (don't save changes) and return to main screen.";
    // An empty result means there is no help for this code in this editor.
    return {};
}

}  // namespace zelvaret
