#pragma once

#include <QDialog>
#include <QPalette>
#include <functional>

#include "engine/AlarmController.h"
#include "engine/EngineContext.h"
#include "platform/Timers.h"
#include "ui/windows/WindowTimer.h"

class QFrame;
class QLabel;
class QPushButton;

namespace zelvaret {

// The alarm window: the record's description as its caption, its
// alarm text in a framed label, and "Close". Not modal. What it shows, when it
// flashes, stays on top, plays its wave and closes by itself is decided by the
// AlarmController; the window forwards its 1-second and 1-minute timers and
// its button to it and paints what it is told.
class AlarmWindow : public QDialog, public AlarmSurface {
    Q_OBJECT
  public:
    // The window as the desktop knows it; by default the native window id.
    using DesktopId = std::function<WindowId()>;

    AlarmWindow(const EngineContext& context, Timers& timers, QWidget* parent = nullptr,
                DesktopId desktopId = {});
    ~AlarmWindow() override;

    // Shows the alarm of AppState::alarmRow. When the window is already open it
    // is only brought forward: from its next tick on it shows, flashes and
    // plays what the new row says, while caption, size and auto-close count
    // stay those of the first alarm.
    void showAlarm();
    bool isOpen() const { return open_; }

    const AlarmController& controller() const { return controller_; }
    QString text() const;
    QColor textColour() const;

    // AlarmSurface
    void setCaption(std::string_view caption) override;
    void setText(std::string_view text) override;
    void setTextColour(Rgb colour) override;
    void setHeights(int labelHeight, int windowHeight, int buttonTop) override;
    void centreOnScreen() override;
    WindowId window() override;
    void close() override;
    void stopTimers() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void closed();
    void applyHeights();

    AlarmController controller_;
    DesktopId desktopId_;
    WindowTimer secondTimer_;
    WindowTimer minuteTimer_;
    QFrame* labelFrame_ = nullptr;
    QLabel* label_ = nullptr;
    QPalette startPalette_;
    // The heights the controller set (twips): label, window, button top.
    struct Heights {
        int label = 0;
        int window = 0;
        int buttonTop = 0;
    };
    Heights heights_;  // the text label's colours before any alarm
    QPushButton* closeButton_ = nullptr;
    bool open_ = false;
};

}  // namespace zelvaret
