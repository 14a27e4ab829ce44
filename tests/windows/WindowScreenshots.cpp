// Shows each companion window with sample content and saves a picture of it:
//   window_screenshots <directory>
// Runs on any Qt platform; under the offscreen one no display is needed.
#include <stdio.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <filesystem>
#include <fstream>

#include "core/AppState.h"
#include "core/EventRecord.h"
#include "engine/EngineContext.h"
#include "engine/TerminationQueue.h"
#include "log/ActivityLog.h"
#include "log/DateTimeText.h"
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedTime.h"
#include "support/FixtureFileSystem.h"
#include "support/ScriptedHost.h"
#include "ui/windows/AlarmWindow.h"
#include "ui/windows/LogViewer.h"
#include "ui/windows/PasswordWindow.h"
#include "ui/windows/PickerDialog.h"
#include "ui/windows/QueueWindow.h"
#include "ui/windows/TimerOptionsDialog.h"

namespace zelvaret {
namespace {

// Message boxes that nobody answers: the tool shows no questions.
class SilentBoxes : public MessageBoxes {
  public:
    // Answers at once, because a box that waited for a click would hold run() up for good.
    bool askYesNo(QWidget*, std::string_view, std::string_view) override { return false; }
    void notify(QWidget*, std::string_view, std::string_view, Icon) override {}
};

// Shows the window, takes its picture as <directory>/<name>.png and reports the path. A window may
// be saved several times: show() does nothing more on one already visible.
bool save(QWidget& window, const QString& directory, const char* name) {
    window.show();
    // The program never enters an event loop, so pending show and layout events are delivered
    // here, before the grab.
    QApplication::processEvents();
    const QString path = QDir(directory).filePath(QString::fromLatin1(name) + ".png");
    // Qt takes the PNG format from the file suffix. The directory is not created here, so saving
    // into a missing one returns false.
    const bool saved = window.grab().save(path);
    fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
            path.toLocal8Bit().constData());
    return saved;
}

// Returns 0 when every picture was written and 1 otherwise. Results are joined with &=, so one
// failed picture does not stop the later ones.
int run(const QString& directory) {
    // File names are appended to home by plain concatenation, so it has to end in a slash.
    const std::string home = QDir::temp().filePath("zelvaret-screenshots").toStdString() + "/";
    std::filesystem::create_directories(home);
    {
        // Truncating replaces a log left by an interrupted run, and binary mode keeps the \r\n
        // line ends exactly as written.
        std::ofstream log(home + "zelvaret.log", std::ios::binary | std::ios::trunc);
        log << "01/05/26 at 08:30:00 (Nightly backup)\r\n"
               "Opened: /usr/local/bin/backup.sh\r\n"
               "Event timer set (1800 seconds) at 08:30:02\r\n\r\n"
               "01/05/26 at 09:00:00\r\nRunning Alarm : Stand up\r\n"
               "Play wave: bell.wav\r\nUser Closed Alarm at 09:00:41\r\nEnd Log\r\n\r\n"
               "Password attempt on : 01/05/26 at 09:12:03\r\n"
               "Access granted at 09:12:09\r\nEnd Log\r\n\r\n";
    }

    // A fixed start time keeps the simulated clock independent of the real one. The objects below
    // are built from those above them, so their order matters; they are destroyed in reverse.
    SimulatedTime time{LocalDateTime{2026, 1, 5, 9, 0, 0, 0, 2}};
    SimulatedDesktop desktop{time};
    AppState state;
    state.appDir = home;
    testing::ScriptedHost host;
    DateTimeText formats{"C"};
    ActivityLog log{state, time, formats};
    EngineContext context{state, desktop, time, time, host, log};
    TerminationQueue queue{context};
    SilentBoxes boxes;
    bool ok = true;

    EventRecord alarm{};
    alarm[field::Type] = "Alarm";
    alarm[field::Description] = "Stand up";
    alarm[field::AlarmText] = "Time to stand up, stretch and drink a glass of water.";
    alarm[field::Style] = "2";
    alarm[field::MaxRunMinutes] = "5";
    EventRecord backup{};
    backup[field::Type] = "Event";
    backup[field::Description] = "Nightly backup";
    // The alarm goes in first, so that alarmRow = 0 below refers to it.
    state.table.replaceAll({alarm, backup, backup});

    {
        const WindowId id = desktop.addWindow(WindowSpec{.title = "Stand up"});
        // The id comes from a window made in the simulated desktop, since the Qt window itself is
        // not one that desktop created.
        AlarmWindow window(context, time, nullptr, [id] { return id; });
        state.alarmRow = 0;
        window.showAlarm();
        ok &= save(window, directory, "alarm-window");
        // This moves the simulated clock only; no real seconds pass.
        time.runFor(4000);  // the fourth flash: blue
        ok &= save(window, directory, "alarm-window-flashing");
        window.close();
    }
    {
        // Has to come before the entries are added below, as the same queue is used for both
        // pictures.
        QueueWindow window(queue, host, time);
        ok &= save(window, directory, "queue-window-empty");
    }
    {
        const ProcessId first = desktop.addProcess("/usr/local/bin/backup.sh");
        queue.add(1, 1800, desktop.openProcess(first), desktop.addWindow({.title = "backup"}),
                  "/usr/local/bin/backup.sh --full", " (Nightly backup)");
        const ProcessId second = desktop.addProcess("/usr/bin/gedit");
        queue.add(2, 600, desktop.openProcess(second), desktop.addWindow({.title = "notes"}),
                  "/usr/bin/gedit notes.txt", " (Event #2)");
        QueueWindow window(queue, host, time);
        // Shown ahead of save() so that the window is already visible while simulated time runs.
        window.show();
        time.runFor(750);
        // Row 0 can only be selected once the list holds it, hence the simulated time before this
        // line; the time after it lets timed updates run with the selection in place.
        window.list()->setCurrentRow(0);
        time.runFor(750);
        ok &= save(window, directory, "queue-window");
        // The smallest size the window allows, to show how its layout copes with long command
        // lines.
        window.resize(window.minimumSize());
        time.runFor(750);
        ok &= save(window, directory, "queue-window-narrow");
        // The queue outlives this block, so its sample entries are dropped here.
        queue.clearAll();
    }
    {
        LogViewer window(state, log, boxes);
        ok &= save(window, directory, "log-viewer");
    }
    {
        Settings& settings = state.settings;
        TimerOptionsDialog window(
            settings, [](int) {}, {}, boxes);
        ok &= save(window, directory, "timer-options");
    }
    {
        state.settings.pwdMessage1 =
            "This computer is password protected.  Please enter the password to go on.";
        // One simulated clock fills three separate parameters.
        PasswordWindow window(state, log, time, time, time);
        window.show();
        window.passwordBox()->setText(QStringLiteral("secret"));
        ok &= save(window, directory, "password-window");
        window.close();
    }
    {
        // The picker on a folder of programs (an Event's "Set"), and saving
        // the data file under a new name.
        const std::string programs = home + "Programs";
        std::filesystem::create_directories(programs + "/Scripts");
        // A mix of names for the program picker: a shell script, two Windows-style programs in
        // different letter case, and a text file.
        for (const char* name : {"backup.sh", "setup.exe", "TOOLS.BAT", "readme.txt"})
            std::ofstream(programs + "/" + name) << "x";
        // New files are created without execute permission, so backup.sh becomes the only
        // executable one. The call replaces the mode, leaving 0700.
        std::filesystem::permissions(programs + "/backup.sh", std::filesystem::perms::owner_all);
        testing::FixtureFileSystem files;
        files.current = home;
        files.home = home;
        // Lines in the format of /proc/self/mountinfo: a vfat block device and an NFS share. That
        // format writes a space as \040, so the first mount point reads "USB STICK".
        files.mounts =
            "32 28 8:17 / /media/ann/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
            "34 28 0:40 / /mnt/share rw - nfs4 fileserver:/export/share rw\n";
        // Hides the outer host, giving both pickers one of their own.
        testing::ScriptedHost host;
        FilePickRequest program{FilePickRequest::Mode::Program, programs, "backup.sh"};
        program.description = "Nightly backup";
        PickerPresenter programPicker(program, files, host);
        PickerDialog programWindow(programPicker, {}, boxes);
        ok &= save(programWindow, directory, "picker-program");
        PickerPresenter savePicker({FilePickRequest::Mode::SaveDataFile, home, "Event.dat"}, files,
                                   host);
        PickerDialog saveWindow(savePicker, {}, boxes);
        ok &= save(saveWindow, directory, "picker-save");
    }
    // Runs after the blocks above have destroyed their windows and closed their files.
    std::filesystem::remove_all(home);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace zelvaret

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    QApplication application(argc, argv);
    // Checked after QApplication has removed its own options from argc and argv: "-platform xcb
    // out" starts with argc 4 and arrives here as 2.
    if (argc != 2) {
        fprintf(stderr, "usage: window_screenshots <directory>\n");
        // Wrong usage gives 2, to tell it from the 1 of a failed picture.
        return 2;
    }
    return zelvaret::run(QString::fromLocal8Bit(argv[1]));
}
