"""A desktop for driving the real program: an Xvfb of its own (with openbox if
asked), the program in a temporary ZELVARET_HOME, and xdotool to find its
windows, type and click as a user would.
"""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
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


UNPRIVILEGED_UID = 65534  # nobody
UNPRIVILEGED_GID = 65534  # nogroup


def as_unprivileged():
    """A preexec_fn that drops root for nobody (all groups, then the ids), so
    that sway, which refuses root, and the programs of its session run as an
    ordinary user; nothing as an ordinary user already."""
    if os.geteuid() != 0:
        return None

    def drop():
        os.setgroups([])
        os.setresgid(UNPRIVILEGED_GID, UNPRIVILEGED_GID, UNPRIVILEGED_GID)
        os.setresuid(UNPRIVILEGED_UID, UNPRIVILEGED_UID, UNPRIVILEGED_UID)

    return drop


def hand_over(path):
    """Makes path (and everything below it) the unprivileged user's when
    running as root."""
    if os.geteuid() != 0:
        return
    for top, dirs, files in os.walk(path):
        for name in [top] + [os.path.join(top, entry) for entry in dirs + files]:
            os.lchown(name, UNPRIVILEGED_UID, UNPRIVILEGED_GID)


def start_sway(runtime_dir, timeout=20.0):
    """Starts a headless sway with XWayland in runtime_dir (its
    XDG_RUNTIME_DIR, made the unprivileged user's when running as root);
    returns the environment of its session and the processes to end."""
    os.chmod(runtime_dir, 0o700)
    config = os.path.join(runtime_dir, "config")
    x_display_file = os.path.join(runtime_dir, "x-display")
    with open(config, "w", encoding="utf-8") as out:
        out.write("xwayland enable\n")
        out.write("exec sh -c 'echo \"$DISPLAY\" > %s.part && mv %s.part %s'\n"
                  % (x_display_file, x_display_file, x_display_file))
    hand_over(runtime_dir)
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime_dir, HOME=runtime_dir, WLR_BACKENDS="headless",
               WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
    log = open(os.path.join(runtime_dir, "sway.log"), "wb")
    sway = subprocess.Popen(["sway", "-c", config], env=env, stdout=log, stderr=subprocess.STDOUT,
                            preexec_fn=as_unprivileged())
    log.close()
    deadline = time.time() + timeout
    while time.time() < deadline and sway.poll() is None:
        entries = os.listdir(runtime_dir)
        sockets = [e for e in entries if e.startswith("wayland-") and not e.endswith(".lock")]
        ipc = [e for e in entries if e.startswith("sway-ipc.")]
        if sockets and ipc and "x-display" in entries:
            with open(x_display_file, encoding="utf-8") as display:
                env.update(WAYLAND_DISPLAY=os.path.join(runtime_dir, sockets[0]),
                           SWAYSOCK=os.path.join(runtime_dir, ipc[0]),
                           DISPLAY=display.read().strip())
            return env, [sway]
        time.sleep(0.05)
    stop([sway])
    with open(os.path.join(runtime_dir, "sway.log"), encoding="utf-8", errors="replace") as log:
        raise RuntimeError("sway did not start:\n" + log.read())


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
        """A PNG of the window as it is on the screen, with its frame."""
        frame = self.frame_of(window)
        x, y = self.position(frame)
        width, height = self.size(frame)
        width, height, rgb = self.screen_pixels(x, y, width, height)
        ppm = b"P6\n%d %d\n255\n" % (width, height) + rgb
        subprocess.run(["/usr/bin/convert", "ppm:-", path], input=ppm, check=True)

    def size(self, window):
        out = subprocess.run(["xwininfo", "-id", window], env=self.env, capture_output=True,
                             text=True).stdout
        values = {}
        for line in out.splitlines():
            name, _, value = line.strip().partition(":")
            if name in ("Width", "Height"):
                values[name] = int(value)
        return values["Width"], values["Height"]

    def screen_pixels(self, x, y, width, height):
        """What the screen shows in a rectangle: width, height and its RGB bytes,
        row by row.

        One GetImage of the root window, the screen's own pixels. xwd is no
        help here: it sees that Qt's windows use a colormap of their own
        (openbox's frames use the default one) and then reads every area
        through the lowest window of its visual and colormap, so a dialog
        that lies within another window of the program reads as that
        window's covered, black part.
        """
        return read_root_area(self.display, x, y, width, height)


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the colour masks.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    for name in ("XDisplayWidth", "XDisplayHeight"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
    return xlib


def _shift(mask):
    return (mask & -mask).bit_length() - 1


def read_root_area(display, x, y, width, height):
    """The root window's pixels in a rectangle, clipped to the screen, as
    (width, height, RGB bytes)."""
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display %s" % display)
    try:
        # A rectangle beyond the screen would be a protocol error.
        left, top = max(x, 0), max(y, 0)
        width = min(x + width, xlib.XDisplayWidth(connection, 0)) - left
        height = min(y + height, xlib.XDisplayHeight(connection, 0)) - top
        if width <= 0 or height <= 0:
            raise RuntimeError("the area %dx%d+%d+%d is off the screen" % (width, height, x, y))
        image = xlib.XGetImage(connection, xlib.XDefaultRootWindow(connection), left, top,
                               width, height, all_planes, z_pixmap)
        if not image:
            raise RuntimeError("GetImage of %dx%d+%d+%d failed" % (width, height, left, top))
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.byte_order != 0:
                raise RuntimeError("unexpected screen format: %d bits per pixel, byte order %d"
                                   % (im.bits_per_pixel, im.byte_order))
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            shifts = [_shift(m) // 8 for m in (im.red_mask, im.green_mask, im.blue_mask)]
            rgb = bytearray(im.width * im.height * 3)
            for row in range(im.height):
                line = raw[row * im.bytes_per_line:row * im.bytes_per_line + im.width * 4]
                out = row * im.width * 3
                for channel, byte in enumerate(shifts):
                    rgb[out + channel:out + im.width * 3:3] = line[byte::4]
            return im.width, im.height, bytes(rgb)
        finally:
            xlib.XDestroyImage(image)
    finally:
        xlib.XCloseDisplay(connection)
