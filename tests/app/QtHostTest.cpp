/*
 * Calls QtHost as the program does and checks what real Qt widgets show and what comes back.
 * Questions and the picker block their caller in a nested event loop, so a test arms a timer
 * first, and the timer's slot plays the user while the call waits. Slots find their box or picker
 * through QApplication's lists of widgets, which the whole process shares; windows and cursors
 * left over would therefore be seen by later tests. What a slot notes is compared after the host's
 * call has returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <vector>

#include "core/AppState.h"
#include "support/TempDir.h"
#include "ui/MainWindowHarness.h"
#include "ui/QtHost.h"
#include "ui/windows/PickerDialog.h"

namespace zelvaret {
namespace {

using testing::MainWindowHarness;
using testing::makeRecord;

// A copy of what a box showed, so that it can be checked after the call that opened the box has
// returned. The starting icon and default button differ from those the tests expect, so a box that
// was never noted fails the comparison.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next modal box by pressing Enter (its default button), after
// noting what it shows.
void answerNextBoxWithEnter(BoxSeen& seen) {
    // Has to be armed before the blocking call. The slot keeps a reference, so seen must live
    // until the timer has fired.
    QTimer::singleShot(10, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // defaultButton() gives the push button itself; standardButton() turns it back into the
        // Yes or No that the tests compare.
        seen.defaultButton = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST(QtHost, QuestionsAreYesNoBoxesWithTheGivenDefault) {
    // One row: the default asked for, the answer Enter must then give, and the button that must be
    // marked as default in the box.
    struct Case {
        DefaultButton defaultButton;
        bool answer;
        QMessageBox::StandardButton shown;
    };
    const Case cases[] = {
        {DefaultButton::No, false, QMessageBox::No},
        {DefaultButton::Yes, true, QMessageBox::Yes},
    };
    for (const Case& c : cases) {
        AppState state;
        MainWindowHarness harness({makeRecord("Backup", "Event")});
        MainWindow& window = *harness.window;
        QtHost host(state, &window, [] {});
        BoxSeen seen;
        answerNextBoxWithEnter(seen);
        // Blocks until the timer's Enter. With No as default the answer is false, with Yes it is
        // true, so the default is tested by its effect as well as by its look.
        EXPECT_EQ(host.askYesNo("Exiting Zelvaret", " Exit Program?", c.defaultButton), c.answer);
        EXPECT_EQ(seen.title, QStringLiteral("Exiting Zelvaret"));
        EXPECT_EQ(seen.text, QStringLiteral(" Exit Program?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, c.shown);
    }
}

TEST(QtHost, LinesGoToTheMainWindow) {
    AppState state;
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    MainWindow& window = *harness.window;
    QtHost host(state, &window, [] {});
    host.setStatusLine("Currently running (Backup)");
    host.showErrorLine(" Error #76 Path not found In Sub Main");
    EXPECT_EQ(window.statusLineText(), QStringLiteral("Currently running (Backup)"));
    // The window adds a hint on how to remove the message, so only the beginning and the end of
    // the line are compared.
    EXPECT_TRUE(window.errorLineText().startsWith(QStringLiteral(" Error #76 Path not found")));
    EXPECT_TRUE(window.errorLineText().endsWith(QStringLiteral("to remove this message<-")));
}

// The program's picker once it shows, or null.
PickerDialog* shownPicker() {
    // Qt lists hidden top-level widgets too, hence the check for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<PickerDialog*>(widget);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

TEST(QtHost, ThePickerGivesTheChosenFilesDirectoryAndName) {
    testing::TempDir dir;
    dir.write("Other.dat", "");
    // The request below proposes this file; the test picks the other one, so a result that merely
    // echoes the proposal fails.
    dir.write("Event.dat", "");
    AppState state;
    QtHost host(state, nullptr, [] {});
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK");
        QString caption;
        QTimer answer;
        // Repeats every 20 ms until the picker is visible, as pickFile() gives no sign of when
        // that is.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            PickerDialog* dialog = shownPicker();
            if (!dialog) return;
            // Stopped before the click so that a further tick does not act on the picker again.
            answer.stop();
            caption = dialog->windowTitle();
            QListWidget* files = dialog->fileList();
            const QList<QListWidgetItem*> other =
                files->findItems(QStringLiteral("Other.dat"), Qt::MatchExactly);
            // Guards first() against an empty list. Cancelling lets pickFile() return, so a
            // missing entry does not leave the test waiting in the picker.
            if (other.size() != 1) return dialog->cancelButton()->click();
            // Selected in the Cancel round too: the empty result then comes from the button and
            // not from a missing choice.
            files->setCurrentItem(other.first());
            (cancel ? dialog->cancelButton() : dialog->okButton())->click();
        });
        answer.start(20);
        const std::optional<PickedFile> picked =
            host.pickFile({FilePickRequest::Mode::OpenDataFile, dir.dir(), "Event.dat"});
        EXPECT_EQ(caption, QStringLiteral("Open Event Data File"));
        if (cancel) {
            EXPECT_FALSE(picked.has_value());
        } else {
            ASSERT_TRUE(picked.has_value());
            // In open mode the directory comes back with its trailing separator, as TempDir gives
            // it; save mode differs, see the next test.
            EXPECT_EQ(picked->dir, dir.dir());
            EXPECT_EQ(picked->name, "Other.dat");
        }
    }
}

TEST(QtHost, SaveAsAsksInAQuestionBoxBeforeWritingOverAFile) {
    testing::TempDir dir;
    dir.write("Event.dat", "");
    AppState state;
    QtHost host(state, nullptr, [] {});
    host.setBusy(true);                         // as the Save As command does
    std::vector<bool> answers = {false, true};  // No stays open, Yes writes over
    std::vector<BoxSeen> seen(answers.size());
    // Index of the next question, into both answers and seen.
    std::size_t asked = 0;
    // Starts as the wrong shape, so the check at the end fails if the picker was never looked at.
    Qt::CursorShape pointerInPicker = Qt::WaitCursor;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // Looked for first: while the question is open it is the active modal widget, on top of a
        // picker that is still visible.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Keeps the index within the two prepared entries should a third question come.
            if (asked >= answers.size()) return box->reject();
            seen[asked].title = box->windowTitle();
            seen[asked].text = box->text();
            seen[asked].defaultButton = box->standardButton(box->defaultButton());
            // The index moves on after its use: question 0 gets No, question 1 gets Yes.
            box->button(answers[asked++] ? QMessageBox::Yes : QMessageBox::No)->click();
            return;
        }
        PickerDialog* dialog = shownPicker();
        if (!dialog || QApplication::activeModalWidget() != dialog) return;
        // No override cursor means the ordinary arrow. The host is busy here, so the picker has to
        // lift the wait cursor while the user works in it.
        pointerInPicker = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                         : Qt::ArrowCursor;
        if (asked >= answers.size()) return;
        // Differs from the existing Event.dat in case only. The question quotes the name as typed,
        // while the result carries the name on disk.
        dialog->nameBox()->setText(QStringLiteral("event.DAT"));
        // Clicked once this slot has returned: the question box that OK
        // opens needs this timer again.
        QTimer::singleShot(0, dialog->okButton(), &QPushButton::click);
    });
    answer.start(20);
    const std::optional<PickedFile> picked =
        host.pickFile({FilePickRequest::Mode::SaveDataFile, dir.dir(), "Event.dat"});
    answer.stop();
    ASSERT_EQ(asked, 2u);
    for (const BoxSeen& box : seen) {
        EXPECT_EQ(box.title, QStringLiteral("Overwrite File"));
        EXPECT_EQ(box.text, QString::fromStdString("The filename " + dir.dir() +
                                                   "event.DAT already exists, do you want to "
                                                   "write over this file?"));
        EXPECT_EQ(box.defaultButton, QMessageBox::No);
    }
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->dir + "/", dir.dir());  // no separator in save mode
    EXPECT_EQ(picked->name, "Event.dat");     // the file asked about
    EXPECT_EQ(pointerInPicker, Qt::ArrowCursor);
    // The wait cursor is back once the picker has closed, as the host is still busy.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Pairs with setBusy(true) above; an override cursor belongs to the whole application, not to
    // this host.
    host.setBusy(false);
}

TEST(QtHost, EndProgramRunsTheEndAction) {
    AppState state;
    int ended = 0;
    QtHost host(state, nullptr, [&] { ++ended; });
    host.endProgram();
    EXPECT_EQ(ended, 1);
}

TEST(QtHost, AnAlarmShowsItsTextWithoutWaiting) {
    AppState state;
    state.table.setField(0, field::AlarmText, "Time for the meeting");
    QtHost host(state, nullptr, [] {});
    host.showAlarm(0);  // returns at once: the box is not modal
    host.showAlarm(5);  // no such row: nothing to show
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible()) {
            ++boxes;
            EXPECT_EQ(box->text(), QStringLiteral("Time for the meeting"));
            // Closed here because the box is not modal and nobody else answers it; left open, it
            // would be found by later searches of the top-level widgets.
            box->close();
        }
    }
    EXPECT_EQ(boxes, 1);

    std::vector<int> shown;
    // From here on the host hands over the row number, and the receiver has to look up the text
    // itself.
    host.setAlarmShower([&](int row) { shown.push_back(row); });
    host.showAlarm(0);  // the alarm window, once there is one
    EXPECT_EQ(shown, std::vector<int>{0});
}

}  // namespace
}  // namespace zelvaret
