#include "ui/QtHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "core/AppState.h"
#include "core/EventRecord.h"
#include "ui/windows/MessageBoxTitle.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret {

QtHost::QtHost(AppState& state, MainWindow* window, std::function<void()> endProgramAction)
    : state_(state), window_(window), endProgramAction_(std::move(endProgramAction)) {}

bool QtHost::askYesNo(std::string_view title, std::string_view text, DefaultButton defaultButton) {
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    QMessageBox box(QMessageBox::Question, fromUtf8(title), fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultButton == DefaultButton::Yes ? QMessageBox::Yes : QMessageBox::No);
    fitMessageBoxToTitle(box);
    return box.exec() == QMessageBox::Yes;
}

Answer QtHost::askYesNoCancel(std::string_view title, std::string_view text) {
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    QMessageBox box(QMessageBox::Question, fromUtf8(title), fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    fitMessageBoxToTitle(box);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;  // Cancel, Escape or the box closed
    }
}

void QtHost::setStatusLine(std::string_view text) {
    if (window_) window_->setStatusLine(text);
}

void QtHost::showErrorLine(std::string_view text) {
    if (window_) window_->showErrorLine(text);
    if (!text.empty() && !(window_ && window_->isVisible())) {
        std::fprintf(stderr, "zelvaret:%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

std::optional<PickedFile> QtHost::pickFile(const FilePickRequest& request) {
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    const bool open = request.mode == FilePickRequest::Mode::OpenDataFile;
    const QString start = fromUtf8(request.startDir + request.startName);
    const QString filter = QStringLiteral("Event data files (*.dat *.DAT);;All files (*)");
    QFileDialog dialog(parent, open ? QStringLiteral("Open") : QStringLiteral("Save As"), start,
                       filter);
    // Qt's own dialog: the same on every desktop, and no portal round trip.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    const QFileInfo info(chosen);
    QString dir = info.absolutePath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    const QByteArray dirText = dir.toUtf8();
    const QByteArray nameText = info.fileName().toUtf8();
    return PickedFile{std::string(dirText.constData(), static_cast<std::size_t>(dirText.size())),
                      std::string(nameText.constData(), static_cast<std::size_t>(nameText.size()))};
}

void QtHost::showAlarm(int row) {
    if (!state_.table.validRow(row)) return;
    if (alarmShower_) {
        alarmShower_(row);
        return;
    }
    const EventRecord& record = state_.table.row(row);
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Zelvaret"),
                                fromUtf8(record[field::AlarmText]), QMessageBox::Close);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void QtHost::endProgram() {
    if (endProgramAction_) endProgramAction_();
}

void QtHost::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace zelvaret
