#pragma once

#include <QDialog>

class QPushButton;

namespace zelvaret {

class KeystrokeReferencePicture;

// The Keystroke Formatting Reference: a picture of the key codes of
// the keystroke text, with "Examples" (Keycode Examples, modal over it) and
// "OK" (also Escape) to close it. Shown modally (exec()), centred, with a
// fixed frame and no task-bar entry.
class KeystrokeReferenceWindow : public QDialog {
    Q_OBJECT
  public:
    explicit KeystrokeReferenceWindow(QWidget* parent = nullptr);

    KeystrokeReferencePicture* picture() const { return picture_; }
    QPushButton* examplesButton() const { return examples_; }
    QPushButton* okButton() const { return ok_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void openExamples();

    KeystrokeReferencePicture* picture_ = nullptr;
    QPushButton* examples_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zelvaret
