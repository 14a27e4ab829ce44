#pragma once

#include <string>
#include <string_view>

namespace zelvaret {

// What a path that a record names turns out to be.
enum class PathState {
    Usable,            // a program we may run, a file we may read, a directory
    Missing,           // no such file in an existing directory
    DirectoryMissing,  // a directory part is missing or is not a directory
    NotPermitted,      // a file we may not run or read
    Directory,         // a directory where a file is wanted
};

// Whether a Control Panel applet has a settings panel here.
enum class PanelState {
    Available,      // a desktop we run on has one, and its tool is installed
    NoCounterpart,  // none of the desktops we run on has one
    NotInstalled,   // the tools that stand in for it are not installed
};

// What the file system and the desktop say about the programs, files and
// panels that records name. The data file check asks only through this, so
// its rules are tested against a table of answers; the program answers with
// the same look-ups that its runners make.
class RecordFacts {
  public:
    virtual ~RecordFacts() = default;

    // The program of a Windows-style command line, found as a program start
    // finds it (a name without a directory is looked for in PATH).
    virtual PathState program(std::string_view commandLine) = 0;
    // A document opened with its associated program; a URL is always usable.
    // A relative name is taken from workingDirectory when that is not empty.
    virtual PathState document(std::string_view document, std::string_view workingDirectory) = 0;
    // A file that is read or played (a wave file).
    virtual PathState file(const std::string& path) = 0;
    virtual bool directoryExists(const std::string& path) = 0;
    // A condition file of a Multi, listed as its runner lists it (dir + name,
    // the name compared without regard to case).
    virtual bool conditionFileListed(const std::string& dir, const std::string& name) = 0;
    // The settings panel for an applet file ("Desk.cpl"; "" the Control
    // Panel itself).
    virtual PanelState settingsPanel(std::string_view appletFile) = 0;
};

}  // namespace zelvaret
