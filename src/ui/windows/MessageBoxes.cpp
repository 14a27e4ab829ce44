/*
 * Runs each question or notice as a modal QMessageBox that lives only for the call, and reduces
 * the answer to a question to a bool.
 */
#include "ui/windows/MessageBoxes.h"

#include <QMessageBox>

#include "ui/windows/MessageBoxTitle.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret {

bool QtMessageBoxes::askYesNo(QWidget* parent, std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::Question, fromUtf8(title), fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    // Needs the title already set, and must come before exec() shows the box.
    fitMessageBoxToTitle(box);
    // Escape counts as No here, so it gives false.
    return box.exec() == QMessageBox::Yes;
}

void QtMessageBoxes::notify(QWidget* parent, std::string_view title, std::string_view text,
                            Icon icon) {
    // Icon::None falls through to the last branch and shows no icon.
    const QMessageBox::Icon qtIcon = icon == Icon::Exclamation ? QMessageBox::Warning
                                     : icon == Icon::Question  ? QMessageBox::Question
                                     : icon == Icon::Critical  ? QMessageBox::Critical
                                                               : QMessageBox::NoIcon;
    QMessageBox box(qtIcon, fromUtf8(title), fromUtf8(text), QMessageBox::Ok, parent);
    fitMessageBoxToTitle(box);
    box.exec();
}

}  // namespace zelvaret
