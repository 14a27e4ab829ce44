#!/usr/bin/env python3
"""The dialogs a properties dialog opens, as the screen and its pictures show them.

Starts the real program under an Xvfb of its own with openbox, opens the file
picker and the Window List from Event Properties and "Add to Event List" from
Multi-List Properties with the mouse, and checks each one's picture, taken
with Desktop.capture as the docs' screenshots are, for a painted client area.
Each of these windows lies wholly within the dialog that opened it; a capture
that reads such a window through the one below it shows it black.

    nested_dialogs.py --program PATH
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

SEPARATOR = "\u00a4"


def write_home(home):
    with open(os.path.join(home, "zelvaret.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\n"
                  "CheckFreq=250\r\nWindowStyle=Normal\r\nEventSort=3\r\n" % home)
    eventdata.write(os.path.join(home, "Event.dat"), [
        eventdata.record("Nightly backup", "Event", 23, 30, 0, f1="/usr/bin/", f2="rsync"),
        eventdata.record("Morning routine", "Multi", 8, 0, 0, day_code="8",
                         f4="<ML>1" + SEPARATOR, f26="SendKey", f27="0"),
    ])


def read_picture(path):
    """A PNG's width, height and RGB bytes."""
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    rgb = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return int(size[0]), int(size[1]), rgb


def painted_problem(desk, window, opener, name, scratch):
    """None if the window's client area shows something in its picture, else
    what is wrong."""
    (x, y), (width, height) = desk.position(window), desk.geometry(window)[2:]
    (ox, oy), (owidth, oheight) = desk.position(opener), desk.geometry(opener)[2:]
    if not (ox <= x and oy <= y and x + width <= ox + owidth and y + height <= oy + oheight):
        return "%s does not lie within the dialog that opened it; the check needs it to" % name
    time.sleep(0.6)  # let the window draw
    path = os.path.join(scratch, name + ".png")
    desk.capture(window, path)
    frame_x, frame_y = desk.position(desk.frame_of(window))
    picture_width, _, rgb = read_picture(path)
    black = 0
    seen = set()
    for row in range(y - frame_y, y - frame_y + height):
        start = (row * picture_width + x - frame_x) * 3
        line = rgb[start:start + width * 3]
        for i in range(0, len(line), 3):
            pixel = line[i:i + 3]
            black += pixel == b"\0\0\0"
            seen.add(pixel)
    colours = len(seen)
    if black > width * height // 2 or colours < 3:
        return "%s reads as unpainted: %d of %d pixels black, %d colours" % (
            name, black, width * height, colours)
    return None


def check(program):
    home = tempfile.mkdtemp(prefix="zelvaret-nested-")
    scratch = tempfile.mkdtemp(prefix="zelvaret-nested-shots-")
    write_home(home)
    display, processes = desktop.start_display("openbox", "1280x1024x24")
    desk = desktop.Desktop(display)
    zelvaret = subprocess.Popen([program], env=dict(desk.env, ZELVARET_HOME=home),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    problems = []
    try:
        main = desk.find_window("Zelvaret", 20)
        time.sleep(1.0)

        def open_editor(row, title):
            desk.activate(main)
            desk.click(main, 100, 118 + 17 * row)  # the row's description
            desk.keys(main, "ctrl+p")
            return desk.find_window(title)

        def close(window, key="Escape"):
            desk.keys(window, key)
            desk.wait_gone(window)

        editor = open_editor(0, "Event Properties")
        for (x, y), title, name in [((228, 56), "Set program for Nightly backup", "picker"),
                                    ((384, 102), "Window List", "window-list")]:
            desk.click(editor, x, y)  # a "Set" button
            window = desk.find_window(title)
            problems.append(painted_problem(desk, window, editor, name, scratch))
            close(window)
        close(editor)

        multi = open_editor(1, "Multi-List Properties")
        desk.click(multi, 321, 167)  # Add Event
        chooser = desk.find_window("Add to Event List")
        problems.append(painted_problem(desk, chooser, multi, "add-to-event-list", scratch))
        close(chooser)
        close(multi)
    finally:
        if zelvaret.poll() is None:
            zelvaret.send_signal(signal.SIGTERM)
            try:
                zelvaret.wait(timeout=15)
            except subprocess.TimeoutExpired:
                zelvaret.kill()
        desktop.stop(processes)
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)
    return [problem for problem in problems if problem]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    problems = check(args.program)
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        sys.exit(1)
    print("the picker, the Window List and Add to Event List read as painted")


if __name__ == "__main__":
    main()
