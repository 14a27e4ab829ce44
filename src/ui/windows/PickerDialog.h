#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

#include "ui/presenters/PickerPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zelvaret {

// The file and directory picker: the directory list on the
// left, the file list on the right, the drive list and the name box below
// them, then OK and Cancel. The rules are the PickerPresenter's (the caller
// makes it and reads its result after exec()); this window shows its lists
// and reports what the user does. It has no close box; Escape is Cancel and
// OK is not a default button.
class PickerDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;

    PickerDialog(PickerPresenter& presenter, HelpLine helpLine, MessageBoxes& boxes,
                 QWidget* parent = nullptr);

    QListWidget* directoryList() const { return directoryList_; }
    QListWidget* fileList() const { return fileList_; }
    QComboBox* driveList() const { return driveList_; }
    QLineEdit* nameBox() const { return nameBox_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QLabel* addCaption(const char* text, QWidget* buddy, int left, int top);
    void fitToTexts();
    void showLists();
    void showDrive();
    void showName();
    void openDirectoryRow(int row);
    void driveChosen(int index);
    void fileClicked(int row);
    void okClicked();
    void showNotice(const std::optional<PickerNotice>& notice);
    void help(std::string_view text);

    PickerPresenter& presenter_;
    HelpLine helpLine_;
    MessageBoxes& boxes_;
    QLabel* captions_[4] = {};
    QListWidget* directoryList_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QComboBox* driveList_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace zelvaret
