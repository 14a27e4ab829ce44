#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string_view>

#include "core/Settings.h"
#include "ui/presenters/PasswordMessagePresenter.h"
#include "ui/windows/MessageBoxes.h"

class QGroupBox;
class QPushButton;
class QTextEdit;

namespace zelvaret {

// The Set Password Message dialog: the password window's warning
// and bad-password messages in two framed, centred text boxes, "OK" and
// "Cancel". The rules are the PasswordMessagePresenter's; OK takes both
// messages into the settings in memory.
class PasswordMessageDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;
    using Message = PasswordMessagePresenter::Message;

    PasswordMessageDialog(Settings& settings, HelpLine helpLine, MessageBoxes& boxes,
                          QWidget* parent = nullptr);

    QTextEdit* messageBox(Message message) const { return edits_[index(message)]; }
    QGroupBox* frame(Message message) const { return frames_[index(message)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The text of a box as the presenter takes it: paragraphs end in LF.
    static QString plainText(const QTextEdit& edit);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static int index(Message message) { return static_cast<int>(message); }
    void okClicked();
    void help(std::string_view text);

    Settings& settings_;
    PasswordMessagePresenter presenter_;
    HelpLine helpLine_;
    MessageBoxes& messageBoxes_;
    std::array<QGroupBox*, 2> frames_{};
    std::array<QTextEdit*, 2> edits_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
