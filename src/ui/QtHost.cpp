/*
 * Carries out the program's requests to the user with Qt windows: questions, the file picker,
 * alarm boxes, status and error text and the wait cursor. The main window is held in a QPointer
 * and tested at each use, so calls made before it is set or after it is destroyed still work.
 * Dialogs take it as parent only while it is visible. busy_ records whether this object has a wait
 * cursor in force, and pickFile() lifts that cursor while its dialog is open.
 */
#include "ui/QtHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/AppState.h"
#include "core/BoundedFileSystem.h"
#include "core/EventRecord.h"
#include "core/LocalFileSystem.h"
#include "platform/Platform.h"
#include "ui/presenters/PickerPresenter.h"
#include "ui/windows/MessageBoxTitle.h"
#include "ui/windows/PickerDialog.h"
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
    // Only Yes gives true; any other way out of the box counts as a no.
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
    // An empty text only clears the line, so nothing is printed for it.
    if (!text.empty() && !(window_ && window_->isVisible())) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(stderr, "zelvaret:%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

std::optional<PickedFile> QtHost::pickFile(const FilePickRequest& request) {
    constexpr std::chrono::milliseconds kReadBound{2000};
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    // While a directory is read the window repaints and the timers fire; the
    // user's clicks wait until the read is over.
    BoundedFileSystem files(std::make_shared<LocalFileSystem>(), kReadBound, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    PickerSound sound;
    // Without a platform both functions stay empty.
    if (platform_ != nullptr) {
        sound.play = [platform = platform_](const std::string& path) {
            (void)platform->playSound(path, SoundOptions{});
        };
        sound.stop = [platform = platform_] { platform->stopSound(); };
    }
    // Locals are destroyed in reverse order, so the dialog goes before the presenter it was given,
    // and the presenter before the file system it was given.
    PickerPresenter presenter(request, files, *this, std::move(sound));
    PickerDialog dialog(
        presenter,
        [this](std::string_view text) {
            if (window_) window_->showHelp(text);
        },
        boxes_, parent);
    // A command that shows the hourglass gives the user the normal pointer
    // while the picker is open.
    const bool wasBusy = busy_;
    if (wasBusy) setBusy(false);
    dialog.exec();
    // Restored only if it was set on entry; otherwise the picker would leave a wait cursor that no
    // caller had asked for.
    if (wasBusy) setBusy(true);
    return presenter.result();
}

void QtHost::showAlarm(int row) {
    if (!state_.table.validRow(row)) return;
    if (alarmShower_) {
        alarmShower_(row);
        return;
    }
    const RecordView record = state_.table.row(row);
    // The box is on the heap because show() returns at once; WA_DeleteOnClose frees it when the
    // user closes it. While it is visible it also counts in anyWindowLoaded(), so the window check
    // does not end the loop under it.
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
    // Override cursors form a stack, so each one set needs one restore. Dropping repeated values
    // keeps the two in step: setBusy(true) twice sets one cursor, and a single setBusy(false)
    // brings the normal pointer back.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace zelvaret
