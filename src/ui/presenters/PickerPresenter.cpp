/*
 * Drives the file and directory picker: it lists a directory, follows the user's choices and
 * produces a PickedFile. The constructor ends in open(), which finds the drives and a directory it
 * can read. showDirectory is where a listing is loaded and path_, rows_ and files_ are replaced
 * together, so that row and file indexes match what is shown. Clicks and typing update the picked
 * directory and name, from which ok() builds result_, after extra checks in save mode. cancel()
 * restores the start values instead.
 */
#include "ui/presenters/PickerPresenter.h"

#include <algorithm>
#include <filesystem>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

using Mode = FilePickRequest::Mode;

constexpr std::string_view kProgramPattern = "*.exe;*.com;*.pif;*.bat";

struct ModeLook {
    std::string_view caption;  // the description follows where it ends in "for " or ": "
    std::string_view pattern;
    bool nameBoxEnabled;
    bool appendsDescription;
};

ModeLook lookOf(Mode mode) {
    switch (mode) {
        case Mode::Program:
            return {"Set program for ", kProgramPattern, false, true};
        case Mode::ReloadProgram:
            return {"Select program to reload", kProgramPattern, false, false};
        case Mode::CommandLineFile:
            return {"Select Command Line File", "*.*", true, false};
        case Mode::WorkingDirectory:
            return {"Select Working Directory", "*.*", false, false};
        case Mode::WaveFile:
            return {"Set Wave File for : ", "*.wav", false, true};
        case Mode::ConditionFile:
            return {"Select Program", "*.*", false, false};
        case Mode::OpenDataFile:
            return {"Open Event Data File", "*.dat", false, false};
        case Mode::SaveDataFile:
            return {"Save Event Data File", "*.dat", true, false};
    }
    // Reached only by a value that is none of the enumerators; it still gets a usable pattern that
    // lists files.
    return {"", "*.*", false, false};
}

bool isProgramMode(Mode mode) {
    return mode == Mode::Program || mode == Mode::ReloadProgram;
}

// Names as a user expects them in a list: letters without regard to case,
// hidden (dot) entries left out.
template <typename T, typename NameOf>
std::vector<std::string> visibleSortedNames(const std::vector<T>& entries, NameOf nameOf,
                                            const std::function<bool(const T&)>& wanted) {
    std::vector<std::string> names;
    for (const T& entry : entries) {
        const std::string& name = nameOf(entry);
        // The empty test comes first because name[0] is read next.
        if (name.empty() || name[0] == '.' || !wanted(entry)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string upperA = upperCaseForCompare(a);
        const std::string upperB = upperCaseForCompare(b);
        // Names equal but for letter case are ordered by their bytes, so "A.dat" and "a.dat" keep
        // a fixed order whatever order the listing had.
        return upperA != upperB ? upperA < upperB : a < b;
    });
    return names;
}

// "/srv" becomes "/srv/", while "/" stays as it is, so joining a name never doubles the separator.
// An empty path becomes "/".
std::string withSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool endsInDat(std::string_view name) {
    // Without this test the unsigned subtraction below would wrap for a short name, and substr
    // would throw.
    if (name.size() < 3) return false;
    return upperCaseForCompare(name.substr(name.size() - 3)) == "DAT";
}

}  // namespace

std::string plainDirectoryPath(std::string_view path, std::string_view base) {
    if (path.empty()) return {};
    std::filesystem::path full(path);
    if (full.is_relative()) full = std::filesystem::path(base) / full;
    // Works on the text alone and does not resolve symbolic links. "../b/" on the base "/srv/a" is
    // joined to "/srv/a/../b/", normalized to "/srv/b/" and then trimmed to "/srv/b".
    std::string plain = full.lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    return plain;
}

PickerPresenter::PickerPresenter(const FilePickRequest& request, PickerFileSystem& files,
                                 Host& host, PickerSound sound)
    : request_(request),
      fileSystem_(files),
      host_(host),
      sound_(std::move(sound)),
      patternText_(lookOf(request.mode).pattern),
      pattern_(patternText_),
      listsExecutables_(isProgramMode(request.mode)) {
    const ModeLook look = lookOf(request.mode);
    caption_ = std::string(look.caption);
    if (look.appendsDescription) caption_ += request.description;
    // Comes last because listing a directory uses pattern_ and listsExecutables_, which must be
    // set by then.
    open();
}

bool PickerPresenter::nameBoxEnabled() const {
    return lookOf(request_.mode).nameBoxEnabled;
}

void PickerPresenter::open() {
    if (Result<std::string> mounts = fileSystem_.mountTable(); mounts) {
        drives_ = pickableDrives(parseMountInfo(mounts.value()), fileSystem_.homeDirectory());
    } else {
        // Without a mount table the drive list is built from the home directory alone, and the
        // picker still opens.
        drives_ = pickableDrives({}, fileSystem_.homeDirectory());
    }
    // An empty, missing or unreachable start directory leaves the lists on
    // the process's current directory.
    const std::string current = currentDirectoryOfProcess();
    const std::string start = plainDirectoryPath(request_.startDir, current);
    if (start.empty() || !showDirectory(start)) {
        // If the process's directory cannot be listed either, the picker opens with empty lists
        // but still has a path.
        if (!showDirectory(current)) {
            path_ = current;
            rows_.clear();
        }
    }
    // Taken from path_, not from the request, so it names the directory that was really opened
    // after any fallback.
    pickedDir_ = path_;
    nameText_ = request_.startName;
    pickedName_ = request_.startName;
    // Needs files_ to be filled, so it follows the listing. A start name that is not in the list
    // stays in the name box with no entry selected.
    selectStartName();
    testPlayed_ = false;
}

std::string PickerPresenter::currentDirectoryOfProcess() {
    Result<std::string> current = fileSystem_.currentDirectory();
    return current ? plainDirectoryPath(current.value(), "/") : std::string("/");
}

void PickerPresenter::selectStartName() {
    selectedFile_ = -1;
    const auto found = std::find(files_.begin(), files_.end(), request_.startName);
    if (!request_.startName.empty() && found != files_.end())
        selectedFile_ = static_cast<int>(found - files_.begin());
}

bool PickerPresenter::showDirectory(const std::string& path) {
    Result<DirectoryListing> listing = fileSystem_.listDirectory(path);
    // Returns before any member is changed, so after a failure the lists still show the previous
    // directory.
    if (!listing) return false;
    path_ = path;

    rows_.clear();
    rows_.push_back({"/", "/", 0, true});
    std::string walked;
    int depth = 0;
    // For "/srv/data" this adds "srv" at depth 1 and "data" at depth 2, both open, after the "/"
    // row. The subdirectories follow at depth 3 and are not open.
    for (const auto& part : std::filesystem::path(path).relative_path()) {
        walked += "/" + part.string();
        rows_.push_back({part.string(), walked, ++depth, true});
    }
    const std::function<bool(const std::string&)> anyDirectory = [](const std::string&) {
        return true;
    };
    for (const std::string& name : visibleSortedNames(
             listing.value().directories,
             [](const std::string& n) -> const std::string& { return n; }, anyDirectory)) {
        rows_.push_back({name, withSeparator(path) + name, depth + 1, false});
    }

    const std::function<bool(const DirectoryListing::File&)> listed =
        [this](const DirectoryListing::File& file) {
            // In the program modes a file with the executable flag is listed too, whatever its
            // name, since programs often have no extension on this platform.
            return pattern_.matches(file.name) || (listsExecutables_ && file.executable);
        };
    files_ = visibleSortedNames(
        listing.value().files,
        [](const DirectoryListing::File& file) -> const std::string& { return file.name; }, listed);
    // The old index belonged to the previous list and could point at another file or past the end.
    selectedFile_ = -1;
    return true;
}

int PickerPresenter::currentDirectoryRow() const {
    int row = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Open rows run from "/" downwards, so the last one is the current directory. With no rows
        // the result is -1.
        if (rows_[i].open) row = static_cast<int>(i);
    }
    return row;
}

int PickerPresenter::currentDrive() const {
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const std::string& root = drives_[i].root;
        // The longest root that contains the path wins: for "/mnt/usb/a" the drive "/mnt/usb"
        // beats "/". Of roots with equal length the first is kept, and -1 means that none contains
        // the path.
        if (pathIsInside(path_, root) && (best < 0 || root.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    return best;
}

std::optional<PickerNotice> PickerPresenter::driveError(const std::string& drive) const {
    return PickerNotice{std::string(kDriveErrorTitle),
                        "Unable to access drive " + drive +
                            " .  Please check that the drive door is closed, and the disk is OK."};
}

std::optional<PickerNotice> PickerPresenter::openDirectoryRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return std::nullopt;
    // A copy is needed: showDirectory clears rows_ and goes on using the path it was given, so a
    // reference into the row would dangle.
    const std::string path = rows_[static_cast<std::size_t>(row)].path;
    if (!showDirectory(path)) return driveError(path);
    // Without tracksDir, browsing alone leaves the picked directory as it was until a file is
    // clicked.
    if (request_.tracksDir) pickedDir_ = path_;
    return std::nullopt;
}

std::optional<PickerNotice> PickerPresenter::chooseDrive(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return std::nullopt;
    const Drive drive = drives_[static_cast<std::size_t>(index)];
    if (!showDirectory(drive.root)) return driveError(drive.name);
    if (request_.tracksDir) pickedDir_ = path_;
    return std::nullopt;
}

void PickerPresenter::clickFile(int index) {
    if (index < 0 || index >= static_cast<int>(files_.size())) return;
    selectedFile_ = index;
    pickedName_ = files_[static_cast<std::size_t>(index)];
    // Set whatever tracksDir says, so that the picked name and directory belong together.
    pickedDir_ = path_;
    nameText_ = pickedName_;
}

void PickerPresenter::nameTextChanged(std::string_view text) {
    nameText_ = std::string(text);
    pickedName_ = nameText_;
}

std::string PickerPresenter::fullName() const {
    return withSeparator(path_) + pickedName_;
}

PickerPresenter::OkOutcome PickerPresenter::ok() {
    if (request_.saveMode()) return okInSaveMode();
    // Outside save mode the name is taken without a check, and the directory is handed back with
    // its trailing separator, "/srv" as "/srv/".
    pickedDir_ = withSeparator(pickedDir_);
    result_ = PickedFile{pickedDir_, pickedName_};
    closing();
    return {true, std::nullopt};
}

PickerPresenter::OkOutcome PickerPresenter::okInSaveMode() {
    pickedDir_ = path_;
    // The limit covers the whole name with its extension: "REPORT01.DAT" has 12 characters and
    // passes.
    if (characterCount(pickedName_) > kLongestSaveName) {
        return {false, PickerNotice{std::string(kProgramTitle),
                                    "Invalid filename!  Filenames must have eight characters or "
                                    "less."}};
    }
    if (!endsInDat(pickedName_)) {
        return {false, PickerNotice{std::string(kProgramTitle),
                                    "Bad extension!  Zelvaret data files must end in \".DAT\" "}};
    }
    std::string name = pickedName_;
    Result<std::optional<std::string>> existing =
        fileSystem_.findNameIgnoringCase(path_, pickedName_);
    if (existing && existing.value()) {
        const std::string question =
            "The filename " + fullName() + " already exists, do you want to write over this file?";
        // Answering No keeps the picker open without a further notice, so the user can choose
        // another name.
        if (!host_.askYesNo(kOverwriteTitle, question, DefaultButton::No)) return {false, {}};
        // The file that was asked about is the one written over, also when
        // its name differs from the typed one in case only.
        name = *existing.value();
    }
    // pickedName_ keeps the typed spelling; only result_ carries the one found on disk. Typing
    // "events.dat" over an existing "EVENTS.DAT" returns "EVENTS.DAT".
    result_ = PickedFile{pickedDir_, name};
    closing();
    return {true, std::nullopt};
}

void PickerPresenter::cancel() {
    // The start values go back as the request gave them, not in the plain absolute form used for
    // the lists.
    pickedDir_ = request_.startDir;
    pickedName_ = request_.startName;
    result_.reset();
    closing();
}

void PickerPresenter::closing() {
    // Stops playback only if this picker started a test, so closing it does not cut off other
    // sounds.
    if (testPlayed_ && sound_.stop) sound_.stop();
    testPlayed_ = false;
}

bool PickerPresenter::testPlaySelected() {
    if (selectedFile_ < 0 || !sound_.play) return false;
    // path_ is the directory files_ was read from, so the joined path names the selected entry
    // even when pickedDir_ is a different one.
    sound_.play(withSeparator(path_) + files_[static_cast<std::size_t>(selectedFile_)]);
    testPlayed_ = true;
    return true;
}

}  // namespace zelvaret
