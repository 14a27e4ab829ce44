#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "core/AppState.h"
#include "support/TempDir.h"
#include "ui/MainWindowHarness.h"
#include "ui/QtHost.h"

namespace zelvaret {
namespace {

using testing::MainWindowHarness;
using testing::makeRecord;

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
    QTimer::singleShot(10, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST(QtHost, QuestionsAreYesNoBoxesWithTheGivenDefault) {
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
    EXPECT_TRUE(window.errorLineText().startsWith(QStringLiteral(" Error #76 Path not found")));
    EXPECT_TRUE(window.errorLineText().endsWith(QStringLiteral("to remove this message<-")));
}

TEST(QtHost, ThePickerGivesTheChosenFilesDirectoryAndName) {
    testing::TempDir dir;
    const std::string chosen = dir.dir() + "Other.dat";
    { std::ofstream(chosen) << ""; }
    AppState state;
    QtHost host(state, nullptr, [] {});
    for (bool cancel : {false, true}) {
        // Answers the dialog once it shows (its directory is read first).
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (!dialog || !dialog->isVisible()) continue;
                answer.stop();
                if (cancel) {
                    dialog->reject();
                } else {
                    // Typed into the name box, as the user would.
                    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                        ->setText(QStringLiteral("Other.dat"));
                    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
                }
            }
        });
        answer.start(50);
        const std::optional<PickedFile> picked =
            host.pickFile({FilePickRequest::Mode::OpenDataFile, dir.dir(), "Event.dat"});
        if (cancel) {
            EXPECT_FALSE(picked.has_value());
        } else {
            ASSERT_TRUE(picked.has_value());
            EXPECT_EQ(picked->dir, dir.dir());
            EXPECT_EQ(picked->name, "Other.dat");
        }
    }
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
            box->close();
        }
    }
    EXPECT_EQ(boxes, 1);

    std::vector<int> shown;
    host.setAlarmShower([&](int row) { shown.push_back(row); });
    host.showAlarm(0);  // the alarm window, once there is one
    EXPECT_EQ(shown, std::vector<int>{0});
}

}  // namespace
}  // namespace zelvaret
