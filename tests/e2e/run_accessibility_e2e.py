#!/usr/bin/python3
"""The main window through the accessibility bus, as a screen reader sees it.

Starts an Xvfb with openbox, a session bus and the accessibility bus
(at-spi2-core), then the real program with Qt's accessibility bridge on, and
reads the main window with pyatspi: every command button and toolbar image is
found by its name as a push button, the toolbar images offer a Press action,
and the list shows its column headers and its rows.

    run_accessibility_e2e.py --program build/release/src/app/zelvaret
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import eventdata  # noqa: E402

BUTTONS = ["Edit Event", "Run NOW", "EXIT", "Open", "Save As", "Copy", "Paste", "Clear", "Help"]
HEADERS = ["#", "Description", "When", "Type", "Enable"]


def start_session_bus(env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           env=env, stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not start")
    return bus, address


def write_home(home):
    with open(os.path.join(home, "zelvaret.ini"), "w", encoding="utf-8", newline="") as ini:
        ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\n"
                  "KeepLog=0\r\nCheckFreq=250\r\nWindowStyle=Normal\r\nEventSort=3\r\n" % home)
    eventdata.write(os.path.join(home, "Event.dat"), [
        eventdata.record("Nightly backup", "Event", 23, 30, 0, f1="/usr/bin/", f2="true"),
        eventdata.record("Coffee break", "Alarm", 10, 15, 0, day_code="8", f16="Coffee!"),
        eventdata.record("Weekly report", "Task", 16, 45, 0, day_code="5", f26="SendKey"),
    ])


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_application(pyatspi, name, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == name:
                return app
        time.sleep(0.5)
    return None


def check(pyatspi, app):
    failures = []
    frames = [c for c in app if c is not None and c.name == "Zelvaret"]
    if not frames:
        return ["no window named Zelvaret"]
    window = frames[0]
    nodes = list(descendants(window))
    buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for name in BUTTONS:
        if name not in buttons:
            failures.append("no push button named %r (found %s)" % (name, sorted(buttons)))
    tables = [n for n in nodes if n.getRole() == pyatspi.ROLE_TABLE]
    if not tables:
        failures.append("no table")
    else:
        table = tables[0].queryTable()
        headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
        if headers != HEADERS:
            failures.append("column headers %r" % headers)
        if table.nRows != 3:
            failures.append("%d rows" % table.nRows)
        else:
            cell = table.getAccessibleAt(1, 1)
            if cell is None or cell.name != "Coffee break":
                failures.append("row 1 reads %r" % (cell.name if cell else None))
    # The icon-only images can be pressed by a tool, as the buttons can.
    if "Copy" in buttons:
        action = buttons["Copy"].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            failures.append("the Copy image has no Press action: %r" % names)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    import pyatspi  # from python3-pyatspi, for the system's Python

    home = tempfile.mkdtemp(prefix="zelvaret-a11y-")
    write_home(home)
    display, processes = desktop.start_display("openbox")
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    bus, address = start_session_bus(env)
    processes.append(bus)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DISPLAY"] = display
    processes.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                      env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    time.sleep(1.0)
    program = subprocess.Popen([args.program],
                               env=dict(env, ZELVARET_HOME=home,
                                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                        QT_ACCESSIBILITY="1"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(program)
    try:
        app = find_application(pyatspi, "zelvaret")
        if app is None:
            names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
            print("FAIL: zelvaret is not on the accessibility bus (there: %r)" % names)
            return 1
        time.sleep(1.0)
        failures = check(pyatspi, app)
        for failure in failures:
            print("FAIL:", failure)
        if not failures:
            print("PASS: buttons, toolbar images and the list read through AT-SPI")
        return 1 if failures else 0
    finally:
        desktop.stop(processes)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
