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
        eventdata.record("Morning routine", "Multi", 8, 0, 0, day_code="8",
                         f4="<ML>1" + SEPARATOR + "2" + SEPARATOR, f14="0", f17="F",
                         f26="SendKey", f27="0"),
    ]


def write_home(home):
    with open(os.path.join(home, "zelvaret.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\n"
                  "KeepLog=-1\r\nCheckFreq=250\r\nWindowStyle=Normal\r\nEventSort=3\r\n" % home)
    eventdata.write(os.path.join(home, "Event.dat"), sample_records(home))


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
        """Selects a list row with the keyboard: Home, then Down."""
        self.desk.activate(self.main)
        self.desk.keys(self.main, "Home", *(["Down"] * row))

    def close(self):
        if self.program.poll() is None:
            self.program.send_signal(signal.SIGTERM)
            try:
                self.program.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.program.kill()
        desktop.stop(self.processes)
        shutil.rmtree(self.home, ignore_errors=True)


def main_window(s):
    s.select_row(0)
    s.shot(s.main, "main-window")


SHOTS = {
    "main-window": main_window,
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
