#pragma once

#include <QDialog>
#include <QHash>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"
#include "ui/presenters/MultiListPropertiesPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace zelvaret {

// The Multi-List Properties dialog: a Multi record's description,
// its "Ask before running" flag, its two conditions and the list of records it
// runs. The rules are the MultiListPropertiesPresenter's; the dialog opens on
// the selected record, OK writes it back and closes, Cancel, Escape and the
// close button leave the table untouched. Open it modally with exec().
class MultiListPropertiesDialog : public QDialog {
    Q_OBJECT
  public:
    MultiListPropertiesDialog(AppState& state, Host& host, EditorWindows& windows,
                              MessageBoxes& boxes, QWidget* parent = nullptr);

    // The widgets of one condition: its switch, its list and the operand row.
    struct ConditionWidgets {
        QCheckBox* switchBox = nullptr;
        QComboBox* choice = nullptr;
        QLabel* caption = nullptr;
        QLineEdit* operand = nullptr;
        QComboBox* bound = nullptr;
        QScrollBar* amount = nullptr;
        QLabel* textLabel = nullptr;
        QLineEdit* text = nullptr;
    };

    QLineEdit* descriptionBox() const { return description_; }
    QCheckBox* askFirstBox() const { return askFirst_; }
    const ConditionWidgets& runIfWidgets() const { return runIf_; }
    const ConditionWidgets& cancelIfWidgets() const { return cancelIf_; }
    QListWidget* eventList() const { return list_; }
    QLabel* summaryLabel() const { return summary_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Where the controls of a condition row go, widened where the captions
    // need more room than the original layout gave them.
    struct RowPlaces {
        int captionLeft = 16;
        int captionWidth = 89;
        int fieldLeft = 109;
        int fieldWidth = 125;
        int shortCaptionWidth = 18;
        int fileLeft = 40;
        int fileWidth = 85;
        int textLabelLeft = 129;
        int textLabelWidth = 26;
        int textLeft = 157;
        int textWidth = 77;
        int boundWidth = 64;
        int amountLeft = 177;
        int amountWidth = 45;
        int arrowsWidth = 16;
        int right = 234;
    };

    void buildTopRow();
    void buildConditions();
    ConditionWidgets buildCondition(ConditionSide side, int top);
    void buildList();
    void buildButtons();
    QPushButton* button(const QString& caption, const QString& name, MultiControl control);
    void measureRows();
    void layOut();
    void setTabOrder();
    void wire(ConditionSide side);
    void watch(QWidget* widget, MultiControl control);

    MultiConditionEditor& editor(ConditionSide side);
    ConditionWidgets& widgets(ConditionSide side);
    void showCondition(ConditionSide side);
    void placeRow(const ConditionWidgets& row, ConditionLayout layout);
    void showList();
    void openEventChooser();
    // The Window List or the file picker of an operand box; false for any
    // other widget.
    bool openOperandPicker(QObject* watched);
    void help(MultiControl control);
    void mark(MultiControl control, bool marked);
    QWidget* captionWidget(MultiCaption caption) const;

    MultiListPropertiesPresenter presenter_;
    AppState& state_;
    MessageBoxes& boxes_;
    QHash<QObject*, MultiControl> controls_;
    RowPlaces places_;

    QLabel* descriptionLabel_ = nullptr;
    QLineEdit* description_ = nullptr;
    QCheckBox* askFirst_ = nullptr;
    QLabel* conditionsFrame_ = nullptr;
    ConditionWidgets runIf_;
    ConditionWidgets cancelIf_;
    QLabel* listFrame_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
