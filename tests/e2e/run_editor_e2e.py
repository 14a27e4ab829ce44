#!/usr/bin/env python3
"""A record made with the record editors, as a user makes it, then run.

Starts the real program under an Xvfb of its own (with openbox if asked) in a
temporary ZELVARET_HOME that holds a one-record data file and a small program,
stamp.sh. Then, with the keyboard and the mouse only: Add makes a new record,
the Enable column's double-click switches it on, Event Properties names it,
picks stamp.sh through the file picker and types its command line, the time
editor sets it to run a few seconds ahead, and Save writes the data file. The
scheduler then runs the record: stamp.sh writes its file, the activity log
shows the start, and the data file holds the fields as edited.

    run_editor_e2e.py --program PATH [--wm none|openbox] [--keep]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import eventdata  # noqa: E402

# Client-area positions at 100 %, from the windows' twips layouts.
LIST_ROW_Y = 118          # the main list's first row
LIST_ROW_HEIGHT = 17
LIST_ENABLE_X = 389       # the Enable column
PROGRAM_SET = (228, 56)   # Event Properties: Prog "Set"
COMMAND_LINE = (190, 118)  # Event Properties: the Cmd Line box
EVENT_OK = (417, 349)     # Event Properties: OK
PICKER_FIRST_FILE = (215, 33)  # the picker's first file
TIME_SECOND = (200, 87)   # the time editor: the second of the run time
TIME_OK = (95, 243)       # the time editor: OK


def write_home(home):
    with open(os.path.join(home, "zelvaret.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\n"
                  "KeepLog=-1\r\nCheckFreq=250\r\nWindowStyle=Normal\r\nEventSort=3\r\n" % home)
    eventdata.write(os.path.join(home, "Event.dat"),
                    [eventdata.record("Placeholder", "Event", 3, 0, 0, enabled=False)])
    stamp = os.path.join(home, "stamp.sh")
    with open(stamp, "w") as script:
        script.write('#!/bin/sh\necho "$@" > "$1"\n')
    os.chmod(stamp, 0o755)


def read_records(path):
    with open(path, encoding="utf-8", newline="") as data:
        lines = data.read().split("\r\n")
    return [lines[i:i + 30] for i in range(0, len(lines) - 29, 30)]


def make_the_record(desk, main, home):
    """Add, switch on, edit and schedule the record; returns the second it
    is set to run at (seconds since the epoch)."""
    row_y = LIST_ROW_Y + LIST_ROW_HEIGHT  # Add puts it below the selected row 0
    desk.click(main, 100, LIST_ROW_Y)
    desk.keys(main, "shift+Insert")                         # Event > Add
    desk.click(main, LIST_ENABLE_X, row_y, double=True)     # Off -> On

    desk.click(main, 100, row_y)
    desk.keys(main, "ctrl+p")                               # Event > Properties
    editor = desk.find_window("Event Properties")
    desk.keys(editor, "ctrl+a")
    desk.type(editor, "Stamp the time")
    desk.click(editor, *PROGRAM_SET)
    picker = desk.find_window("Set program for Stamp the time")
    desk.click(picker, *PICKER_FIRST_FILE, double=True)     # stamp.sh, and OK
    desk.wait_gone(picker)
    desk.click(editor, *COMMAND_LINE)
    desk.keys(editor, "ctrl+a")
    desk.type(editor, os.path.join(home, "stamped.txt") + " edited")
    desk.click(editor, *EVENT_OK)
    desk.wait_gone(editor)

    # A second far enough from the minute's end to add the margin to.
    while time.localtime().tm_sec > 38:
        time.sleep(0.5)
    desk.keys(main, "alt+v", "t")                           # Event > Time
    timing = desk.find_window("When to run this Event")
    desk.keys(timing, "ctrl+n")                             # today, now
    due = int(time.time()) + 15
    desk.click(timing, *TIME_SECOND)
    desk.keys(timing, "ctrl+a")
    desk.type(timing, "%02d" % time.localtime(due).tm_sec)
    desk.keys(timing, "Tab")
    desk.click(timing, *TIME_OK)
    desk.wait_gone(timing)
    desk.keys(main, "ctrl+s")                               # File > Save
    return due


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--wm", default="openbox", choices=["none", "openbox"])
    parser.add_argument("--keep", action="store_true", help="keep the home directory")
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="zelvaret-editor-e2e-")
    write_home(home)
    display, processes = desktop.start_display(args.wm)
    desk = desktop.Desktop(display)
    failures = []
    program = None
    try:
        env = dict(desk.env, ZELVARET_HOME=home)
        output = open(os.path.join(home, "output.txt"), "wb")
        program = subprocess.Popen([args.program], env=env, stdout=output,
                                   stderr=subprocess.STDOUT)
        main_window = desk.find_window("Zelvaret", 20)
        time.sleep(1.0)
        desk.activate(main_window)
        due = make_the_record(desk, main_window, home)

        stamped = os.path.join(home, "stamped.txt")
        while time.time() < due + 8 and not os.path.exists(stamped):
            time.sleep(0.2)
        if not os.path.exists(stamped):
            failures.append("the edited record did not run (no stamped.txt)")
        elif open(stamped).read().strip() != stamped + " edited":
            failures.append("stamp.sh got other arguments: %r" % open(stamped).read())

        records = read_records(os.path.join(home, "Event.dat"))
        if len(records) != 2:
            failures.append("the data file holds %d records, not 2" % len(records))
        else:
            record = records[1]
            expected = {0: "Stamp the time", 1: home + "/", 2: "stamp.sh",
                        3: stamped + " edited", 9: "On", 15: "Event", 24: "By Day",
                        6: "%02d" % time.localtime(due).tm_hour,
                        7: "%02d" % time.localtime(due).tm_min,
                        22: "%02d" % time.localtime(due).tm_sec}
            for number, value in sorted(expected.items()):
                if record[number] != value:
                    failures.append("field %d is %r, not %r" % (number, record[number], value))
        # The runner logs the start once it has waited for the program's window.
        opened = "Opened: %s/stamp.sh %s edited" % (home, stamped)
        log = ""
        deadline = time.time() + 10
        while time.time() < deadline and opened not in log:
            time.sleep(0.3)
            path = os.path.join(home, "zelvaret.log")
            log = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        if "(Stamp the time)" not in log or opened not in log:
            failures.append("the activity log does not show the start:\n" + log)
    except RuntimeError as error:
        failures.append(str(error))
    finally:
        if program and program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=15)
            except subprocess.TimeoutExpired:
                program.kill()
        desktop.stop(processes)
        if args.keep:
            print("home kept in", home)
        else:
            shutil.rmtree(home, ignore_errors=True)

    for failure in failures:
        print("FAILED:", failure)
    print("editor e2e (%s): %d passed, %d failed" % (args.wm, 0 if failures else 1,
                                                      1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
