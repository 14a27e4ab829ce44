#pragma once

#include <QDialog>
#include <map>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/AlarmPropertiesPresenter.h"
#include "ui/presenters/EditorWindows.h"
#include "ui/windows/MessageBoxes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zelvaret {

// The Alarm Properties dialog: the message, style and wave file of
// an Alarm. Modal; opened for the selected record when its type is "Alarm".
// The rules are the AlarmPropertiesPresenter's: the widget shows what it
// says and forwards every edit (typed, pasted or set through the
// accessibility interface). OK is not the default button, so Enter in the
// message starts a new line.
class AlarmPropertiesDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog shows no message boxes of its own; the parameter keeps the
    // record editors' constructors alike.
    AlarmPropertiesDialog(AppState& state, Host& host, EditorWindows& windows, MessageBoxes& boxes,
                          QWidget* parent = nullptr);

    const AlarmPropertiesPresenter& presenter() const { return presenter_; }

    QLineEdit* descriptionBox() const { return descriptionBox_; }
    QPlainTextEdit* messageBox() const { return messageBox_; }
    QComboBox* styleList() const { return styleList_; }
    QCheckBox* playWaveBox() const { return playWaveBox_; }
    QLabel* waveFileLabel() const { return waveFileLabel_; }
    QPushButton* setWaveButton() const { return setWave_; }
    QPushButton* clearWaveButton() const { return clearWave_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* descriptionCaption() const { return descriptionCaption_; }
    QLabel* messageCaption() const { return messageCaption_; }
    QLabel* styleCaption() const { return styleCaption_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildDescription();
    void buildMessage();
    void buildStyle();
    void buildButtons();
    void setTabOrder();
    void track(QWidget* widget, AlarmControl control);
    void showValues();
    void showMarks();
    void setWaveFile();
    void clearWaveFile();
    void okClicked();
    void placeOnScreen();

    AlarmPropertiesPresenter presenter_;
    std::map<QObject*, AlarmControl> controls_;
    bool refreshing_ = false;

    QLabel* descriptionCaption_ = nullptr;
    QLineEdit* descriptionBox_ = nullptr;
    QLabel* messageCaption_ = nullptr;
    QPlainTextEdit* messageBox_ = nullptr;
    QLabel* styleCaption_ = nullptr;
    QComboBox* styleList_ = nullptr;
    QCheckBox* playWaveBox_ = nullptr;
    QLabel* waveFileLabel_ = nullptr;
    QPushButton* setWave_ = nullptr;
    QPushButton* clearWave_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
