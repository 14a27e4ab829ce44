#!/usr/bin/env python3
"""Zelvaret end to end, as a user would run it.

Starts an Xvfb of its own (and openbox with --wm openbox), writes a settings
file with logging on and a data file whose four records fall due a few seconds
after the start (an Event that starts the key recorder, types into it and
limits it to one minute; an Alarm; a Task that types into the recorder's
window; a Multi of the three, the Event last, since a list waits for
its Event's program to end), runs the real program in a temporary
ZELVARET_HOME, waits, ends it with SIGTERM as the desktop session does, and
compares the activity log, times and dates masked, with the expected lines.

    run_e2e.py --program PATH --recorder PATH [--wm none|openbox|sway]

With --wm sway the desktop is a headless sway with XWayland instead, the
program and the recorder (then the Qt typing target, a native Wayland
window) run in its session as an unprivileged user, and the program drives
the desktop through its Wayland backend.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import eventdata  # noqa: E402
from desktop import as_unprivileged, hand_over, start_display, start_sway  # noqa: E402

TITLE = "E2ERecorder"
SEPARATOR = "\u00a4"


def clock_at(start, offset):
    t = time.localtime(start + offset)
    return t.tm_hour, t.tm_min, t.tm_sec


def write_home(home, recorder, keys_file, start):
    recorder_dir, recorder_name = os.path.split(os.path.abspath(recorder))
    with open(os.path.join(home, "zelvaret.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\n"
                  "KeepLog=-1\r\nCheckFreq=250\r\nWindowStyle=Normal\r\n" % home)
    event_at, alarm_at, task_at, multi_at = (clock_at(start, s) for s in (15, 23, 29, 35))
    records = [
        eventdata.record("Start the recorder", "Event", *event_at, f1=recorder_dir + "/",
                         f2=recorder_name, f3="--title %s --output %s" % (TITLE, keys_file),
                         f4="hello{ENTER}", f8="01", f13="1", f14="1"),
        eventdata.record("Coffee", "Alarm", *alarm_at, f8="00", f14="0",
                         f16="Coffee is ready"),
        eventdata.record("Type into the recorder", "Task", *task_at, f26="SendKey", f28=TITLE,
                         f4="task{ENTER}", f13="0"),
        eventdata.record("All three", "Multi", *multi_at,
                         f4="<ML>1" + SEPARATOR + "2" + SEPARATOR + "0" + SEPARATOR,
                         f14="0", f17="F", f26="SendKey", f27="0"),
    ]
    eventdata.write(os.path.join(home, "Event.dat"), records)
    return 35  # the offset of the last record


def end_recorders(keys_file):
    """Ends the recorders the program started: the processes whose command line
    names this run's own keys file, by their ids."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as cmdline:
                words = cmdline.read().split(b"\0")
        except OSError:
            continue
        if keys_file.encode() in words:
            try:
                os.kill(int(entry), signal.SIGTERM)
            except OSError:
                pass


def masked(line):
    line = re.sub(r"\d{1,2}/\d{1,2}/\d{2,4}", "<date>", line)
    line = re.sub(r"\d{2}:\d{2}:\d{2}( [AP]M)?", "<time>", line)
    line = re.sub(r"\(\d+ seconds\)", "(<n> seconds)", line)
    return line


def read_log(home, recorder):
    path = os.path.join(home, "zelvaret.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", newline="") as log:
        text = log.read()
    text = text.replace(os.path.abspath(recorder), "<recorder>").replace(home, "<home>")
    return [masked(line) for line in text.split("\r\n")][:-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--recorder", required=True)
    parser.add_argument("--wm", default="none", choices=["none", "openbox", "sway"])
    # The expected log: the lines of these files, one after the other.
    parser.add_argument("--expected", required=True, action="append")
    parser.add_argument("--keep", action="store_true", help="keep the home directory")
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="zelvaret-e2e-")
    keys_file = os.path.join(home, "keys.txt")
    if args.wm == "sway":
        runtime_dir = os.path.join(home, "runtime")
        os.mkdir(runtime_dir)
        hand_over(home)
        session, processes = start_sway(runtime_dir)
        # The program's own windows and the Qt target on the compositor.
        env = dict(session, ZELVARET_HOME=home, QT_QPA_PLATFORM="wayland")
        run_as = as_unprivileged()
    else:
        display, processes = start_display(args.wm)
        env = dict(os.environ, DISPLAY=display, ZELVARET_HOME=home)
        env.pop("QT_QPA_PLATFORM", None)
        run_as = None
    failures = []
    try:
        start = time.time()
        last = write_home(home, args.recorder, keys_file, start)
        # Into a file: the programs it starts inherit the descriptor.
        output_path = os.path.join(home, "output.txt")
        output_file = open(output_path, "wb")
        if run_as:
            hand_over(home)
        program = subprocess.Popen([args.program], env=env, stdout=output_file,
                                   stderr=subprocess.STDOUT, preexec_fn=run_as)
        # The last record and what it runs (the Event's keys, the Task).
        while time.time() < start + last + 9:
            if program.poll() is not None:
                failures.append("the program ended by itself with %d" % program.returncode)
                break
            time.sleep(0.2)
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                code = program.wait(timeout=15)
                if code != 0:
                    failures.append("SIGTERM: exit code %d" % code)
            except subprocess.TimeoutExpired:
                program.kill()
                failures.append("the program did not end on SIGTERM")
        output_file.close()
        output = open(output_path, encoding="utf-8", errors="replace").read()

        expected = []
        for path in args.expected:
            with open(path, encoding="utf-8") as expected_file:
                expected += [line.rstrip("\n") for line in expected_file
                             if not line.startswith("#")]
        actual = read_log(home, args.recorder)
        if actual != expected:
            failures.append("the activity log differs:\n" + "\n".join(
                "%s %-60s | %s" % ("  " if a == e else "!!", e, a)
                for e, a in zip(expected + [""] * len(actual), actual + [""] * len(expected))
                if e or a))
        # The session's end wrote the settings (now with every key) and the
        # password settings, although the Multi list was still waiting.
        settings = open(os.path.join(home, "zelvaret.ini"), encoding="utf-8").read()
        if "EventSort=" not in settings:
            failures.append("the settings were not written at SIGTERM:\n" + settings)
        if not os.path.exists(os.path.join(home, "Zelvaret.pdf")):
            failures.append("the password settings were not written at SIGTERM")
        keys = open(keys_file, encoding="utf-8").read() if os.path.exists(keys_file) else ""
        for typed in ("hello", "task"):
            if keys.count(typed) < 2:
                failures.append("%r was not typed twice into the recorder: %r" % (typed, keys))
        if "zelvaret:" in output:
            failures.append("the program reported: " + output)
    finally:
        for process in reversed(processes):
            process.terminate()
            process.wait()
        end_recorders(keys_file)
        if args.keep:
            print("home kept in", home)
        else:
            shutil.rmtree(home, ignore_errors=True)

    for failure in failures:
        print("FAILED:", failure)
    print("e2e (%s): %d passed, %d failed" % (args.wm, 0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
