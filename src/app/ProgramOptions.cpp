#include "app/ProgramOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataFileCheck.h"
#include "engine/SystemRecordFacts.h"
#include "platform/CivilDate.h"
#include "platform/posix/RealClock.h"
#include "scheduler/SchedulePreview.h"

namespace zelvaret {

namespace {

constexpr const char* kUsage =
    "Usage: zelvaret [FILE.DAT] [/Rn[,n...]] [/Xs]\n"
    "       zelvaret --simulate FROM TO [FILE]\n"
    "       zelvaret --check [FILE]\n"
    "       zelvaret --help | --version\n"
    "\n"
    "Zelvaret is a desktop event scheduler: while it runs it carries out the\n"
    "records of its event data file at their scheduled seconds.\n"
    "\n"
    "  FILE.DAT     the event data file to use (the last word that ends in .DAT,\n"
    "               any letter case); a name without \"/\" is looked for in the\n"
    "               program's directory, and the settings keep their own file\n"
    "  /Rn,n,...    run records n, n, ... (counting from 1) once at start\n"
    "  /Xs          end after s seconds, saving nothing (no number: at once)\n"
    "  --simulate FROM TO [FILE]\n"
    "               print which records would run between FROM and TO\n"
    "               (\"YYYY-MM-DD hh:mm:ss\"), on a simulated clock; nothing\n"
    "               is started or written and no display is needed\n"
    "  --check [FILE]\n"
    "               print one line for each thing a switched-on record cannot\n"
    "               do (never due, hidden behind a lower row, a missing\n"
    "               program or file, unreadable keystrokes ...); exit code 0\n"
    "               when nothing is found, 1 when something is, 2 when the\n"
    "               file cannot be read; nothing is changed\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Switches may be written in either letter case.\n"
    "\n"
    "Files: zelvaret.ini, Event.dat, Zelvaret.pdf (with its key file\n"
    "Zelvaret.key) and zelvaret.log live in the program's directory,\n"
    "or in $ZELVARET_HOME when that is set.\n"
    "Only one copy runs at a time; a second one ends at once.\n";

std::optional<std::string> programDirectory(const StartupPlaces& places) {
    Result<std::string> appDir = ResolveAppDir(places);
    if (appDir) return appDir.value();
    std::fprintf(stderr, "zelvaret: cannot find the program's directory: %s\n",
                 appDir.error().description.c_str());
    return std::nullopt;
}

int runPreview(int argc, char** argv, const StartupPlaces& places) {
    std::optional<std::string> appDir = programDirectory(places);
    if (!appDir) return 1;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runSchedulePreview(arguments, *appDir, std::cout, std::cerr);
}

int runCheck(int argc, char** argv, const StartupPlaces& places) {
    std::optional<std::string> appDir = programDirectory(places);
    if (!appDir) return 2;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The program runs in its own directory, so the relative paths of records
    // are looked up from there, as a run looks them up; a FILE argument is
    // taken from where the command was given.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::error_code error;
        if (arguments[i].empty() || arguments[i].front() == '-') continue;
        std::filesystem::path path = std::filesystem::absolute(arguments[i], error);
        if (!error) arguments[i] = path.string();
    }
    if (::chdir(appDir->c_str()) != 0) {
        std::fprintf(stderr, "zelvaret: cannot make %s the current directory: %s\n",
                     appDir->c_str(), std::strerror(errno));
        return 2;
    }
    const LocalDateTime now = RealClock().now();
    SystemRecordFacts facts;
    return runDataFileCheck(arguments, *appDir, facts, dayNumber(now.year, now.month, now.day),
                            std::cout, std::cerr);
}

}  // namespace

std::optional<int> HandleProgramOptions(int argc, char** argv, const StartupPlaces& places) {
    if (argc < 2) return std::nullopt;
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("zelvaret %s\n", ZELVARET_VERSION);
        return 0;
    }
    if (first == "--simulate") return runPreview(argc, argv, places);
    if (first == "--check") return runCheck(argc, argv, places);
    if (first.substr(0, 2) == "--") {
        std::fprintf(stderr, "zelvaret: unknown option %s (try --help)\n", argv[1]);
        return 2;
    }
    return std::nullopt;
}

}  // namespace zelvaret
