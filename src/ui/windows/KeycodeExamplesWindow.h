#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zelvaret {

// Keycode Examples: worked examples of keystroke texts in a
// scrolling text box the user may select and copy from (nothing typed there
// is kept), and "OK" (also Escape) to close. Shown modally (exec()), centred,
// with a fixed frame and no task-bar entry; the text is built afresh at each
// opening.
class KeycodeExamplesWindow : public QDialog {
    Q_OBJECT
  public:
    explicit KeycodeExamplesWindow(QWidget* parent = nullptr);

    QPlainTextEdit* examplesBox() const { return examplesBox_; }
    QPushButton* okButton() const { return ok_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QPlainTextEdit* examplesBox_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zelvaret
