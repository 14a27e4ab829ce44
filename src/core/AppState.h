#pragma once

#include <string>
#include <vector>

#include "core/EventRecord.h"
#include "core/EventTable.h"
#include "core/PasswordSettings.h"
#include "core/Settings.h"

namespace zelvaret {

// One line of the main list: the table row shown there.
struct DisplayEntry {
    int row = 0;
};

// The process-wide values that live for the whole run. One instance is made
// by the program's start and passed by reference to every layer.
struct AppState {
    // Where the program keeps its files; always ends in the separator.
    std::string appDir;
    // The directory of the settings file, ending in the separator; empty
    // means appDir (a portable copy, ZELVARET_HOME).
    std::string settingsDir;

    // Settings file values.
    Settings settings;

    // The records and their companions.
    EventTable table;
    std::vector<DisplayEntry> displayOrder;
    int selectedPosition = 0;
    EventRecord editBuffer;
    bool dataChanged = false;
    // The program file of the Window List entry selected last, in any of its
    // openings so far (the Event editor fills in its reload program from it).
    std::string windowListProgram;
    // The table row chosen last in the Multi editor's "Add to Event List"
    // window, kept between its openings; -1 after that window was cancelled.
    int eventChooserRow = 0;

    // The current data file. dataFileDir ends in the separator after the
    // first read or write.
    std::string dataFileDir;
    std::string dataFileName;
    // The data file named on the command line; while set, the settings keep
    // the file they named before.
    std::string commandLineDataFile;
    // Set when the current data file exists but could not be read: it must
    // not be overwritten unless the user chooses to.
    bool dataFileUnreadable = false;
    // Set when the blank data file stands in for a missing one while a file of
    // its name already exists: that file was never opened and must not be
    // overwritten unless the user chooses to.
    bool dataFileNotOpened = false;

    // Command line switches.
    bool runAtStart = false;
    std::vector<std::string> runList;
    bool exitAtStart = false;
    int exitDelay = 0;

    // Password protection.
    PasswordSettings passwordSettings;
    bool protectionActive = false;
    bool passwordAccepted = false;

    // Scheduling.
    int runRow = 0;
    int alarmRow = 0;
    bool editInProgress = false;
    bool queueActive = false;

    // On only while the start-up shows the main window (its resize handling
    // reads it).
    bool startUpShowing = false;

    // The last error a handler reported; shown on the error line with the
    // standing suffix and kept in the settings key "ErrorMessage".
    std::string persistentError;
};

}  // namespace zelvaret
