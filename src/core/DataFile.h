#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

struct AppState;
class Host;

inline constexpr std::string_view kDefaultDataFileName = "Event.dat";
// The rows of the blank data file that a missing data file gives.
inline constexpr int kBlankDataFileRows = 41;
// A data file larger than this is not read (and so never saved over): it holds
// 100,000 records of over 600 bytes each, far beyond any real schedule, and
// keeps a device or an endless stream in the file's place from exhausting the
// memory.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;

inline constexpr std::string_view kMissingDataFileTitle = "Missing or Invalid Event Data File!";

// How a read of the data file ended.
enum class DataFileLoad {
    Read,        // the file was read into the table
    Blank,       // no file: the table is the blank data file, "Event.dat" in AppDir
    Unreadable,  // the file exists but could not be read: blank table, file kept
    New,         // no file was named and "Event.dat" is not in AppDir yet (the
                 // first run): the blank data file, "Event.dat" in AppDir
};

// Reads the current data file (state.dataFileDir + state.dataFileName) into a
// new table and normalises it; clears dataChanged. Without a data file name
// (none in the settings, none on the command line) the data file is
// "Event.dat" in appDir: it is read when it is there, and the blank data file
// of that name stands in for it when it is not (DataFileLoad::New), with no
// question, as on the first run. Otherwise the file is looked for in
// dataFileDir, then in appDir, a name matching without regard to case (the
// name on disk is then taken as the data file name). A missing file asks the
// missing-file question and may let the user pick another file (which empties
// commandLineDataFile); when the user takes the blank data file instead and
// "Event.dat" already exists in appDir, dataFileNotOpened is set. A file that
// exists but cannot be read leaves the blank table, sets dataFileUnreadable
// and reports the error on the error line.
DataFileLoad readDataFile(AppState& state, Host& host);

// What the help line says after DataFileLoad::New: that a new data file was
// made, and where.
std::string newDataFileNotice(const AppState& state);

// Whether the writer may replace a data file that could not be read, or an
// existing "Event.dat" that the blank data file stands in for.
enum class Overwrite {
    OnlyIfReadable,    // refuse while dataFileUnreadable or dataFileNotOpened is set
                       // (exit, shutdown)
    EvenIfUnreadable,  // the user has chosen to replace it (confirmed Save, Save As)
};

// The path the writer writes to; passes dataFileDir through addBackslash.
// Without a data file name the path is appDir + "Event.dat", without a
// directory appDir + the name.
std::string dataFileWritePath(AppState& state);

// Writes rows 0 to lastRow to the current data file, atomically. On success
// dataChanged, dataFileUnreadable and dataFileNotOpened are cleared. On failure, or when it
// refuses to replace an unreadable file, the old file stays as it was,
// dataChanged stays set, and the error is reported on the error line and
// returned.
Status writeDataFile(AppState& state, Host& host, Overwrite overwrite = Overwrite::OnlyIfReadable);

}  // namespace zelvaret
