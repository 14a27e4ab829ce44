#!/usr/bin/env python3
"""Screenshots of the real program for docs/screenshots.

Starts the built program under an Xvfb of its own with openbox, in a temporary
ZELVARET_HOME with a sample data file, opens each window with the keyboard as
a user would, and captures it from the screen. Nothing here draws a window
itself, so a screenshot shows only what the program really shows.

    scripts/take-screenshots.py [--program build/release/src/app/zelvaret]
                                [--out docs/screenshots] [--only NAME ...]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop  # noqa: E402
import eventdata  # noqa: E402

SEPARATOR = "\u00a4"


def sample_records(home):
    return [
        eventdata.record("Nightly backup", "Event", 23, 30, 0, f1="/usr/bin/", f2="rsync",
                         f3="-a /home/ana/Documents /media/backup", f8="60", f13="1",
                         f14="1", f23=home + "/"),
        eventdata.record("Coffee break", "Alarm", 10, 15, 0, day_code="8",
                         f16="Time for a coffee!", f14="1", f17="F", f8="05"),
        eventdata.record("Send the weekly report", "Task", 16, 45, 0, day_code="5",
                         f26="SendKey", f28="Report - LibreOffice Writer",
                         f4="^s{DELAY 2}%fe", f13="2"),
        eventdata.record("Wait ten minutes", "Event", 12, 0, 0, f1=home + "/", f2="wait.sh",
                         f8="10", f14="1"),
        eventdata.record("Morning routine", "Multi", 8, 0, 0, day_code="8",
                         f4="<ML>1" + SEPARATOR + "2" + SEPARATOR, f14="0", f17="F",
                         f26="SendKey", f27="0"),
    ]


def write_home(home):
    with open(os.path.join(home, "zelvaret.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\n"
                  "KeepLog=-1\r\nCheckFreq=250\r\nWindowStyle=Normal\r\nEventSort=3\r\n" % home)
    eventdata.write(os.path.join(home, "Event.dat"), sample_records(home))
    wait = os.path.join(home, "wait.sh")
    with open(wait, "w") as script:
        script.write("#!/bin/sh\nsleep 600\n")
    os.chmod(wait, 0o755)


def end_programs_of(home):
    """Ends what the records started: the process groups of the processes
    whose command line names the home directory (Zelvaret starts each
    program in a group of its own)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as cmdline:
                words = cmdline.read()
        except OSError:
            continue
        if home.encode() in words and int(entry) != os.getpid():
            try:
                os.killpg(int(entry), signal.SIGKILL)
            except OSError:
                pass


class Session:
    """The program on its own display, and the shots taken of it."""

    def __init__(self, program, out):
        self.out = out
        self.home = tempfile.mkdtemp(prefix="zelvaret-shots-")
        write_home(self.home)
        self.display, self.processes = desktop.start_display("openbox", "1280x1024x24")
        self.desk = desktop.Desktop(self.display)
        env = dict(self.desk.env, ZELVARET_HOME=self.home)
        self.program = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.main = self.desk.find_window("Zelvaret", 20)
        time.sleep(1.0)
        self.desk.activate(self.main)

    def shot(self, window, name):
        time.sleep(0.6)  # let the window draw
        path = os.path.join(self.out, name + ".png")
        self.desk.capture(window, path)
        print("wrote", path)

    def select_row(self, row):
        """Selects a list row with a click on its description."""
        self.desk.activate(self.main)
        self.desk.click(self.main, 100, 118 + 17 * row)

    def close(self):
        if self.program.poll() is None:
            self.program.send_signal(signal.SIGTERM)
            try:
                self.program.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.program.kill()
        desktop.stop(self.processes)
        end_programs_of(self.home)
        shutil.rmtree(self.home, ignore_errors=True)


def main_window(s):
    s.select_row(0)
    s.shot(s.main, "main-window")


def open_editor(s, row, title):
    """Selects a row and opens its properties dialog with Ctrl+P."""
    s.select_row(row)
    s.desk.keys(s.main, "ctrl+p")
    return s.desk.find_window(title)


def close(s, window, key="Escape"):
    s.desk.keys(window, key)
    s.desk.wait_gone(window)


def properties_dialogs(s):
    for row, title, name in [(0, "Event Properties", "event-properties"),
                             (1, "Alarm Properties", "alarm-properties"),
                             (2, "Task Properties", "task-properties"),
                             (4, "Multi-List Properties", "multi-list-properties")]:
        window = open_editor(s, row, title)
        s.shot(window, name)
        close(s, window)


def time_editor(s):
    s.select_row(0)
    s.desk.keys(s.main, "alt+v", "t")
    window = s.desk.find_window("When to run this Event")
    s.shot(window, "time-editor")
    close(s, window)


def event_sub_windows(s):
    """The picker, the Window List, the keystroke editor and the reference,
    as the Event Properties dialog opens them."""
    editor = open_editor(s, 0, "Event Properties")
    s.desk.click(editor, 228, 56)  # Prog: Set
    picker = s.desk.find_window("Set program for Nightly backup")
    s.shot(picker, "picker-program")
    close(s, picker)
    s.desk.click(editor, 384, 102)  # Kill Program: Set
    windows = s.desk.find_window("Window List")
    s.shot(windows, "window-list")
    close(s, windows)
    s.desk.click(editor, 150, 240, double=True)  # the Keystrokes box
    keys = s.desk.find_window("KEYSTROKE EDITOR")
    s.desk.type(keys, "Hello")
    s.shot(keys, "keystroke-editor")
    close(s, keys, "ctrl+e")
    s.desk.click(editor, 45, 189)  # the "Keystrokes" caption
    reference = s.desk.find_window("Keystroke Formatting Reference")
    s.shot(reference, "keystroke-reference")
    close(s, reference)
    close(s, editor)


def file_pickers(s):
    s.desk.keys(s.main, "ctrl+o")
    question = s.desk.find_window("Save Changes")
    close(s, question, "Return")  # No
    picker = s.desk.find_window("Open Event Data File")
    s.shot(picker, "picker-open")
    close(s, picker)
    s.desk.keys(s.main, "ctrl+a")
    picker = s.desk.find_window("Save Event Data File")
    s.shot(picker, "picker-save")
    close(s, picker)


def password_dialogs(s):
    s.desk.keys(s.main, "alt+p", "Return")  # the first enabled item
    options = s.desk.find_window("Password Options")
    s.shot(options, "password-options")
    s.desk.click(options, 79, 255)  # Set Password
    password = s.desk.find_window("Set Password")
    s.shot(password, "set-password")
    close(s, password)
    s.desk.click(options, 210, 255)  # Set Messages
    messages = s.desk.find_window("Set Password Message")
    s.shot(messages, "set-password-message")
    close(s, messages)
    close(s, options)


def other_sub_windows(s):
    """The examples over the reference, the Multi editor's chooser and the
    Alarm's wave picker."""
    editor = open_editor(s, 0, "Event Properties")
    s.desk.click(editor, 44, 189)  # the "Keystrokes" caption
    reference = s.desk.find_window("Keystroke Formatting Reference")
    s.desk.click(reference, 293, 364)  # Examples
    examples = s.desk.find_window("Keycode Examples")
    s.shot(examples, "keycode-examples")
    close(s, examples)
    close(s, reference)
    close(s, editor)
    multi = open_editor(s, 4, "Multi-List Properties")
    s.desk.click(multi, 321, 167)  # Add Event
    chooser = s.desk.find_window("Add to Event List")
    s.shot(chooser, "add-to-event-list")
    close(s, chooser)
    close(s, multi)
    alarm = open_editor(s, 1, "Alarm Properties")
    s.desk.click(alarm, 251, 232)  # Set
    picker = s.desk.find_window("Set Wave File for : Coffee break")
    s.shot(picker, "picker-wave")
    close(s, picker)
    close(s, alarm)


def companion_windows(s):
    """Timer Options, the Event Log, an alarm, the termination queue and the
    password window, each opened as a user opens it."""
    s.desk.keys(s.main, "alt+o", "Up", "Return")  # Options > Timer
    timer = s.desk.find_window("Timer Options")
    s.shot(timer, "timer-options")
    close(s, timer)
    s.select_row(1)
    s.desk.keys(s.main, "ctrl+r")  # Run Now, answered Yes
    question = s.desk.find_window("Run Selected Alarm")
    s.desk.keys(question, "alt+y")
    alarm = s.desk.find_window("Coffee break")
    s.shot(alarm, "alarm-window")
    close(s, alarm, "Return")
    s.desk.keys(s.main, "alt+o", "Down", "Right", "Up", "Return")  # Log File > View Log
    log = s.desk.find_window("Event Log")
    s.shot(log, "log-viewer")
    close(s, log, "alt+F4")
    s.select_row(3)
    s.desk.keys(s.main, "ctrl+r")
    question = s.desk.find_window("Run Selected Event")
    s.desk.keys(question, "alt+y")
    time.sleep(3)  # the program starts, and its time limit is queued
    s.desk.click(s.main, 200, 328, button=3)  # the status line's pop-up
    s.desk.keys(s.main, "Down", "Return")  # View Event Que
    queue = s.desk.find_window("Event Termination Que")
    s.shot(queue, "queue-window")
    close(s, queue)
    s.desk.keys(s.main, "alt+p", "Return")  # Password Options
    options = s.desk.find_window("Password Options")
    s.desk.click(options, 79, 255)  # Set Password
    setting = s.desk.find_window("Set Password")
    s.desk.type(setting, "secret1")
    s.desk.keys(setting, "Tab")
    s.desk.type(setting, "secret1")
    s.desk.keys(setting, "Return")
    s.desk.wait_gone(setting)
    close(s, options, "Return")  # OK
    s.desk.keys(s.main, "alt+p", "Down", "Return")  # Secure
    question = s.desk.find_window("Enable Password Protection")
    s.desk.keys(question, "alt+y")
    s.desk.wait_gone(question)
    s.desk.keys(s.main, "ctrl+shift+F4")  # Enter Password
    password = s.desk.find_window("Password")
    s.desk.type(password, "secret")
    s.shot(password, "password-window")
    close(s, password)


SHOTS = {
    "main-window": main_window,
    "properties": properties_dialogs,
    "time-editor": time_editor,
    "event-sub-windows": event_sub_windows,
    "file-pickers": file_pickers,
    "password": password_dialogs,
    "other-sub-windows": other_sub_windows,
    "companions": companion_windows,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/src/app/zelvaret"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs/screenshots"))
    parser.add_argument("--only", nargs="*")
    args = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool", "xwd"):
        if not shutil.which(tool):
            sys.exit("take-screenshots: %s is missing (apt-get install xvfb openbox xdotool "
                     "x11-apps imagemagick)" % tool)
    if not os.path.exists("/usr/bin/convert"):
        sys.exit("take-screenshots: ImageMagick is missing (apt-get install imagemagick)")
    os.makedirs(args.out, exist_ok=True)
    session = Session(args.program, args.out)
    try:
        for name, take in SHOTS.items():
            if args.only and name not in args.only:
                continue
            take(session)
    finally:
        session.close()


if __name__ == "__main__":
    main()
