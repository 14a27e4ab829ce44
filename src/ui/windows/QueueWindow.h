#pragma once

#include <QDialog>
#include <array>

#include "core/Host.h"
#include "engine/QueueWindowPresenter.h"
#include "engine/TerminationQueue.h"
#include "platform/Timers.h"
#include "ui/windows/WindowTimer.h"

class QListWidget;
class QPushButton;

namespace zelvaret {

// The Event Termination Que window: the programs waiting to be ended,
// refreshed every 750 ms, with "Clear" and "End Now" for the selected one. The
// rules (line forms, selection, the questions) are the QueueWindowPresenter's;
// the window measures its lines in the list's font and at the list's width.
class QueueWindow : public QDialog {
    Q_OBJECT
  public:
    // parent is the main window: the dialog's owner, whose icon it takes.
    QueueWindow(TerminationQueue& queue, Host& host, Timers& timers, QWidget* parent = nullptr);

    // The lines the list shows now.
    QStringList lines() const;
    QListWidget* list() const { return list_; }
    QPushButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    // Indexes of the buttons below the list: Close, Clear, End Now.
    static constexpr int kClose = 0;
    static constexpr int kClear = 1;
    static constexpr int kEndNow = 2;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showLines();
    int selectedRow() const;
    void refresh();
    void applyLayout();

    QueueWindowPresenter presenter_;
    WindowTimer refreshTimer_;
    QListWidget* list_ = nullptr;
    std::array<QPushButton*, 3> buttons_{};
};

}  // namespace zelvaret
