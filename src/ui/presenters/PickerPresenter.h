#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Host.h"
#include "core/MountTable.h"
#include "core/PickerFileSystem.h"
#include "ui/presenters/FilePattern.h"

namespace zelvaret {

// A message box with an OK button only.
struct PickerNotice {
    std::string title;
    std::string text;
};

// The test playback of wave files: play a file without waiting, stop what
// plays. Either may be empty (no sound backend): nothing is played then.
struct PickerSound {
    std::function<void(const std::string& path)> play;
    std::function<void()> stop;
};

// The program's file and directory picker: a directory list, a file list, a
// drive list and a name box. The mode decides the caption, the files listed
// and whether a name may be typed; in save mode OK checks the name as a new
// event data file name. The opening steps run in the constructor; the view
// shows what the accessors give and reports the user's actions.
class PickerPresenter {
  public:
    // One line of the directory list: the open directories from "/" down to
    // the current one (depth 0 for "/"), then the current one's
    // subdirectories.
    struct DirectoryRow {
        std::string name;
        std::string path;
        int depth = 0;
        bool open = false;
    };

    PickerPresenter(const FilePickRequest& request, PickerFileSystem& files, Host& host,
                    PickerSound sound = {});

    const std::string& caption() const { return caption_; }
    std::string_view pattern() const { return patternText_; }
    bool nameBoxEnabled() const;
    bool waveMode() const { return request_.mode == FilePickRequest::Mode::WaveFile; }

    // The directory list's path: absolute, without a trailing separator
    // except for "/".
    const std::string& directoryPath() const { return path_; }
    const std::vector<DirectoryRow>& directoryRows() const { return rows_; }
    // The row of the directory list's path.
    int currentDirectoryRow() const;
    const std::vector<std::string>& files() const { return files_; }
    // The selected file list entry, -1 for none.
    int selectedFile() const { return selectedFile_; }
    const std::vector<Drive>& drives() const { return drives_; }
    // The drive that holds the directory list's path.
    int currentDrive() const;
    const std::string& nameText() const { return nameText_; }

    // The values the picker hands back (after Cancel: the start values).
    const std::string& pickedDir() const { return pickedDir_; }
    const std::string& pickedName() const { return pickedName_; }
    // The result once OK has closed the picker; nullopt before and after Cancel.
    const std::optional<PickedFile>& result() const { return result_; }

    // Enter, Space or a double-click on a directory list row: that directory
    // is opened. One that cannot be read gives the "DRIVE ERROR" notice and
    // the list stays where it was.
    std::optional<PickerNotice> openDirectoryRow(int row);
    // The drive list changed: the directory list goes to the drive's root. A
    // drive that cannot be read gives the "DRIVE ERROR" notice; the view then
    // shows currentDrive() again.
    std::optional<PickerNotice> chooseDrive(int index);
    // A file list entry clicked (or reached with the arrow keys).
    void clickFile(int index);
    // Every change of the name box, typed or set from outside.
    void nameTextChanged(std::string_view text);

    struct OkOutcome {
        bool close = false;
        std::optional<PickerNotice> notice;  // shown before staying open
    };
    // OK, or a double-click in the file list. In save mode a bad name gives a
    // notice and an existing file is only replaced after the Host's
    // "Overwrite File" question has been answered Yes.
    OkOutcome ok();
    // Cancel or Escape: the start values are handed back.
    void cancel();

    // The right mouse button on the file list (wave mode): plays the selected
    // file. True when something was played.
    bool testPlaySelected();

    // The help line for the file list in wave mode.
    static constexpr std::string_view kWaveFileListHelp =
        "Right-click to test wave file. Double click to select.";

    static constexpr std::string_view kDriveErrorTitle = "DRIVE ERROR";
    static constexpr std::string_view kOverwriteTitle = "Overwrite File";
    static constexpr std::string_view kProgramTitle = "Zelvaret";
    static constexpr std::size_t kLongestSaveName = 12;

  private:
    void open();
    bool showDirectory(const std::string& path);
    void selectStartName();
    std::optional<PickerNotice> driveError(const std::string& drive) const;
    std::string currentDirectoryOfProcess();
    std::string fullName() const;
    OkOutcome okInSaveMode();
    void closing();

    FilePickRequest request_;
    PickerFileSystem& fileSystem_;
    Host& host_;
    PickerSound sound_;
    std::string caption_;
    std::string_view patternText_;
    FilePattern pattern_;
    bool listsExecutables_ = false;

    std::string path_;
    std::vector<DirectoryRow> rows_;
    std::vector<std::string> files_;
    int selectedFile_ = -1;
    std::vector<Drive> drives_;
    std::string nameText_;

    std::string pickedDir_;
    std::string pickedName_;
    std::optional<PickedFile> result_;
    bool testPlayed_ = false;
};

// Makes a directory text absolute (relative to base) and plain: no "." or
// ".." parts, no doubled or trailing separator (except "/"). Empty for an
// empty text.
std::string plainDirectoryPath(std::string_view path, std::string_view base);

}  // namespace zelvaret
