#pragma once

#include <string>

class QWidget;

namespace zelvaret {

// The kinds of window frame Zelvaret's windows have, each with its title-bar
// buttons and whether the user can resize it.
enum class WindowFrame {
    MainWindow,                // fixed size; minimise only (its Close is refused)
    Dialog,                    // fixed size; Close only
    DialogWithoutControlMenu,  // fixed size; no button at all
    ResizableDialog,           // resizable; Close only
    ResizableWindow,           // resizable; minimise, maximise and Close
};

struct TitleButtons {
    bool minimise = false;
    bool maximise = false;
    bool close = false;
    bool operator==(const TitleButtons&) const = default;
};
TitleButtons titleButtonsOf(WindowFrame frame);

// Gives a top-level window its frame: the Qt window flags (kept: Qt::Tool and
// the stays-on-top hint), and on X11, each time the window is about to be
// mapped, the Motif hints (_MOTIF_WM_HINTS, functions and decorations of
// exactly these buttons) and the window type (_NET_WM_WINDOW_TYPE). Openbox
// ignores the Motif bits of single buttons and keeps minimise, maximise and
// Close on every normal or dialog window; there a window without minimise is
// typed as a toolbar window, the one type it gives its title and Close
// alone. No window manager can be kept from showing a Close: a window whose
// frame has none refuses or handles that press itself.
void setWindowFrame(QWidget& window, WindowFrame frame);

// What the window manager of the window's display calls itself
// (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME); empty without one or off X11.
std::string windowManagerName(const QWidget& window);

}  // namespace zelvaret
