"""A desktop for driving the real program: an Xvfb of its own (with openbox if
asked), the program in a temporary ZELVARET_HOME, and xdotool to find its
windows, type and click as a user would.
"""
import os
import shutil
import subprocess
import tempfile
import time


def start_display(wm, size="1024x768x24"):
    """Starts Xvfb (and openbox with wm="openbox"); returns the display name
    and the processes to end afterwards."""
    # Xvfb picks a free display number itself and tells it through a pipe.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        pass_fds=(write_end,),
    )
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    display = ":" + number
    processes = [server]
    if wm == "openbox":
        env = dict(os.environ, DISPLAY=display)
        processes.append(
            subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        )
        time.sleep(1.0)
    return display, processes


def stop(processes):
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Desktop:
    """xdotool on one display."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("QT_QPA_PLATFORM", None)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return result.stdout.strip()

    def find_window(self, title, timeout=10.0, other_than=()):
        """The id of a visible window whose title is exactly title (and that
        is none of other_than)."""
        deadline = time.time() + timeout
        pattern = "^" + "".join("\\" + c if not c.isalnum() and c != " " else c
                                for c in title) + "$"
        while time.time() < deadline:
            found = [window for window in
                     self.xdotool("search", "--onlyvisible", "--name", pattern).split()
                     if window not in other_than]
            if found:
                return found[-1]
            time.sleep(0.1)
        raise RuntimeError("no window titled %r appeared" % title)

    def wait_gone(self, window, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            visible = self.xdotool("search", "--onlyvisible", "--name", ".")
            if window not in visible.split():
                return
            time.sleep(0.1)
        raise RuntimeError("window %s did not close" % window)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("windowfocus", "--sync", window)
        time.sleep(0.2)

    def keys(self, window, *keys):
        """Key chords, xdotool's names ("ctrl+p", "Tab", "Return"), pressed on
        the keyboard (XTEST) while the window has the focus."""
        self.focus(window)
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.2)

    def type(self, window, text):
        self.focus(window)
        self.xdotool("type", "--delay", "30", text)
        time.sleep(0.2)

    def focus(self, window):
        """Gives the window the focus unless it has it already."""
        if self.xdotool("getwindowfocus") != window:
            self.xdotool("windowactivate", "--sync", window)
            self.xdotool("windowfocus", "--sync", window)
            time.sleep(0.2)

    def geometry(self, window):
        """The window's client area: x, y, width, height on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, window, x, y, button=1, double=False):
        """Clicks at (x, y) pixels of the window's client area."""
        self.xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "--repeat", "2" if double else "1", "--delay", "80", str(button))
        time.sleep(0.3)

    def frame_of(self, window):
        """The window manager's frame around a client window (the client
        itself without a window manager): its ancestor just below the root."""
        current = window
        while True:
            tree = subprocess.run(["xwininfo", "-tree", "-id", current], env=self.env,
                                  capture_output=True, text=True).stdout
            parent = root = None
            for line in tree.splitlines():
                line = line.strip()
                if line.startswith("Root window id:"):
                    root = line.split()[3]
                elif line.startswith("Parent window id:"):
                    parent = line.split()[3]
            if parent is None or parent == root:
                return current
            current = parent

    def position(self, window):
        out = subprocess.run(["xwininfo", "-id", window], env=self.env, capture_output=True,
                             text=True).stdout
        values = {}
        for line in out.splitlines():
            if "Absolute upper-left" in line:
                name, value = line.split(":")
                values[name.strip()[-1]] = int(value)
        return values["X"], values["Y"]

    def capture(self, window, path):
        """A PNG of the window as it is on the screen, with its frame. The
        client is read on its own and laid into the frame's picture: a window
        of another depth than its frame (Qt's windows may be 32-bit) reads
        black through the frame."""
        convert = "/usr/bin/convert"
        frame = self.frame_of(window)

        def grab(target):
            return subprocess.run(["xwd", "-silent", "-id", target], env=self.env,
                                  capture_output=True, check=True).stdout

        if frame == window:
            subprocess.run([convert, "xwd:-", path], input=grab(window), check=True)
            return
        fx, fy = self.position(frame)
        cx, cy = self.position(window)
        with tempfile.TemporaryDirectory() as scratch:
            frame_png = os.path.join(scratch, "frame.png")
            client_png = os.path.join(scratch, "client.png")
            subprocess.run([convert, "xwd:-", frame_png], input=grab(frame), check=True)
            subprocess.run([convert, "xwd:-", client_png], input=grab(window), check=True)
            subprocess.run([convert, frame_png, client_png, "-geometry",
                            "+%d+%d" % (cx - fx, cy - fy), "-composite", path], check=True)
