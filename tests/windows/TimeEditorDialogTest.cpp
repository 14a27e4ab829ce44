/*
 * Drives a TimeEditorDialog over one record and checks how its schedule is shown, edited, checked
 * and written back. The fixture prepares a record with known day and date codes, a clock whose
 * time the tests set, and recorders for help lines and message boxes; a test may change the state
 * first and then calls open(). Edits stay in the dialog until OK writes the record and sets
 * dataChanged. Checks of typed values run only after the focus has settled, so tests process
 * pending events before they look at the outcome of leaving a box.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "WindowsFixture.h"
#include "ui/windows/FieldMark.h"
#include "ui/windows/TimeEditorDialog.h"

namespace zelvaret::testing {
namespace {

using Control = TimeEditorDialog::Control;

// A clock that stands still until a test assigns t. The last number is the weekday counted from
// Sunday as 1, so it is 4 for this Wednesday and must be changed together with the date.
class FixedClock : public Clock {
  public:
    // Wednesday, December 23 2026, 15:40:05.
    LocalDateTime t{2026, 12, 23, 15, 40, 5, 0, 4};
    LocalDateTime now() const override { return t; }
};

class TimeEditorDialogTest : public ::testing::Test {
  protected:
    TimeEditorDialogTest() {
        EventRecord record = blankRecord();
        record[field::ScheduleMode] = "By Day";
        // Both codes end in the same repeat layout. After the star come + or - for repeat on or
        // off, two digits for the count, one for the unit's list index and two for the interval.
        // "+03105" therefore means on, 3 times, unit 1 (Hours), interval 5, while the date code's
        // "-01001" means off, once, unit 0 (Minutes), interval 1.
        record[field::DayCode] = "1*+03105";
        record[field::DateCode] = "06-01-2027*-01001";
        record[field::Hour] = "10";
        record[field::Minute] = "20";
        record[field::Second] = "30";
        state.table.replaceAll({blankRecord(), record});
        // Position 0 shows row 1, so the blank record in row 0 reveals any mix-up of positions and
        // rows.
        state.displayOrder = {{1}, {0}};
        state.selectedPosition = 0;
    }
    // The title takes the record's type from the table at this moment, so a test that wants
    // another type must set it before calling this.
    void open() {
        dialog = std::make_unique<TimeEditorDialog>(
            state, "When to run this " + std::string(state.table.field(1, field::Type)), clock,
            dates, [this](std::string_view text) { helpLines.emplace_back(text); }, boxes);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    template <class W>
    W* control(Control c) const {
        // Yields null when the control is not a W. The callers use the result directly, so W has
        // to be the control's real class or a base of it.
        return qobject_cast<W*>(dialog->widget(c));
    }
    QComboBox* list(Control c) const { return control<QComboBox>(c); }
    QLineEdit* box(Control c) const { return control<QLineEdit>(c); }
    QLabel* label(Control c) const { return control<QLabel>(c); }
    // Types into a box and leaves it with Tab; the check runs once the focus
    // has settled.
    void typeAndLeave(Control c, const char* text) {
        QWidget* target = dialog->widget(c);
        target->setFocus();
        QLineEdit* edit = qobject_cast<QLineEdit*>(target);
        // Typing into an editable list goes to the line edit inside it. The control passed in must
        // therefore be a line edit or an editable list, as other lists have no such line edit.
        if (edit == nullptr) edit = qobject_cast<QComboBox*>(target)->lineEdit();
        // Selecting all makes the typed text replace the old value; otherwise "7" would be added
        // to "10".
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Returns a copy, so it shows the table as it is at the call; after OK it has to be called
    // again.
    EventRecord row() const { return state.table.record(1); }

    AppState state;
    FixedClock clock;
    const DateTimeText dates{"C"};
    ScriptedMessageBoxes boxes;
    std::vector<std::string> helpLines;
    // Declared after everything the dialog is built with, so it is destroyed before any of it.
    std::unique_ptr<TimeEditorDialog> dialog;
};

QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

TEST_F(TimeEditorDialogTest, OpensWithTheRecordItsListsAndCaptions) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("When to run this Event"));
    EXPECT_EQ(entries(list(Control::ModeList)), (QStringList{"By Day", "By Date"}));
    EXPECT_EQ(entries(list(Control::DayList)),
              (QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                           "Saturday", "Everyday", "Weekdays", "Never"}));
    EXPECT_EQ(
        entries(list(Control::MaxLengthList)),
        (QStringList{"00", "01", "02", "05", "10", "15", "30", "45", "60", "120", "240", "480"}));
    EXPECT_EQ(list(Control::HourBox)->count(), 24);
    EXPECT_EQ(list(Control::MinuteBox)->count(), 60);
    EXPECT_EQ(list(Control::SecondBox)->count(), 60);
    // By Day offers only these two units; Days, Weeks and Months join when the mode changes to By
    // Date.
    EXPECT_EQ(entries(list(Control::UnitList)), (QStringList{"Minutes", "Hours"}));
    EXPECT_EQ(label(Control::ModeCaption)->text(), QStringLiteral("Schd Mode"));
    EXPECT_EQ(label(Control::DayCaption)->text(), QStringLiteral("Event Day"));
    EXPECT_EQ(label(Control::RunTimeCaption)->text(), QStringLiteral("Run Time"));
    EXPECT_EQ(label(Control::IntervalCaption)->text(), QStringLiteral("Run once every"));
    EXPECT_EQ(control<QCheckBox>(Control::RepeatBox)->text(), QStringLiteral(" Repeat this Event"));
    EXPECT_EQ(control<QPushButton>(Control::OkButton)->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QPushButton>(Control::CancelButton)->text(), QStringLiteral("Cancel"));

    // From here on the widgets should reflect the day code "1*+03105": Monday at index 1, repeat
    // on, count 03, Hours at index 1 and interval 05. The date code would give other values.
    EXPECT_EQ(list(Control::DayList)->currentIndex(), 1);
    EXPECT_TRUE(list(Control::DayList)->isVisible());
    EXPECT_FALSE(box(Control::DateBox)->isVisible());
    EXPECT_EQ(list(Control::HourBox)->currentText(), QStringLiteral("10"));
    EXPECT_EQ(list(Control::MinuteBox)->currentText(), QStringLiteral("20"));
    EXPECT_EQ(list(Control::SecondBox)->currentText(), QStringLiteral("30"));
    EXPECT_TRUE(control<QCheckBox>(Control::RepeatBox)->isChecked());
    EXPECT_EQ(box(Control::CountBox)->text(), QStringLiteral("03"));
    EXPECT_EQ(list(Control::UnitList)->currentIndex(), 1);
    EXPECT_EQ(box(Control::IntervalBox)->text(), QStringLiteral("05"));
    EXPECT_TRUE(box(Control::CountBox)->isEnabled());
}

TEST_F(TimeEditorDialogTest, EveryControlIsNamedLabelledAndInTabOrder) {
    open();
    const Control order[] = {Control::ModeList,  Control::DayList,   Control::HourBox,
                             Control::MinuteBox, Control::SecondBox, Control::MaxLengthList,
                             Control::RepeatBox, Control::CountBox,  Control::IntervalBox,
                             Control::UnitList,  Control::OkButton,  Control::CancelButton};
    for (Control c : order) {
        SCOPED_TRACE(static_cast<int>(c));
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(dialog->widget(c));
        ASSERT_NE(named, nullptr);
        EXPECT_FALSE(named->text(QAccessible::Name).isEmpty());
    }
    // Checked apart from the loop because the date box is hidden in By Day mode and so is no tab
    // stop there.
    EXPECT_EQ(box(Control::DateBox)->accessibleName(), QStringLiteral("Event Date"));
    EXPECT_EQ(label(Control::ModeCaption)->buddy(), dialog->widget(Control::ModeList));
    EXPECT_EQ(label(Control::DayCaption)->buddy(), dialog->widget(Control::DayList));
    EXPECT_EQ(label(Control::RunTimeCaption)->buddy(), dialog->widget(Control::HourBox));
    EXPECT_EQ(label(Control::MaxLengthCaption)->buddy(), dialog->widget(Control::MaxLengthList));
    EXPECT_EQ(label(Control::IntervalCaption)->buddy(), dialog->widget(Control::IntervalBox));

    dialog->widget(Control::ModeList)->setFocus();
    // Starts at 1 because the first control was given the focus directly.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Leaving a box may set off a check that moves the focus later, so pending events run
        // before the focus is read.
        QCoreApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && focused->parentWidget() != dialog.get())
            focused = focused->parentWidget();  // an editable list's line edit
        EXPECT_EQ(focused, dialog->widget(order[i])) << "step " << i;
    }
}

TEST_F(TimeEditorDialogTest, KeysAndMouseDriveTheEditorAndOkWritesTheRecord) {
    open();
    list(Control::ModeList)->setFocus();
    QTest::keyClick(list(Control::ModeList), Qt::Key_Down);
    EXPECT_TRUE(box(Control::DateBox)->isVisible());
    EXPECT_FALSE(list(Control::DayList)->isVisible());
    EXPECT_EQ(label(Control::DayCaption)->text(), QStringLiteral("Event Date"));
    // Day list and date box share one caption, so its text and its buddy both have to follow the
    // mode.
    EXPECT_EQ(label(Control::DayCaption)->buddy(), dialog->widget(Control::DateBox));
    EXPECT_EQ(entries(list(Control::UnitList)),
              (QStringList{"Minutes", "Hours", "Days", "Weeks", "Months"}));
    EXPECT_EQ(box(Control::DateBox)->text(), QStringLiteral("06/01/27"));
    // The two codes carry separate repeat settings. The change to By Date loads those of the date
    // code, whose minus sign means off, although the day code had repeat on.
    EXPECT_FALSE(box(Control::CountBox)->isEnabled()) << "the date part is off";

    QTest::mouseClick(control<QCheckBox>(Control::RepeatBox), Qt::LeftButton);
    EXPECT_TRUE(box(Control::CountBox)->isEnabled());
    typeAndLeave(Control::DateBox, "7/4/2027");
    typeAndLeave(Control::HourBox, "7");
    typeAndLeave(Control::CountBox, "12");
    EXPECT_EQ(box(Control::CountBox)->text(), QStringLiteral("12"));
    list(Control::UnitList)->setFocus();
    // End selects the last unit, Months at index 4, which becomes the 4 in the stored code.
    QTest::keyClick(list(Control::UnitList), Qt::Key_End);
    typeAndLeave(Control::IntervalBox, "2");
    EXPECT_EQ(box(Control::IntervalBox)->text(), QStringLiteral("02"));
    EXPECT_TRUE(boxes.shown.empty());

    QTest::mouseClick(control<QPushButton>(Control::OkButton), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(row()[field::ScheduleMode], "By Date");
    // Assembled from the edits above: 7/4/2027 padded to 07-04-2027, + for repeat on, count 12,
    // unit 4 and interval 02.
    EXPECT_EQ(row()[field::DateCode], "07-04-2027*+12402");
    EXPECT_EQ(row()[field::DayCode], "1*+03105") << "the day part is kept";
    // The hour is stored as typed, without padding, unlike the count and the interval.
    EXPECT_EQ(row()[field::Hour], "7");
    EXPECT_EQ(state.table.record(0), blankRecord());
}

TEST_F(TimeEditorDialogTest, ARefusedBoxShowsTheMessageAndTakesTheFocusBack) {
    open();
    // Each value lies just outside its range. The last column is what the box held before, which a
    // refusal has to bring back; that also lets the cases share one dialog.
    const struct {
        Control box;
        const char* typed;
        const char* message;
        const char* shown;
    } cases[] = {
        {Control::HourBox, "25", "Hour must be between 0 and 23", "10"},
        {Control::SecondBox, "61", "Second must be between 0 and 59", "30"},
        {Control::CountBox, "100", "Repetition must be a number from 1 to 99", "03"},
        {Control::IntervalBox, "0", "Interval must be a number from 1 to 59", "05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.shown.clear();
        typeAndLeave(c.box, c.typed);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].title, "Zelvaret");
        QWidget* target = dialog->widget(c.box);
        // The text is read in a different way for editable lists and for plain boxes, and the
        // cases include both.
        const QString text = qobject_cast<QComboBox*>(target)
                                 ? qobject_cast<QComboBox*>(target)->currentText()
                                 : qobject_cast<QLineEdit*>(target)->text();
        EXPECT_EQ(text, QString::fromLatin1(c.shown));
        // Tab had already moved the focus on, so the refusal must have brought it back.
        EXPECT_TRUE(target->hasFocus());
    }
}

TEST_F(TimeEditorDialogTest, EnterChecksTheBoxBeforeOk) {
    open();
    QLineEdit* count = box(Control::CountBox);
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "0");
    QTest::keyClick(count, Qt::Key_Return);
    // Gives the check time to run before the test decides that the dialog stayed open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Repetition must be a number from 1 to 99");
    EXPECT_FALSE(state.dataChanged);

    count->selectAll();
    QTest::keyClicks(count, "9");
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Only the count changed: "9" is padded to "09" within "1*+03105", which gives "1*+09105".
    EXPECT_EQ(row()[field::DayCode], "1*+09105");
}

TEST_F(TimeEditorDialogTest, EnterInAnHourBoxChecksItBeforeOk) {
    open();
    // Keys go to the line edit inside the list, so Return has to start the check from there as
    // well and not fall through to OK.
    QLineEdit* hour = list(Control::HourBox)->lineEdit();
    list(Control::HourBox)->setFocus();
    hour->selectAll();
    QTest::keyClicks(hour, "25");
    QTest::keyClick(hour, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Hour must be between 0 and 23");
    EXPECT_EQ(list(Control::HourBox)->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(state.dataChanged);
    hour->selectAll();
    QTest::keyClicks(hour, "8");
    QTest::keyClick(hour, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(row()[field::Hour], "8");
}

TEST_F(TimeEditorDialogTest, TheEditorShowsTheNormalPointerOverTheCommandsHourglass) {
    // Override cursors form a stack. The test puts the hourglass there first, and the dialog is
    // expected to add an arrow above it while open and take exactly that one away when it closes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    open();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    // After the test removes its own cursor nothing may be left; a cursor the dialog had forgotten
    // would still be here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TimeEditorDialogTest, AValueSetFromOutsideCountsLikeATypedOne) {
    open();
    // The accessibility interface of the count box and of the check box.
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(box(Control::CountBox));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->editableTextInterface(), nullptr);
    // The range covers the whole current text, so "03" is replaced by "7", which ends up as 07 in
    // the stored code.
    count->editableTextInterface()->replaceText(0, count->textInterface()->characterCount(),
                                                QStringLiteral("7"));
    QAccessibleInterface* repeat =
        QAccessible::queryAccessibleInterface(dialog->widget(Control::RepeatBox));
    ASSERT_NE(repeat->actionInterface(), nullptr);
    // The record starts with repeat on, so one toggle turns it off.
    repeat->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(control<QCheckBox>(Control::RepeatBox)->isChecked());
    // Set by a program, as an assistive tool would.
    list(Control::DayList)->setCurrentIndex(8);
    list(Control::HourBox)->setEditText(QStringLiteral("6"));
    list(Control::MaxLengthList)->setCurrentIndex(3);

    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Day index 8 is Weekdays and the minus sign is the cleared check box. The new count 07 is
    // stored even though repeat is off, and unit and interval keep their old values.
    EXPECT_EQ(row()[field::DayCode], "8*-07105");
    EXPECT_EQ(row()[field::Hour], "6");
    // Index 3 of the maximum length list is "05".
    EXPECT_EQ(row()[field::MaxRunMinutes], "05");
}

TEST_F(TimeEditorDialogTest, CtrlNAndTheDoubleClicksSetNow) {
    open();
    list(Control::MaxLengthList)->setFocus();
    // The key is pressed in a list that has nothing to do with the time, so the shortcut has to
    // work for the whole dialog. It sets the day and all three time boxes from the clock.
    QTest::keyClick(list(Control::MaxLengthList), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(list(Control::DayList)->currentText(), QStringLiteral("Wednesday"));
    EXPECT_EQ(list(Control::HourBox)->currentText(), QStringLiteral("15"));
    EXPECT_EQ(list(Control::MinuteBox)->currentText(), QStringLiteral("40"));
    EXPECT_EQ(list(Control::SecondBox)->currentText(), QStringLiteral("05"));

    clock.t = {2026, 12, 20, 8, 9, 10, 0, 1};  // a Sunday
    // A double click on the run time caption takes over the time alone; the day stays on Wednesday
    // until its own caption is double-clicked.
    QTest::mouseDClick(label(Control::RunTimeCaption), Qt::LeftButton);
    EXPECT_EQ(list(Control::HourBox)->currentText(), QStringLiteral("08"));
    EXPECT_EQ(list(Control::DayList)->currentText(), QStringLiteral("Wednesday"));
    QTest::mouseDClick(label(Control::DayCaption), Qt::LeftButton);
    EXPECT_EQ(list(Control::DayList)->currentText(), QStringLiteral("Sunday"));

    list(Control::ModeList)->setCurrentIndex(1);
    clock.t = {2027, 3, 4, 11, 0, 0, 0, 5};
    // Ctrl with the keypad's period does the same as Ctrl+N. In By Date mode it fills the date box
    // and moves the focus there.
    QTest::keyClick(list(Control::ModeList), Qt::Key_Period,
                    Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(box(Control::DateBox)->text(), QStringLiteral("03/04/27"));
    EXPECT_TRUE(box(Control::DateBox)->hasFocus());
    EXPECT_EQ(list(Control::HourBox)->currentText(), QStringLiteral("11"));

    QTest::mouseClick(control<QPushButton>(Control::OkButton), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Only the date in front of the star is new; the repeat part comes unchanged from the original
    // date code.
    EXPECT_EQ(row()[field::DateCode], "03-04-2027*-01001");
    // The day chosen before the mode change is written too: Sunday is index 0, and its repeat part
    // is as it was.
    EXPECT_EQ(row()[field::DayCode], "0*+03105");
    EXPECT_EQ(row()[field::Hour], "11");
}

// Makes edits that OK would write, then leaves in three different ways and expects the table and
// the flag to stay as they were and no message to appear.
TEST_F(TimeEditorDialogTest, CancelEscAndCloseWriteNothing) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        open();
        const std::vector<EventRecord> before = state.table.records();
        list(Control::ModeList)->setCurrentIndex(1);
        list(Control::HourBox)->setCurrentIndex(4);
        if (way == 0)
            QTest::mouseClick(control<QPushButton>(Control::CancelButton), Qt::LeftButton);
        if (way == 1) QTest::keyClick(dialog.get(), Qt::Key_Escape);
        if (way == 2) dialog->close();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(state.table.records(), before);
        EXPECT_FALSE(state.dataChanged);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(TimeEditorDialogTest, ATaskHasNoMaximumLength) {
    // Has to come before open(), because the check box text and the state of the maximum length
    // list are expected to follow the record's type.
    state.table.setField(1, field::Type, "Task");
    open();
    EXPECT_FALSE(list(Control::MaxLengthList)->isEnabled());
    EXPECT_EQ(control<QCheckBox>(Control::RepeatBox)->text(), QStringLiteral(" Repeat this Task"));
}

TEST_F(TimeEditorDialogTest, TheHelpLineAndTheFocusMarksFollowTheControls) {
    open();
    helpLines.clear();
    list(Control::MinuteBox)->setFocus();
    ASSERT_FALSE(helpLines.empty());
    EXPECT_EQ(helpLines.back().rfind("Sets the hour, minute and second", 0), 0u);
    // Hour, minute and second share this caption, so the focus in the minute box marks it.
    EXPECT_TRUE(fieldMarked(label(Control::RunTimeCaption)));
    box(Control::CountBox)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fieldMarked(label(Control::RunTimeCaption)));
    // The count box has no caption of its own; the repeat check box is marked in its place.
    EXPECT_TRUE(fieldMarked(dialog->widget(Control::RepeatBox)));
    dialog->widget(Control::OkButton)->setFocus();
    EXPECT_EQ(helpLines.back(), "Exit Time editor (save changes) and return to main screen.");
    EXPECT_FALSE(fieldMarked(dialog->widget(Control::RepeatBox)));

    QTest::mouseMove(dialog->widget(Control::CancelButton));
    EXPECT_EQ(helpLines.back(), "Exit Time editor (don't save changes) and return to main screen.");
    QTest::mouseMove(label(Control::IntervalCaption));
    EXPECT_EQ(helpLines.back().rfind("Interval at which to repeat this event.", 0), 0u);
    // Moves to the lower left corner, clear of the controls, so that the dialog itself is under
    // the pointer.
    QTest::mouseMove(dialog.get(), QPoint(2, dialog->height() - 2));
    EXPECT_EQ(helpLines.back(), "") << "the background empties it";
}

}  // namespace
}  // namespace zelvaret::testing
