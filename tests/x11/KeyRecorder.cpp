// A small Xlib program for the backend's tests: it shows a window, writes
// every key it receives as text to a file, answers _NET_WM_PING, and reacts to
// a polite close request the way a test asks (close at once, ask an exit
// question in a transient dialog first, or refuse).
//
//   key_recorder --title T [--output FILE] [--no-ping] [--no-delete]
//                [--on-close close|ask|refuse] [--question TITLE]
//                [--exit-keys TEXT] [--dialog TITLE] [--windows N]
//                [--slow MILLISECONDS] [--no-pid] [--late-keymap MILLISECONDS]
//
// --late-keymap makes it read the keyboard map only when its first key
// arrives (it records "<keymap read>" then) and hear of map changes only
// MILLISECONDS after that: what every Xlib program does (it reads the map for
// its first key lookup, then asks for change notices), the gap widened.
//
// Once its windows are mapped it prints "ready <main> [<dialog>]" (window ids
// in hex) on standard output. Keys: text as typed; keys without text and
// keys with Control or Alt as "<Name>", "<C-x>", "<M-x>".
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the command line asks for; the initial values apply to options not given.
struct Options {
    std::string title = "Key Recorder";
    // Empty means that nothing is recorded.
    std::string output;
    bool ping = true;
    bool deleteProtocol = true;
    bool pid = true;
    // Only "ask" and "refuse" are tested for; any other value closes at once.
    std::string onClose = "close";
    std::string question = "Exit?";
    std::string exitKeys = "y";
    std::string dialog;
    int windows = 1;
    int slowMilliseconds = 0;
    // Zero or less leaves the late keymap mode off.
    int lateKeymapMilliseconds = 0;
};

// Unknown arguments are skipped without a message.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i forward so that the value is not read as an option in the next round. At the end
        // of the line it gives "", which atoi turns into 0.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--title")
            o.title = next();
        else if (a == "--output")
            o.output = next();
        else if (a == "--no-ping")
            o.ping = false;
        else if (a == "--no-delete")
            o.deleteProtocol = false;
        else if (a == "--no-pid")
            o.pid = false;
        else if (a == "--on-close")
            o.onClose = next();
        else if (a == "--question")
            o.question = next();
        else if (a == "--exit-keys")
            o.exitKeys = next();
        else if (a == "--dialog")
            o.dialog = next();
        else if (a == "--windows")
            o.windows = std::atoi(next().c_str());
        else if (a == "--slow")
            o.slowMilliseconds = std::atoi(next().c_str());
        else if (a == "--late-keymap")
            o.lateKeymapMilliseconds = std::atoi(next().c_str());
    }
    return o;
}

class Recorder {
  public:
    Recorder(Display* display, Options options) : d_(display), o_(std::move(options)) {
        root_ = DefaultRootWindow(d_);
        wmProtocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
        wmDelete_ = XInternAtom(d_, "WM_DELETE_WINDOW", False);
        netWmPing_ = XInternAtom(d_, "_NET_WM_PING", False);
        netWmPid_ = XInternAtom(d_, "_NET_WM_PID", False);
        if (!o_.output.empty()) {
            // Appends, so the records of several runs can gather in one file.
            out_ = open(o_.output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        }
        // May be null; key() then falls back to XLookupString.
        im_ = XOpenIM(d_, nullptr, nullptr, nullptr);
        keymapRead_ = o_.lateKeymapMilliseconds <= 0;
    }

    // Creates and maps the windows, announces them once, then handles events until message() asks
    // for the end. The other way out is std::exit in key().
    int run() {
        for (int i = 0; i < o_.windows; ++i) {
            // A single window keeps the exact title; with --windows 2, title T becomes "T 1" and
            // "T 2".
            std::string title = o_.windows == 1 ? o_.title : o_.title + " " + std::to_string(i + 1);
            mains_.push_back(makeWindow(title, None));
        }
        if (!o_.dialog.empty()) dialog_ = makeWindow(o_.dialog, mains_.front());
        for (Window w : mains_) XMapWindow(d_, w);
        if (dialog_) XMapWindow(d_, dialog_);
        // Counts the windows still to be mapped: --windows 2 with a dialog starts at 3, and the
        // third MapNotify prints the ready line. After that, announced stops the count, so mapping
        // the question window later prints nothing.
        std::size_t waiting = mains_.size() + (dialog_ ? 1 : 0);
        bool announced = false;
        for (;;) {
            XEvent e;
            XNextEvent(d_, &e);
            // Comes before filtering and lookup, so "<keymap read>" is recorded ahead of the first
            // key itself.
            if (e.type == KeyPress && !keymapRead_) readKeymapLate();
            // Events the input method takes for itself, such as a dead key waiting for its letter,
            // must not be handled again.
            if (XFilterEvent(&e, None)) continue;
            switch (e.type) {
                case MapNotify:
                    if (!announced && --waiting == 0) {
                        announced = true;
                        std::printf("ready 0x%lx", mains_.front());
                        if (dialog_) std::printf(" 0x%lx", dialog_);
                        std::printf("\n");
                        // Output to a pipe is buffered, so without the flush a waiting test would
                        // not see the line.
                        std::fflush(stdout);
                    }
                    // The X server refuses focus to a window that is not viewable, so the question
                    // gets it only once mapped.
                    if (e.xmap.window == question_) {
                        XSetInputFocus(d_, question_, RevertToParent, CurrentTime);
                    }
                    break;
                // The server sends this to every client, without any event mask.
                case MappingNotify:
                    keymapChanged(e.xmapping);
                    break;
                case KeyPress:
                    // Holds up the whole loop, so later keys, pings and close requests queue up
                    // meanwhile.
                    if (o_.slowMilliseconds > 0) usleep(o_.slowMilliseconds * 1000);
                    key(e.xkey);
                    break;
                case ClientMessage:
                    if (message(e.xclient)) return 0;
                    break;
                default:
                    break;
            }
        }
    }

  private:
    // Creates a window without mapping it, so its properties are in place before a window manager
    // sees it. With an owner it becomes a smaller, transient window.
    Window makeWindow(const std::string& title, Window owner) {
        int screen = DefaultScreen(d_);
        XSetWindowAttributes a{};
        a.background_pixel = WhitePixel(d_, screen);
        // StructureNotifyMask is what brings the MapNotify events that run() counts.
        a.event_mask = KeyPressMask | StructureNotifyMask | FocusChangeMask | ExposureMask;
        Window w = XCreateWindow(d_, root_, 20, 20, owner ? 200 : 300, owner ? 100 : 200, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWEventMask, &a);
        char* name = const_cast<char*>(title.c_str());
        XClassHint klass{const_cast<char*>("key_recorder"), const_cast<char*>("KeyRecorder")};
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        Xutf8SetWMProperties(d_, w, name, name, nullptr, 0, nullptr, &hints, &klass);
        if (o_.pid) {
            // Xlib expects format 32 property data as an array of long, even where long has 64
            // bits.
            long pid = getpid();
            XChangeProperty(d_, w, netWmPid_, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&pid), 1);
        }
        // Leaving a protocol out only stops announcing it; message() would still react if such a
        // message came.
        std::vector<Atom> protocols;
        if (o_.deleteProtocol) protocols.push_back(wmDelete_);
        if (o_.ping) protocols.push_back(netWmPing_);
        XSetWMProtocols(d_, w, protocols.data(), static_cast<int>(protocols.size()));
        if (owner) XSetTransientForHint(d_, w, owner);
        if (im_) {
            // Each window has its own input context, which icOf() finds again by window.
            XIC ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                               XNClientWindow, w, XNFocusWindow, w, nullptr);
            ics_.push_back({w, ic});
        }
        return w;
    }

    // With --late-keymap the recorder translates keys with a map of its own,
    // read at its first key and refreshed only by change notices sent after
    // the pause (earlier ones are never heard).
    void readKeymapLate() {
        keymapRead_ = true;
        lateKeymap_ = XkbGetMap(d_, XkbAllClientInfoMask, XkbUseCoreKbd);
        write("<keymap read>");
        usleep(o_.lateKeymapMilliseconds * 1000);
        // An event carries the serial of the last request the server had handled. If the next
        // request is number 120, notices sent during the pause carry at most 119 and are ignored;
        // XSync itself becomes 120, so later notices count.
        hearsChangesFrom_ = NextRequest(d_);
        XSync(d_, False);
    }

    void keymapChanged(XMappingEvent& e) {
        // Refreshes Xlib's own cached map, which the lookups without a late keymap rely on.
        XRefreshKeyboardMapping(&e);
        if (!lateKeymap_ || e.serial < hearsChangesFrom_) return;
        XkbFreeKeyboard(lateKeymap_, 0, True);
        lateKeymap_ = XkbGetMap(d_, XkbAllClientInfoMask, XkbUseCoreKbd);
    }

    // Stands in for the Xlib lookup functions when a late keymap is held; returns the length of
    // the text.
    int translateLate(XKeyEvent& e, char* text, int size, KeySym* keysym) {
        unsigned int consumed = 0;
        XkbTranslateKeyCode(lateKeymap_, static_cast<KeyCode>(e.keycode), e.state, &consumed,
                            keysym);
        if (*keysym == NoSymbol) return 0;
        // Modifiers already used to choose the keysym are taken out: Shift turned a into A and has
        // done its work, while Control stays and still affects the text.
        return XkbTranslateKeySym(d_, keysym, e.state & ~consumed, text, size, nullptr);
    }

    XIC icOf(Window w) {
        for (auto& [window, ic] : ics_) {
            if (window == w) return ic;
        }
        return nullptr;
    }

    // Translates a key press, records it, and ends the program when the exit keys have been typed
    // in the question window.
    void key(XKeyEvent& e) {
        char text[64] = {};
        KeySym keysym = NoSymbol;
        int length = 0;
        if (lateKeymap_) {
            length = translateLate(e, text, sizeof text - 1, &keysym);
        } else if (XIC ic = icOf(e.window)) {
            int status = 0;
            length = Xutf8LookupString(ic, &e, text, sizeof text - 1, &keysym, &status);
            // The status says which results are valid. XLookupChars means text without a keysym,
            // and a keysym alone leaves no usable text.
            if (status != XLookupChars && status != XLookupBoth) length = 0;
            if (status == XLookupChars) keysym = NoSymbol;
        } else {
            length = XLookupString(&e, text, sizeof text - 1, &keysym, nullptr);
        }
        // Otherwise typing a capital would also record the Shift key itself.
        if (keysym != NoSymbol && IsModifierKey(keysym)) return;
        std::string recorded;
        const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
        bool control = e.state & ControlMask;
        bool alt = e.state & Mod1Mask;
        // Return yields the control character 0x0d and Delete 0x7f, so both are recorded by name.
        // The cast keeps UTF-8 bytes such as 0xc3 from counting as negative.
        bool printable =
            length > 0 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7f;
        // Tested before the text, since Alt+x still yields "x". Both modifiers together give
        // "<C-M-x>"; Shift shows only in the keysym name.
        if ((control || alt) && name) {
            recorded = std::string("<") + (control ? "C-" : "") + (alt ? "M-" : "") + name + ">";
        } else if (printable) {
            recorded.assign(text, static_cast<std::size_t>(length));
        } else if (name) {
            recorded = std::string("<") + name + ">";
        }
        write(recorded);
        if (e.window == question_) {
            // Collects the recorded forms, so the exit keys may span several presses and include
            // names, as in "y<Return>".
            typedInQuestion_ += recorded;
            if (typedInQuestion_.find(o_.exitKeys) != std::string::npos) {
                write("<exit>");
                std::exit(0);
            }
        }
    }

    // True when the program is to end.
    bool message(XClientMessageEvent& m) {
        if (m.message_type != wmProtocols_) return false;
        Atom protocol = static_cast<Atom>(m.data.l[0]);
        // The reply is the same message with its window changed to the root, sent to the root; the
        // data still names the pinged window.
        if (protocol == netWmPing_) {
            XEvent reply{};
            reply.xclient = m;
            reply.xclient.window = root_;
            XSendEvent(d_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
            XFlush(d_);
            return false;
        }
        if (protocol != wmDelete_) return false;
        // Closing the question only dismisses it, whatever --on-close says. Resetting question_
        // lets the next close request ask again.
        if (m.window == question_) {
            XDestroyWindow(d_, question_);
            question_ = 0;
            return false;
        }
        if (o_.onClose == "refuse") {
            write("<close refused>");
            return false;
        }
        if (o_.onClose == "ask") {
            // Further close requests while the question is open do not create a second one.
            if (!question_) {
                question_ = makeWindow(o_.question, m.window);
                XMapWindow(d_, question_);
            }
            return false;
        }
        write("<closed>");
        return true;
    }

    void write(const std::string& text) {
        // out_ is -1 without --output and also when opening the file failed.
        if (out_ < 0 || text.empty()) return;
        // Unbuffered, so a test can read each key at once and std::exit loses nothing.
        ssize_t ignored = ::write(out_, text.data(), text.size());
        (void)ignored;
    }

    Display* d_;
    Options o_;
    Window root_ = 0;
    Atom wmProtocols_ = 0, wmDelete_ = 0, netWmPing_ = 0, netWmPid_ = 0;
    int out_ = -1;
    XIM im_ = nullptr;
    bool keymapRead_ = true;
    // Once set, it makes key() translate with this map instead of an input context.
    XkbDescPtr lateKeymap_ = nullptr;
    unsigned long hearsChangesFrom_ = 0;
    std::vector<std::pair<Window, XIC>> ics_;
    std::vector<Window> mains_;
    Window dialog_ = 0;
    Window question_ = 0;
    std::string typedInQuestion_;
};

}  // namespace

int main(int argc, char** argv) {
    // Xutf8LookupString needs a UTF-8 locale; no input method server.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "");
    // Locale and modifiers must be set before the Recorder is built, because XOpenIM chooses the
    // input method from them.
    XSetLocaleModifiers("@im=none");
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_recorder: cannot open the display\n");
        return 2;
    }
    return Recorder(display, parse(argc, argv)).run();
}
