#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>

namespace zelvaret {

namespace {

// The layout is kept in the original's twips; 15 twips are one pixel.
constexpr int px(int twips) {
    return twips / 15;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    return label;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmEvent"));
    setWindowTitle(QStringLiteral("Zelvaret"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFixedSize(px(6405), px(5925));

    makeLabel(client, "lblFileName", QStringLiteral(" File Name"),
              QRect(px(135), px(690), px(1000), px(255)));
    fileNameBox_ =
        makeLabel(client, "txtFileName", QString(), QRect(px(1155), px(690), px(1455), px(255)));
    fileNameBox_->setAutoFillBackground(true);
    fileNameBox_->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));

    statusLine_ =
        makeLabel(client, "Label3", QString(), QRect(px(135), px(4485), px(6075), px(225)));
    statusLine_->setAlignment(Qt::AlignCenter);

    helpBox_ = makeLabel(client, "Label2", QString(), QRect(px(75), px(4800), px(6180), px(1020)));
    helpBox_->setWordWrap(true);
    helpBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    helpBox_->setStyleSheet(QStringLiteral("background: #FFFFC0; border: 1px solid black;"));

    errorLine_ = makeLabel(client, "Label4", QString(), QRect(px(90), px(5400), px(6150), px(375)));
    errorLine_->setWordWrap(true);
    errorLine_->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    errorLine_->installEventFilter(this);
}

void MainWindow::setFileName(std::string_view name) {
    fileNameBox_->setText(QStringLiteral(" ") + fromUtf8(name));
}

void MainWindow::setStatusLine(std::string_view text) {
    statusLine_->setText(fromUtf8(text));
}

void MainWindow::showErrorLine(std::string_view text) {
    errorLine_->setText(text.empty() ? QString() : fromUtf8(text) + fromUtf8(kErrorLineSuffix));
}

void MainWindow::setHelpVisible(bool visible) {
    helpBox_->setVisible(visible);
    errorLine_->setVisible(visible);
}

QString MainWindow::fileNameText() const {
    return fileNameBox_->text();
}
QString MainWindow::statusLineText() const {
    return statusLine_->text();
}
QString MainWindow::errorLineText() const {
    return errorLine_->text();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    unloaded_ = true;
    emit windowUnloaded();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == errorLine_ && event->type() == QEvent::MouseButtonDblClick) {
        errorLine_->clear();
        if (errorLineCleared_) errorLineCleared_();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelvaret
