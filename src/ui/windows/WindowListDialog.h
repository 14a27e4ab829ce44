#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

#include "core/AppState.h"
#include "platform/Platform.h"
#include "ui/presenters/WindowListPresenter.h"

class QListWidget;
class QPushButton;

namespace zelvaret {

// The Window List: the titles of the application windows open now, for a
// record editor to take one of them. The rules (which windows, the
// preselection, what OK writes) are the WindowListPresenter's.
//
// Enter or OK or a double-click on an entry accepts; Cancel or Escape closes
// without writing. There is no close box. The right button on the list (or
// the context-menu key) shows the program file of the selected entry's window
// in the dialog's title bar, without changing the selection.
class WindowListDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;

    WindowListDialog(AppState& state, Platform& platform, WindowListTarget target,
                     HelpLine helpLine, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void fillList();
    void selectionChanged();
    void okClicked();
    void showProgramPath();
    bool filterListMouse(QEvent* event);
    void help(std::string_view text);

    WindowListPresenter presenter_;
    HelpLine helpLine_;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
