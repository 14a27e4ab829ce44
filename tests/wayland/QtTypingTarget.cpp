// A Qt window with one line edit for the Wayland backend's tests:
//
//   zelvaret_qt_typing_target --title T --platform wayland|xcb [--refuse-close]
//                             --output FILE
//
// Runs on the compositor itself (wayland) or on its XWayland (xcb). Prints
// "ready" once the window is exposed; whenever the text changes, FILE holds
// the whole text (UTF-8). With --refuse-close it stays open when asked to
// close.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

class LineEdit : public QLineEdit {
  public:
    bool refuseClose = false;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose) event->ignore();
        else event->accept();
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--platform") == 0) qputenv("QT_QPA_PLATFORM", argv[i + 1]);
    QApplication app(argc, argv);
    QString title = "Typing Target";
    QString output;
    LineEdit edit;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--title" && i + 1 < args.size())
            title = args[++i];
        else if (args[i] == "--output" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "--refuse-close")
            edit.refuseClose = true;
    }
    edit.setWindowTitle(title);
    edit.resize(400, 40);
    QObject::connect(&edit, &QLineEdit::textChanged, [&](const QString& text) {
        QFile file(output);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
    });
    edit.show();
    QTimer exposed;
    QObject::connect(&exposed, &QTimer::timeout, [&] {
        if (!edit.windowHandle() || !edit.windowHandle()->isExposed()) return;
        exposed.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    exposed.start(10);
    return app.exec();
}
