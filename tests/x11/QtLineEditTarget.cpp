// A Qt window with one line edit, for typing tests against a real toolkit:
//
//   zelvaret_qt_line_edit --title T --output FILE
//
// Prints "ready <window id>" once the window is exposed; whenever the text
// changes, FILE holds the whole text (UTF-8).
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>

int main(int argc, char** argv) {
    // The tests run it on Xvfb, whatever platform the environment names.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QString title = "Line Edit";
    QString output;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--title")
            title = args[++i];
        else if (args[i] == "--output")
            output = args[++i];
    }
    QLineEdit edit;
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
        std::printf("ready 0x%llx\n", static_cast<unsigned long long>(edit.winId()));
        std::fflush(stdout);
    });
    exposed.start(10);
    return app.exec();
}
