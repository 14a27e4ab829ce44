/*
 * Handles the command line options that end the program before its ordinary start.
 * handleProgramOptions looks at the first argument only and either prints, hands over to one of
 * the run functions or returns nullopt, which lets the start go on. Simulation and check first
 * resolve the program's places and then pass the arguments, from the option word on, to their own
 * modules; autostart needs the executable's path instead. Results go to standard output and
 * failures to standard error, and the functions' return values become the exit code.
 */
#include "app/ProgramOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autostart.h"
#include "app/ExecutablePath.h"
#include "core/ErrorReport.h"
#include "engine/DataFileCheck.h"
#include "engine/SystemRecordFacts.h"
#include "platform/CivilDate.h"
#include "platform/SystemError.h"
#include "platform/posix/RealClock.h"
#include "platform/wayland/DesktopBackend.h"
#include "preview/SchedulePreview.h"

namespace zelvaret {

namespace {

// Printed with fputs, not as a printf format, so a per cent sign in it would need no doubling.
constexpr const char* kUsage =
    "Usage: zelvaret [FILE.DAT] [/Rn[,n...]] [/Xs]\n"
    "       zelvaret --simulate FROM TO [FILE]\n"
    "       zelvaret --check [FILE]\n"
    "       zelvaret --autostart [on|off]\n"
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
    "  --autostart on|off\n"
    "               start this program with the desktop session, or no longer;\n"
    "               alone: say whether it starts ($XDG_CONFIG_HOME/autostart)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Switches may be written in either letter case.\n"
    "\n"
    "Files: the settings zelvaret.ini live in $XDG_CONFIG_HOME/zelvaret\n"
    "(~/.config/zelvaret); Event.dat, Zelvaret.pdf (with its key file\n"
    "Zelvaret.key), zelvaret.log and zelvaret.lock in $XDG_DATA_HOME/zelvaret\n"
    "(~/.local/share/zelvaret), the program's directory. All of them live in\n"
    "$ZELVARET_HOME when that is set, or beside the program when a zelvaret.ini\n"
    "is there (a portable copy).\n"
    "Only one copy runs at a time; a second one ends at once.\n";

// Prints the failure itself and returns nullopt, because the callers end with different codes: 1
// for the simulation, 2 for the check, where 1 already means that something was found.
std::optional<FilePlaces> programPlaces(const StartupPlaces& places) {
    Result<FilePlaces> files = resolveFilePlaces(places);
    if (files) return files.value();
    std::fprintf(stderr, "zelvaret: cannot find the program's directory: %s\n",
                 files.error().description.c_str());
    return std::nullopt;
}

int runPreview(int argc, char** argv, const StartupPlaces& places) {
    std::optional<FilePlaces> files = programPlaces(places);
    if (!files) return 1;
    // Leaves out argv[0], so the first element is the option word itself and the operands start at
    // index 1.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runSchedulePreview(arguments, files->appDir, std::cout, std::cerr, files->settingsDir);
}

// Makes the FILE argument absolute first and changes the directory second. The other way round, a
// relative FILE would be looked up in the program's directory.
int runCheck(int argc, char** argv, const StartupPlaces& places) {
    std::optional<FilePlaces> files = programPlaces(places);
    if (!files) return 2;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The program runs in its own directory, so the relative paths of records
    // are looked up from there, as a run looks them up; a FILE argument is
    // taken from where the command was given.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::error_code error;
        // Empty words and words that start with "-" are not paths and stay as they were typed.
        if (arguments[i].empty() || arguments[i].front() == '-') continue;
        // Given in /home/u, "data/a.dat" becomes "/home/u/data/a.dat". The file need not exist for
        // this; when the current directory cannot be found, the word stays unchanged.
        std::filesystem::path path = std::filesystem::absolute(arguments[i], error);
        if (!error) arguments[i] = path.string();
    }
    // This changes the directory of the whole process and is not undone; the process ends after
    // the check.
    if (::chdir(files->appDir.c_str()) != 0) {
        std::fprintf(stderr, "zelvaret:%s\n",
                     errorText(systemError(errno, "chdir", files->appDir), "In Sub Main").c_str());
        return 2;
    }
    // The check is made for today's local date, passed on as a day number.
    const LocalDateTime now = RealClock().now();
    SystemRecordFacts facts;
    return runDataFileCheck(arguments, files->appDir, facts,
                            dayNumber(now.year, now.month, now.day), std::cout, std::cerr,
                            files->settingsDir);
}
int runAutostart(int argc, char** argv, const StartupPlaces& places) {
    // argv holds the program, the option and at most one word, so 3 is the highest count allowed.
    if (argc > 3) {
        std::fputs("zelvaret: --autostart takes one word, on or off\n", stderr);
        return 2;
    }
    // The path is found for every choice, although only "on" writes it; a failure here ends "off"
    // and the report with 1 as well.
    Result<std::string> program = executableFile();
    if (!program) {
        std::fprintf(stderr, "zelvaret: cannot find the program's own path: %s\n",
                     program.error().description.c_str());
        return 1;
    }
    // Without a word the choice is empty, which asks for the report.
    return runAutostartOption(argc == 3 ? argv[2] : "", places, program.value(), std::cout,
                              std::cerr);
}

}  // namespace

// Options are compared exactly and only in first place: "--check a.dat" is handled here, while
// "a.dat --check" is an ordinary start. A result of 0 still ends the program; only nullopt lets it
// go on.
std::optional<int> handleProgramOptions(int argc, char** argv, const StartupPlaces& places) {
    if (argc < 2) return std::nullopt;
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        // The backend is detected at this moment, so the line depends on the session in which help
        // is asked for.
        std::printf("\nDesktop backend in this session: %s\n",
                    describeDesktopBackend(detectDesktopBackend()).c_str());
        return 0;
    }
    if (first == "--version") {
        std::printf("zelvaret %s\n", ZELVARET_VERSION);
        return 0;
    }
    if (first == "--simulate") return runPreview(argc, argv, places);
    if (first == "--check") return runCheck(argc, argv, places);
    if (first == "--autostart") return runAutostart(argc, argv, places);
    // A bare "--" is refused too. Words such as "/R2", "x.dat" or "-x" do not match and go on to
    // the ordinary start; "-h" is the only word with a single dash that is handled above.
    if (first.substr(0, 2) == "--") {
        std::fprintf(stderr, "zelvaret: unknown option %s (try --help)\n", argv[1]);
        return 2;
    }
    return std::nullopt;
}

}  // namespace zelvaret
