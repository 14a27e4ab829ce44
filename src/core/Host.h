#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvaret {

enum class DefaultButton { Yes, No };

// The answer to a question with Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

// What the file picker is asked for, and what it gives back. The mode decides
// the caption, the files listed and whether a name may be typed.
struct FilePickRequest {
    enum class Mode {
        Program,           // an Event's program
        ReloadProgram,     // the program an Event starts again afterwards
        CommandLineFile,   // a file for an Event's command line (a name may be typed)
        WorkingDirectory,  // an Event's working directory
        WaveFile,          // an Alarm's wave file (right button plays it)
        ConditionFile,     // the file of a Multi condition
        OpenDataFile,      // an event data file to open
        SaveDataFile,      // the name to save the event data file under (checked on OK)
    };
    Mode mode = Mode::OpenDataFile;
    std::string startDir;
    std::string startName;
    // Every change of directory becomes the picked directory at once (else
    // only a file click or the directory the picker opened on counts).
    bool tracksDir = false;
    // The record's description, for the captions of Program and WaveFile.
    std::string description;

    // OK checks the name as a new event data file name.
    bool saveMode() const { return mode == Mode::SaveDataFile; }
};
struct PickedFile {
    std::string dir;  // ends in the directory separator, except in save mode
    std::string name;
};

// The user interface as the Qt-free layers see it. The Qt main window
// implements it; tests use a scripted host. Every call that shows a modal box
// keeps processing events while it is open, so timers keep firing.
class Host {
  public:
    virtual ~Host() = default;

    // A question with Yes and No and the question icon; true only for Yes.
    virtual bool askYesNo(std::string_view title, std::string_view text,
                          DefaultButton defaultButton) = 0;
    // A question with Yes, No and Cancel and the question icon (the Task
    // runner's "Unsaved Data" before ending the program).
    virtual Answer askYesNoCancel(std::string_view title, std::string_view text) = 0;
    // The main window's status line (empty text clears it).
    virtual void setStatusLine(std::string_view text) = 0;
    // The main window's red error line; the host adds the standing suffix.
    // Callers store the text as the persistent error text first.
    virtual void showErrorLine(std::string_view text) = 0;
    // The file picker, modal; nullopt when the user cancelled (the caller then
    // keeps the start directory and name).
    virtual std::optional<PickedFile> pickFile(const FilePickRequest& request) = 0;
    // Shows (or re-uses) the alarm window for a row, without waiting for it.
    virtual void showAlarm(int row) = 0;
    // Ends the program at once (the caller has written what is to be written).
    virtual void endProgram() = 0;
    // The hourglass pointer while long work runs.
    virtual void setBusy(bool busy) = 0;
};

}  // namespace zelvaret
