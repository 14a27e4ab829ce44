#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string_view>

#include "core/PasswordSettings.h"
#include "ui/presenters/SetPasswordPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvaret {

// The Set Password dialog: three password boxes (old, new,
// retyped) showing "-" for every character, "Ok" and "Cancel". The rules are
// the SetPasswordPresenter's; OK stores the new password in the password
// settings in memory, where the password window finds it at once.
class SetPasswordDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;

    SetPasswordDialog(PasswordSettings& settings, HelpLine helpLine, MessageBoxes& boxes,
                      QWidget* parent = nullptr);
    ~SetPasswordDialog() override;

    QLineEdit* oldBox() const { return boxes_[0]; }
    QLineEdit* newBox() const { return boxes_[1]; }
    QLineEdit* retypeBox() const { return boxes_[2]; }
    QLabel* caption(SetPasswordPresenter::Box box) const { return captions_[index(box)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

  private:
    static int index(SetPasswordPresenter::Box box) { return static_cast<int>(box); }
    QLineEdit* box(SetPasswordPresenter::Box which) const { return boxes_[index(which)]; }
    void fitToTexts();
    void showPresenter();
    void oldBoxLeft();
    void okClicked();
    void showNotice(const DialogNotice& notice);
    void clearBoxes();
    void help(std::string_view text);

    SetPasswordPresenter presenter_;
    HelpLine helpLine_;
    MessageBoxes& messageBoxes_;
    std::array<QLabel*, 3> captions_{};
    std::array<QLineEdit*, 3> boxes_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool activatedOnce_ = false;
    bool noticeShowing_ = false;
    bool closing_ = false;
};

}  // namespace zelvaret
