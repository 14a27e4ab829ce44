/*
 * Drives the dialog that edits a multi-event record, together with the chooser window that adds
 * events to its list. A test opens the dialog on a record made from a few fields, acts through
 * real key and mouse events, and then looks at the widgets, the edit buffer or the table. Edits go
 * to the edit buffer at once and reach the table with OK; Escape drops them. The chooser is modal,
 * so what happens in it must be scheduled before the click on "Add Event".
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "WindowsFixture.h"
#include "core/Selection.h"
#include "engine/MultiList.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/windows/EventChooserDialog.h"
#include "ui/windows/FieldMark.h"
#include "ui/windows/MultiListPropertiesDialog.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret::testing {
namespace {

// A std::string, so that the tests can build stored lists with +.
const std::string kSep(kMultiListSeparator);

QStringList entriesOf(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
}

QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Three records to pick from and the Multi under edit, selected in the list.
class MultiListPropertiesDialogTest : public WindowsFixture {
  protected:
    MultiListPropertiesDialogTest() {
        // The order matters: these become rows 0, 1 and 2, and the stored lists in the tests name
        // records by row. In "<ML>2" and "0", for example, 2 is "Edit" and 0 is "Tidy".
        addRecord("Task", {{field::Description, "Tidy"}, {field::TaskFunction, "SendKey"}});
        addRecord("Multi", {{field::Description, "Evening"}});
        addRecord("Event", {{field::Description, "Edit"}, {field::ProgramFile, "editor"}});
    }

    // Adds the record under edit and shows the dialog on it. The display order must grow and the
    // selection be set before the dialog is built, because it opens on the selected record. The
    // returned reference is valid until the fixture ends or open is called again.
    MultiListPropertiesDialog& open(std::initializer_list<std::pair<int, std::string>> fields) {
        multiRow = addRecord("Multi", fields);
        growDisplayOrder(state);
        state.selectedPosition = multiRow;
        dialog = std::make_unique<MultiListPropertiesDialog>(state, host, windows, boxes);
        dialog->show();
        dialog->activateWindow();
        // An EXPECT, since an ASSERT can stand only in a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }
    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }
    // Runs what the user does in the "Add to Event List" window once it is open.
    void inChooser(std::function<void(EventChooserDialog&)> action) {
        // To be called before the click that opens the chooser: the timer fires within the
        // chooser's own event loop.
        QTimer::singleShot(0, [action] {
            auto* chooser = qobject_cast<EventChooserDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr) << "the chooser is open";
            action(*chooser);
            // An action that leaves the chooser open would keep the click in the test from
            // returning, so it is cancelled here.
            if (chooser->isVisible()) chooser->reject();
        });
    }
    static void clickLine(QListWidget* list, int line) {
        QListWidgetItem* item = list->item(line);
        ASSERT_NE(item, nullptr);
        // The click goes to the viewport because visualItemRect gives its rectangle in viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    // Declared before dialog, which is built with it; members are destroyed in reverse order, so
    // the dialog goes first.
    ScriptedEditorWindows windows;
    std::unique_ptr<MultiListPropertiesDialog> dialog;
    int multiRow = 0;
};

TEST_F(MultiListPropertiesDialogTest, OpensOnTheSelectedRecord) {
    // The record keeps its conditions in fields named for other purposes. Style 3 selects the
    // fourth "Only run if" entry, KeyDelay holds its amount and AlarmText 1 chooses "At Most".
    // TaskArgument 1 selects the second "Cancel if" entry, whose window title is in TargetWindow.
    MultiListPropertiesDialog& d = open({{field::Description, "Morning"},
                                         {field::AskFirst, "T"},
                                         {field::PlayWave, "T"},
                                         {field::Style, "3"},
                                         {field::KeyDelay, "64"},
                                         {field::AlarmText, "1"},
                                         {field::TaskFunction, "SendKey"},
                                         {field::TaskArgument, "1"},
                                         {field::TargetWindow, "Alert"},
                                         {field::Keystrokes, "<ML>2" + kSep + "0" + kSep}});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Multi-List Properties"));
    EXPECT_EQ(d.descriptionBox()->text(), QStringLiteral("Morning"));
    EXPECT_TRUE(d.askFirstBox()->isChecked());
    EXPECT_EQ(d.askFirstBox()->text(), QStringLiteral(" Ask before running"));
    const auto& runIf = d.runIfWidgets();
    const auto& cancelIf = d.cancelIfWidgets();
    EXPECT_EQ(runIf.switchBox->text(), QStringLiteral("Only run if:"));
    EXPECT_EQ(cancelIf.switchBox->text(), QStringLiteral("Cancel if:"));
    EXPECT_TRUE(runIf.switchBox->isChecked());
    EXPECT_FALSE(cancelIf.switchBox->isChecked());
    EXPECT_EQ(entriesOf(runIf.choice), (QStringList{"Window Exists", "File Exists", "File Contains",
                                                    "Phys Memory", "Virt Memory", "Disk Space"}));
    // "Event Error" comes first here, which moves the shared entries down by one: "Phys Memory"
    // has code 3 in the upper list and code 4 in this one.
    EXPECT_EQ(entriesOf(cancelIf.choice),
              (QStringList{"Event Error", "Window Exists", "File Exists", "File Contains",
                           "Phys Memory", "Virt Memory", "Disk Space"}));
    EXPECT_EQ(entriesOf(runIf.bound), (QStringList{"At Least", "At Most"}));
    EXPECT_EQ(runIf.choice->currentIndex(), 3);
    EXPECT_EQ(runIf.caption->text(), QStringLiteral("Phys Memory (MB)"));
    EXPECT_EQ(runIf.operand->text(), QStringLiteral("64"));
    EXPECT_EQ(runIf.bound->currentIndex(), 1);
    EXPECT_EQ(runIf.amount->value(), 64);
    EXPECT_EQ(cancelIf.choice->currentIndex(), 1);
    EXPECT_EQ(cancelIf.operand->text(), QStringLiteral("Alert"));
    // The list shows the descriptions of rows 2 and 0 in the stored order, not in the order of the
    // table.
    EXPECT_EQ(linesOf(d.eventList()), (QStringList{"Edit", "Tidy"}));
    EXPECT_EQ(d.addButton()->text(), QStringLiteral("Add Event"));
    EXPECT_EQ(d.deleteButton()->text(), QStringLiteral("Del Event"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("conditionsFrame"))->text(),
              QStringLiteral("Conditions"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("listFrame"))->text(),
              QStringLiteral("Run these events"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("descriptionLabel"))->buddy(),
              d.descriptionBox());
    EXPECT_EQ(runIf.caption->buddy(), runIf.operand);
    EXPECT_EQ(runIf.textLabel->buddy(), runIf.text);
    // Covers the dialog's direct children that can take the focus, so a control added later
    // without an accessible name fails here by its object name.
    for (QWidget* widget : d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        EXPECT_FALSE(widget->accessibleName().isEmpty())
            << widget->objectName().toStdString() << " has no accessible name";
    }
}

TEST_F(MultiListPropertiesDialogTest, TheTabOrderFollowsTheLayout) {
    // The two conditions are chosen so that every kind of field appears at least once: code 3
    // above is a memory size with bound and amount, code 3 below is "File Contains" with a file
    // and a text.
    MultiListPropertiesDialog& d = open({{field::Style, "3"}, {field::TaskArgument, "3"}});
    const auto& runIf = d.runIfWidgets();
    const auto& cancelIf = d.cancelIfWidgets();
    const QList<QWidget*> expected{
        d.descriptionBox(), d.askFirstBox(),  runIf.switchBox, runIf.choice,
        runIf.bound,        runIf.operand,    runIf.amount,    cancelIf.switchBox,
        cancelIf.choice,    cancelIf.operand, cancelIf.text,   d.eventList(),
        d.addButton(),      d.deleteButton(), d.okButton(),    d.cancelButton()};
    d.descriptionBox()->setFocus();
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        // The key goes to whichever widget holds the focus now, so one wrong step shifts the rest
        // of the visited list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(MultiListPropertiesDialogTest, ChoosingAConditionShowsItsRow) {
    MultiListPropertiesDialog& d = open({});
    // A condition code and what its row must then show. The field amount stands for both the bound
    // and the arrows, which appear together.
    struct Case {
        bool runIf;
        int code;
        const char* caption;
        bool operand;
        bool amount;
        bool text;
    };
    // Codes are positions in each list, so the same number can differ in meaning: 5 in the upper
    // list is "Disk Space", while 4 in the lower one is "Phys Memory". Code 0 below, "Event
    // Error", needs no further input and hides the whole row.
    const Case cases[] = {
        {true, 0, "Window Title", true, false, false},
        {true, 2, "File", true, false, true},
        {true, 5, "Disk Free (Meg)", true, true, false},
        {false, 0, "", false, false, false},
        {false, 3, "File", true, false, true},
        {false, 4, "Phys Memory (MB)", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runIf ? "run if " : "cancel if ") + std::to_string(c.code));
        const auto& row = c.runIf ? d.runIfWidgets() : d.cancelIfWidgets();
        row.choice->setFocus();
        // Keys move the choice one entry at a time, as a user would.
        QTest::keyClick(row.choice, Qt::Key_Home);
        for (int i = 0; i < c.code; ++i) QTest::keyClick(row.choice, Qt::Key_Down);
        EXPECT_EQ(buffer(c.runIf ? field::Style : field::TaskArgument), std::to_string(c.code));
        // A hidden caption counts as empty, whatever text it may still carry.
        EXPECT_EQ(row.caption->isVisible() ? row.caption->text() : QString(),
                  QString::fromLatin1(c.caption));
        EXPECT_EQ(row.operand->isVisible(), c.operand);
        EXPECT_EQ(row.bound->isVisible(), c.amount);
        EXPECT_EQ(row.amount->isVisible(), c.amount);
        EXPECT_EQ(row.text->isVisible(), c.text);
        EXPECT_EQ(row.textLabel->isVisible(), c.text);
    }
}

TEST_F(MultiListPropertiesDialogTest, ValuesSetFromOutsideCountLikeTypedOnes) {
    MultiListPropertiesDialog& d = open({{field::Style, "3"}, {field::TaskArgument, "1"}});
    const auto& runIf = d.runIfWidgets();
    QTest::keyClicks(d.descriptionBox(), "Backup");
    EXPECT_EQ(buffer(field::Description), "Backup");

    // A screen reader replaces the amount: it is clamped like a typed one.
    QAccessibleInterface* amountBox = QAccessible::queryAccessibleInterface(runIf.operand);
    ASSERT_NE(amountBox, nullptr);
    ASSERT_NE(amountBox->editableTextInterface(), nullptr);
    // The whole text is replaced in one step without any key events. The 300 comes out as 256 in
    // the buffer, the box and the scroll bar alike.
    amountBox->editableTextInterface()->replaceText(0, runIf.operand->text().size(),
                                                    QStringLiteral("300"));
    EXPECT_EQ(buffer(field::KeyDelay), "256");
    EXPECT_EQ(runIf.operand->text(), QStringLiteral("256"));
    EXPECT_EQ(runIf.amount->value(), 256);

    QAccessibleInterface* arrows = QAccessible::queryAccessibleInterface(runIf.amount);
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(arrows->valueInterface(), nullptr);
    // The opposite direction: the value is set on the arrows and must reach both the buffer and
    // the text box.
    arrows->valueInterface()->setCurrentValue(40);
    EXPECT_EQ(buffer(field::KeyDelay), "40");
    EXPECT_EQ(runIf.operand->text(), QStringLiteral("40"));

    // setText emits textChanged but not textEdited, so the dialog has to follow the former for
    // this value to reach the buffer.
    d.cancelIfWidgets().operand->setText(QStringLiteral("Red Alert"));
    EXPECT_EQ(buffer(field::TargetWindow), "Red Alert");
}

TEST_F(MultiListPropertiesDialogTest, TheUpperArrowRaisesTheAmount) {
    // Code 6 in the lower list is "Disk Space", and its amount is kept in ReloadDelay.
    MultiListPropertiesDialog& d = open({{field::TaskArgument, "6"}, {field::ReloadDelay, "500"}});
    QScrollBar* arrows = d.cancelIfWidgets().amount;
    EXPECT_EQ(arrows->maximum(), 10000);
    arrows->setFocus();
    // A vertical QScrollBar normally lowers its value on Up; here Up must raise it. One step is 10
    // and one page is 100, so 500 goes to 510, then to 610, and Down brings it to 600.
    QTest::keyClick(arrows, Qt::Key_Up);
    EXPECT_EQ(buffer(field::ReloadDelay), "510");
    QTest::keyClick(arrows, Qt::Key_PageUp);
    EXPECT_EQ(buffer(field::ReloadDelay), "610");
    EXPECT_EQ(d.cancelIfWidgets().operand->text(), QStringLiteral("610"));
    QTest::keyClick(arrows, Qt::Key_Down);
    EXPECT_EQ(buffer(field::ReloadDelay), "600");
    // Two pixels below the top edge lies the upper arrow, and three pixels above the bottom edge,
    // in the next click, the lower one.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
    EXPECT_EQ(buffer(field::ReloadDelay), "610") << "the upper arrow";
    QTest::mouseClick(arrows, Qt::LeftButton, {},
                      QPoint(arrows->width() / 2, arrows->height() - 3));
    EXPECT_EQ(buffer(field::ReloadDelay), "600") << "the lower arrow";
}

TEST_F(MultiListPropertiesDialogTest, ADoubleClickOrF4OnTheOperandOpensItsPicker) {
    // Code 0 above is "Window Exists" and code 2 below is "File Exists", so the same gesture must
    // lead to the window list in one row and to the file picker in the other.
    MultiListPropertiesDialog& d = open({{field::Style, "0"}, {field::TaskArgument, "2"}});
    // Plays the user's choice: the scripted window writes the title to the buffer, and the dialog
    // must show it in the operand afterwards.
    windows.windowListAction = [this](WindowListTarget) {
        state.editBuffer[field::CloseWindowTitle] = "Inbox - Mail";
    };
    QTest::mouseDClick(d.runIfWidgets().operand, Qt::LeftButton);
    EXPECT_EQ(windows.opened, std::vector<std::string>{"window list 10"});
    EXPECT_EQ(d.runIfWidgets().operand->text(), QStringLiteral("Inbox - Mail"));

    dir.write("ready.flag", "");
    host.picks = {PickedFile{dir.dir(), "ready.flag"}};
    d.cancelIfWidgets().operand->setFocus();
    QTest::keyClick(d.cancelIfWidgets().operand, Qt::Key_F4);
    ASSERT_EQ(host.pickRequests.size(), 1u);
    EXPECT_EQ(host.pickRequests[0].mode, FilePickRequest::Mode::ConditionFile);
    // Directory and name go to separate fields; the box shows the name alone.
    EXPECT_EQ(buffer(field::WaveDir), dir.dir());
    EXPECT_EQ(buffer(field::WaveFile), "ready.flag");
    EXPECT_EQ(d.cancelIfWidgets().operand->text(), QStringLiteral("ready.flag"));
}

TEST_F(MultiListPropertiesDialogTest, AddEventInsertsTheChosenRecordAfterTheSelectedLine) {
    MultiListPropertiesDialog& d = open({{field::Keystrokes, "<ML>0" + kSep + "0" + kSep}});
    clickLine(d.eventList(), 0);
    EXPECT_EQ(d.summaryLabel()->text(), QStringLiteral("SendKeys"));
    inChooser([](EventChooserDialog& chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Add to Event List"));
        // The blank fourth row is the record under edit itself, which this test gives no
        // description.
        EXPECT_EQ(linesOf(chooser.eventList()), (QStringList{"Tidy", "Evening", "Edit", ""}));
        clickLine(chooser.eventList(), 2);
        EXPECT_EQ(chooser.summaryLabel()->text(), QStringLiteral("Runs editor"));
        QTest::mouseClick(chooser.addButton(), Qt::LeftButton);
        EXPECT_FALSE(chooser.isVisible());
    });
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    EXPECT_EQ(linesOf(d.eventList()), (QStringList{"Tidy", "Edit", "Tidy"}));
    EXPECT_EQ(d.eventList()->currentRow(), 1);
    EXPECT_EQ(d.summaryLabel()->text(), QStringLiteral("Runs editor"));
    EXPECT_EQ(d.focusWidget(), d.eventList());
    // The chosen row is kept in the shared state rather than in the chooser, so a later chooser
    // can start on it.
    EXPECT_EQ(state.eventChooserRow, 2);

    // The next opening shows the row chosen last; Enter adds it again.
    inChooser([](EventChooserDialog& chooser) {
        EXPECT_EQ(chooser.eventList()->currentRow(), 2);
        QTest::keyClick(chooser.eventList(), Qt::Key_Return);
    });
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    EXPECT_EQ(linesOf(d.eventList()), (QStringList{"Tidy", "Edit", "Edit", "Tidy"}));
    EXPECT_EQ(d.eventList()->currentRow(), 2);
}

TEST_F(MultiListPropertiesDialogTest, AMultiRecordGetsTheBadIdeaBoxAndEscapeCancels) {
    MultiListPropertiesDialog& d = open({});
    inChooser([this](EventChooserDialog& chooser) {
        // A double click: the first click, then the second press that doubles it.
        const QPoint line =
            chooser.eventList()->visualItemRect(chooser.eventList()->item(1)).center();
        // Row 1 is "Evening", a Multi record, which the chooser must refuse.
        QTest::mouseClick(chooser.eventList()->viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(chooser.eventList()->viewport(), Qt::LeftButton, {}, line);
        // Exactly one box: the single click before the double click must not raise one of its own.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Bad Idea");
        EXPECT_EQ(boxes.shown[0].text,
                  "Sorry, but I can't run another multi-event from within a multi-event.\n\n"
                  "Doing so could cause a devastating chain reaction, ending all life as we know "
                  "it.  This is not exactly my definition of a good time.");
        EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Icon::Critical);
        EXPECT_TRUE(chooser.isVisible()) << "the window stays open";
        QTest::keyClick(chooser.eventList(), Qt::Key_Escape);
        EXPECT_FALSE(chooser.isVisible());
    });
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    EXPECT_EQ(d.eventList()->count(), 0);
    // Cancelling stores -1, which the next chooser takes as no selection; that is why its "Add"
    // starts disabled.
    EXPECT_EQ(state.eventChooserRow, -1);

    // After a Cancel, "Add" waits for a line to be clicked.
    inChooser([](EventChooserDialog& chooser) {
        EXPECT_FALSE(chooser.addButton()->isEnabled());
        EXPECT_TRUE(chooser.eventList()->selectedItems().isEmpty());
        clickLine(chooser.eventList(), 0);
        EXPECT_TRUE(chooser.addButton()->isEnabled());
    });
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
}

TEST_F(MultiListPropertiesDialogTest, TheChooserOpensLeftOfTheList) {
    MultiListPropertiesDialog& d = open({});
    d.move(500, 300);
    // Lets the move take effect before the frame geometry is read.
    QApplication::processEvents();
    EventChooserDialog chooser(state, boxes, &d);
    chooser.placeLeftOf(d, d.eventList()->x());
    // QRect::right() is the last column inside the rectangle, so one more pixel gives the
    // chooser's outer edge. It must meet the left side of the event list, not that of the dialog.
    EXPECT_EQ(chooser.frameGeometry().right() + 1, d.frameGeometry().left() + d.eventList()->x());
    EXPECT_EQ(chooser.frameGeometry().top(), d.frameGeometry().top() + twips(500));
}

TEST_F(MultiListPropertiesDialogTest, DelEventRemovesTheSelectedLine) {
    MultiListPropertiesDialog& d =
        open({{field::Keystrokes, "<ML>0" + kSep + "2" + kSep + "0" + kSep}});
    clickLine(d.eventList(), 1);
    QTest::mouseClick(d.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(linesOf(d.eventList()), (QStringList{"Tidy", "Tidy"}));
    EXPECT_EQ(d.eventList()->currentRow(), 0);
    // The click gave the focus to the button; the dialog has to hand it back to the list.
    EXPECT_EQ(d.focusWidget(), d.eventList());
}

TEST_F(MultiListPropertiesDialogTest, OkWritesTheRecordBack) {
    MultiListPropertiesDialog& d = open({{field::Description, "Morning"}});
    d.descriptionBox()->selectAll();
    QTest::keyClicks(d.descriptionBox(), "Evening run");
    // The "Cancel if" switch is stored in TaskFunction, which reads "ExitWin" in the table once it
    // is on.
    QTest::mouseClick(d.cancelIfWidgets().switchBox, Qt::LeftButton);
    inChooser([](EventChooserDialog& chooser) {
        clickLine(chooser.eventList(), 0);
        QTest::mouseClick(chooser.addButton(), Qt::LeftButton);
    });
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.table.field(multiRow, field::Description), "Evening run");
    EXPECT_EQ(state.table.field(multiRow, field::TaskFunction), "ExitWin");
    // A separator follows each row number, the last one included, so a list of one event still
    // ends in a separator.
    EXPECT_EQ(state.table.field(multiRow, field::Keystrokes), "<ML>0" + kSep);
}

TEST_F(MultiListPropertiesDialogTest, EscapeLeavesTheTableUntouched) {
    MultiListPropertiesDialog& d = open({{field::Description, "Morning"}});
    // A copy of all records, so that a change to any other record would show as well.
    const std::vector<EventRecord> before = state.table.records();
    QTest::keyClicks(d.descriptionBox(), " changed");
    // Two kinds of edit are made, typed text and a switch, and neither may reach the table.
    QTest::mouseClick(d.runIfWidgets().switchBox, Qt::LeftButton);
    QTest::keyClick(d.descriptionBox(), Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(MultiListPropertiesDialogTest, TheHelpLineAndTheFocusMarkFollowTheFocus) {
    MultiListPropertiesDialog& d = open({{field::Style, "1"}});
    QLabel* descriptionLabel = d.findChild<QLabel*>(QStringLiteral("descriptionLabel"));
    d.descriptionBox()->setFocus();
    EXPECT_EQ(windows.lastHelp(), "Assigns a descriptive name to this Multi-Event");
    EXPECT_TRUE(fieldMarked(descriptionLabel));
    d.runIfWidgets().choice->setFocus();
    // The sentence contains the name of the chosen condition: Style 1 is "File Exists".
    EXPECT_EQ(windows.lastHelp(), "Only run this event list if File Exists as specified below.");
    EXPECT_FALSE(fieldMarked(descriptionLabel));
    // The choice and the operand share one mark, set on the switch that heads their condition, so
    // it stays when the focus moves between the two.
    EXPECT_TRUE(fieldMarked(d.runIfWidgets().switchBox));
    d.runIfWidgets().operand->setFocus();
    EXPECT_EQ(windows.lastHelp(), "Double-click to select program");
    EXPECT_TRUE(fieldMarked(d.runIfWidgets().switchBox));
    d.addButton()->setFocus();
    EXPECT_EQ(windows.lastHelp(), "Add an event to the EventList");
    EXPECT_FALSE(fieldMarked(d.runIfWidgets().switchBox));
    // Buttons have no label of their own here; the mark goes to the heading of the event list.
    EXPECT_TRUE(fieldMarked(d.findChild<QLabel*>(QStringLiteral("listFrame"))));
    // The point lies three pixels inside the lower right corner, on the dialog itself. The focus
    // does not move, so it is the mouse alone that empties the line.
    QTest::mouseMove(&d, QPoint(d.width() - 3, d.height() - 3));
    EXPECT_EQ(windows.lastHelp(), "") << "the background empties it";
}

}  // namespace
}  // namespace zelvaret::testing
