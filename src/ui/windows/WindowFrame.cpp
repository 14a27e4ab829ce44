
/*
 * Turns a WindowFrame into what Qt and an X11 window manager need to draw it. titleButtonsOf is
 * the one source of the buttons, for the Qt flags and the Motif hints alike. setWindowFrame sets
 * the flags at once and leaves a FrameAnnouncer on the window, which writes the X11 properties at
 * each show event. Built without XCB, announceFrame does nothing and the Qt flags alone ask for
 * the frame.
 */
#include <QEvent>
#include <QWidget>

#include "ui/windows/TaskBarEntry.h"

#if ZELVARET_UI_WITH_XCB
#include "ui/windows/WindowFrame.h"
#include "ui/windows/XcbProperties.h"
#endif

namespace zelvaret {

TitleButtons titleButtonsOf(WindowFrame frame) {
    switch (frame) {
        case WindowFrame::MainWindow:
            return {.minimise = true};
        case WindowFrame::Dialog:
        case WindowFrame::ResizableDialog:
            return {.close = true};
        case WindowFrame::DialogWithoutControlMenu:
            return {};
        case WindowFrame::ResizableWindow:
            return {.minimise = true, .maximise = true, .close = true};
    }
    // Reached only by a value outside the enumeration; it gets no buttons.
    return {};
}

namespace {

// Only the Motif hints use this. The Qt flags say nothing of resizing, so a fixed-size window also
// sets its fixed size itself, as WindowListDialog does.
bool resizable(WindowFrame frame) {
    return frame == WindowFrame::ResizableDialog || frame == WindowFrame::ResizableWindow;
}

Qt::WindowFlags qtFlagsOf(WindowFrame frame) {
    const TitleButtons buttons = titleButtonsOf(frame);
    Qt::WindowFlags flags = frame == WindowFrame::MainWindow ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint turns off Qt's default title-bar hints, so the window asks just for
    // those added here: DialogWithoutControlMenu ends up with a title and nothing more.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons.close || buttons.minimise) flags |= Qt::WindowSystemMenuHint;
    if (buttons.minimise) flags |= Qt::WindowMinimizeButtonHint;
    if (buttons.maximise) flags |= Qt::WindowMaximizeButtonHint;
    if (buttons.close) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

#if ZELVARET_UI_WITH_XCB

// The Motif window manager hints, as Motif's MwmUtil.h numbers them.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
// In Motif bit 0 of the functions and of the decorations means "all", and the other bits then take
// away. No constant here stands for it, so each bit set below grants one thing.
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimise = 1u << 3;
constexpr std::uint32_t kFunctionMaximise = 1u << 4;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorResizeHandle = 1u << 2;
constexpr std::uint32_t kDecorTitle = 1u << 3;
constexpr std::uint32_t kDecorMenu = 1u << 4;
constexpr std::uint32_t kDecorMinimise = 1u << 5;
constexpr std::uint32_t kDecorMaximise = 1u << 6;

// A Dialog gives functions 4 + 32 = 36 (move, close) and decorations 2 + 8 + 16 = 26 (border,
// title, menu). Close has no decoration bit of its own, so it shows only among the functions and
// through the menu.
std::vector<std::uint32_t> motifHintsOf(WindowFrame frame) {
    const TitleButtons buttons = titleButtonsOf(frame);
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = kDecorBorder | kDecorTitle;
    if (resizable(frame)) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandle;
    }
    if (buttons.close || buttons.minimise) decorations |= kDecorMenu;
    if (buttons.minimise) {
        functions |= kFunctionMinimise;
        decorations |= kDecorMinimise;
    }
    if (buttons.maximise) {
        functions |= kFunctionMaximise;
        decorations |= kDecorMaximise;
    }
    if (buttons.close) functions |= kFunctionClose;
    // The first word says which fields count. It names functions and decorations only, so the two
    // closing zeros just fill the property to its five values.
    return {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
}

const char* windowTypeOf(WindowFrame frame, bool openbox) {
    if (frame == WindowFrame::MainWindow) return "_NET_WM_WINDOW_TYPE_NORMAL";
    if (openbox && !titleButtonsOf(frame).minimise) return "_NET_WM_WINDOW_TYPE_TOOLBAR";
    return "_NET_WM_WINDOW_TYPE_DIALOG";
}

// Takes two lookups: the root window's property names a helper window, and that window carries the
// name. When the first finds nothing, as with no window manager running or a root of
// XCB_WINDOW_NONE, the name is empty.
std::string windowManagerNameOn(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = xcb::internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> checkWindow =
        xcb::cardinals(connection, root, check, XCB_ATOM_WINDOW);
    if (checkWindow.empty()) return {};
    return xcb::utf8Property(connection, checkWindow.front(),
                             xcb::internAtom(connection, "_NET_WM_NAME"));
}

// Asks the server for the window's geometry, whose reply also names the root of its screen. This
// waits for a round trip, and the reply is the caller's to free.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(connection, window);
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_WINDOW_NONE;
    const xcb_window_t root = reply->root;
    std::free(reply);
    return root;
}

// Writes the frame's hints on the window, which is not mapped yet: Qt has
// written its own from the window flags when it made the native window.
void announceFrame(QWidget& window, WindowFrame frame) {
    xcb_connection_t* connection = xcb::qtConnection();
    // Without an X connection, as under Wayland, there are no properties to write.
    if (connection == nullptr) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Asked anew at each show, so a window manager started since the last one is taken into
    // account.
    const bool openbox = windowManagerNameOn(connection, rootOf(connection, id)) == "Openbox";
    const xcb_atom_t motif = xcb::internAtom(connection, "_MOTIF_WM_HINTS");
    // The Motif hints use one atom both as the property's name and as its type.
    xcb::replaceProperty(connection, id, motif, motif, motifHintsOf(frame));
    const xcb_atom_t type = xcb::internAtom(connection, windowTypeOf(frame, openbox));
    xcb::replaceProperty(connection, id, xcb::internAtom(connection, "_NET_WM_WINDOW_TYPE"),
                         XCB_ATOM_ATOM, {type});
    // xcb keeps requests in a buffer; the flush sends these out now.
    xcb_flush(connection);
}

#else

void announceFrame(QWidget&, WindowFrame) {}

#endif

// Rewrites the hints each time the window is about to be mapped: a show
// event comes before the window is mapped, and Qt writes its own hints again
// whenever the window flags change.
class FrameAnnouncer : public QObject {
  public:
    // The window is the parent, so the announcer is deleted with it. The object name is what
    // setWindowFrame later finds it by.
    FrameAnnouncer(QWidget& window, WindowFrame frame) : QObject(&window), frame_(frame) {
        setObjectName(QStringLiteral("windowFrame"));
    }
    // Takes effect at the next show event, when the frame is read.
    void setFrame(WindowFrame frame) { frame_ = frame; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            // A widget placed inside another has no frame of its own to announce.
            if (window->isWindow()) {
                announceFrame(*window, frame_);
                // The window type no longer says "utility": a tool window
                // keeps off the task bar by its state instead.
                if (window->windowType() == Qt::Tool) keepOffTaskBar(*window);
            }
        }
        // The event is only observed; the window must still get it.
        return false;
    }

  private:
    WindowFrame frame_;
};

}  // namespace

void setWindowFrame(QWidget& window, WindowFrame frame) {
    // The flags are built afresh, so what the window had before is lost unless it is carried over
    // below.
    Qt::WindowFlags flags = qtFlagsOf(frame);
    // A tool window (kept off the task bar) stays one.
    if (window.windowType() == Qt::Tool) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    flags |= window.windowFlags() & Qt::WindowStaysOnTopHint;
    // Changing the flags hides a window that is showing. The caller has to show it again, and that
    // show event writes the X11 hints.
    window.setWindowFlags(flags);
    // FrameAnnouncer declares no Q_OBJECT, so this search goes by the name and not by the class:
    // no other direct child of the window may be called "windowFrame".
    auto* announcer = window.findChild<FrameAnnouncer*>(QStringLiteral("windowFrame"),
                                                        Qt::FindDirectChildrenOnly);
    // One announcer per window: a second call changes its frame, where a second filter would write
    // the hints twice, with the old frame among them.
    if (announcer == nullptr) {
        announcer = new FrameAnnouncer(window, frame);
        window.installEventFilter(announcer);
    } else {
        announcer->setFrame(frame);
    }
}

std::string windowManagerName(const QWidget& window) {
#if ZELVARET_UI_WITH_XCB
    // winId() below creates the native window if there is none yet, so merely asking for the name
    // can do that.
    xcb_connection_t* connection = xcb::qtConnection();
    if (connection == nullptr) return {};
    return windowManagerNameOn(connection,
                               rootOf(connection, static_cast<xcb_window_t>(window.winId())));
#else
    (void)window;
    return {};
#endif
}

}  // namespace zelvaret
