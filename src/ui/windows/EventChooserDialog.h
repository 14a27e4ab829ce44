#pragma once

#include <QDialog>

#include "core/AppState.h"
#include "ui/presenters/EventChooserPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zelvaret {

// The "Add to Event List" window of the Multi editor: every record
// of the table, to pick the one to add. "Add" (or a double click) closes it
// with the chosen row in AppState::eventChooserRow, except for a Multi record,
// which the "Bad Idea" box refuses; "Cancel" and Escape leave -1 there.
class EventChooserDialog : public QDialog {
    Q_OBJECT
  public:
    EventChooserDialog(AppState& state, MessageBoxes& boxes, QWidget* parent = nullptr);

    // Puts the window's right edge on the left edge of the Multi editor's
    // list (listLeft in the editor's client pixels), 500 twips below the
    // editor's top, kept on the screen.
    void placeLeftOf(const QWidget& editor, int listLeft);

    QListWidget* eventList() const { return list_; }
    QLabel* summaryLabel() const { return summary_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }

    void reject() override;

  private:
    void lineClicked(int line);
    void addClicked();

    EventChooserPresenter presenter_;
    MessageBoxes& boxes_;
    QListWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
