/*
 * Runs the picker dialog against a small real directory tree and checks what its modes list,
 * accept, refuse and show. open() builds a request, a presenter for it and a dialog on that
 * presenter, so a test reads the widgets for what is shown and the presenter for what was picked.
 * Sounds, help lines and message boxes are recorded in fixture members instead of reaching the
 * user. A test may call open() several times; each call replaces the dialog and presenter but
 * keeps what was recorded.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "WindowsFixture.h"
#include "support/FixtureFileSystem.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "support/TextFit.h"
#include "ui/windows/PickerDialog.h"

namespace zelvaret::testing {
namespace {

using Mode = FilePickRequest::Mode;

// Data/ Event.dat OTHER.DAT notes.txt, Sounds/ chime.wav Ding.WAV, Apps/
class PickerDialogTest : public ::testing::Test {
  protected:
    PickerDialogTest() {
        for (const char* dir : {"Apps", "Data", "Sounds"})
            std::filesystem::create_directory(tree.path(dir));
        // Extensions come in both cases, so the lists must match them without regard to case, and
        // notes.txt is the file that a data file list has to leave out.
        for (const char* file : {"Data/Event.dat", "Data/OTHER.DAT", "Data/notes.txt",
                                 "Sounds/chime.wav", "Sounds/Ding.WAV"})
            tree.write(file, "x");
        files.current = root();
        files.home = root();
    }

    // Cuts the last character, the closing separator, because std::filesystem gives an empty
    // filename for a path that ends in one, and a test looks up the tree's row by that name.
    std::string root() const { return tree.dir().substr(0, tree.dir().size() - 1); }

    // A picker on a directory of the tree, shown and active.
    void open(Mode mode, const std::string& startDir, const std::string& startName) {
        FilePickRequest request;
        request.mode = mode;
        request.startDir = tree.path(startDir);
        request.startName = startName;
        request.description = "Wake up";
        // The dialog works on the old presenter, so it has to be gone before the next statement
        // replaces that presenter.
        dialog.reset();
        presenter = std::make_unique<PickerPresenter>(
            request, files, host,
            PickerSound{[this](const std::string& path) { sounds.push_back("play " + path); },
                        [this] { sounds.push_back("stop"); }});
        dialog = std::make_unique<PickerDialog>(
            *presenter, [this](std::string_view text) { helpLines.emplace_back(text); }, boxes);
        dialog->show();
        dialog->activateWindow();
        // Focus and keys need an active window. A failed ASSERT here leaves open() alone, not the
        // calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    QStringList texts(const QListWidget* list) const {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        return shown;
    }
    int rowOf(const QListWidget* list, const QString& text) const {
        const int row = static_cast<int>(texts(list).indexOf(text));
        EXPECT_GE(row, 0) << text.toStdString();
        return row;
    }
    // Where a row shows, once the list has laid out its new rows.
    // The pointer moving over the dialog's background.
    void moveOverBackground() const {
        // Sent straight to the dialog, so it does not depend on where the real pointer is or on
        // which child lies at that point.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), dialog->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &move);
    }
    // The centre is in viewport coordinates, so clicks at it go to list->viewport(). Pending
    // events run first because a freshly filled list may not have placed its rows yet.
    QPoint centreOf(const QListWidget* list, int row) const {
        QCoreApplication::processEvents();
        return list->visualItemRect(list->item(row)).center();
    }

    TempDir tree;
    FixtureFileSystem files;
    ScriptedHost host;
    ScriptedMessageBoxes boxes;
    std::vector<std::string> helpLines;
    std::vector<std::string> sounds;
    // Declared after everything the callbacks write to and before the dialog: members are
    // destroyed in reverse order, so the dialog goes first, then the presenter, then the rest.
    std::unique_ptr<PickerPresenter> presenter;
    std::unique_ptr<PickerDialog> dialog;
};

TEST_F(PickerDialogTest, OpensOnTheStartDirectoryWithTheModesLook) {
    open(Mode::OpenDataFile, "Data", "OTHER.DAT");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open Event Data File"));
    EXPECT_EQ(texts(dialog->fileList()), (QStringList{"Event.dat", "OTHER.DAT"}));
    EXPECT_EQ(dialog->fileList()->currentItem()->text(), QStringLiteral("OTHER.DAT"));
    EXPECT_EQ(dialog->directoryList()->currentItem()->text(), QStringLiteral("Data"));
    EXPECT_EQ(dialog->driveList()->currentText(), QStringLiteral("Home"));
    EXPECT_EQ(dialog->nameBox()->text(), QStringLiteral("OTHER.DAT"));
    EXPECT_FALSE(dialog->nameBox()->isEnabled());
    // QDialog presses a default button on Return; with neither flag set on OK, Return in a list
    // stays free to open a directory.
    EXPECT_FALSE(dialog->okButton()->isDefault());
    EXPECT_FALSE(dialog->okButton()->autoDefault());
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);

    // Every field has a name for a screen reader and a caption that leads to it.
    QList<QWidget*> buddies;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) buddies << label->buddy();
    for (QWidget* field :
         {static_cast<QWidget*>(dialog->directoryList()), static_cast<QWidget*>(dialog->fileList()),
          static_cast<QWidget*>(dialog->driveList()), static_cast<QWidget*>(dialog->nameBox())}) {
        EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
        EXPECT_TRUE(buddies.contains(field)) << field->objectName().toStdString();
    }

    // The tab order follows the layout: lists, then the boxes below, then the buttons.
    open(Mode::SaveDataFile, "Data", "Event.dat");
    EXPECT_TRUE(dialog->nameBox()->isEnabled());
    dialog->directoryList()->setFocus();
    QList<QWidget*> order;
    // Each Tab goes to whichever widget has the focus by then, so five presses from the directory
    // list visit the other five fields and buttons. The name box is among them only because this
    // mode enables it.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    EXPECT_EQ(order, (QList<QWidget*>{dialog->fileList(), dialog->driveList(), dialog->nameBox(),
                                      dialog->okButton(), dialog->cancelButton()}));
}

TEST_F(PickerDialogTest, EnterSpaceAndDoubleClickOpenTheHighlightedDirectory) {
    struct Case {
        const char* how;
        Qt::Key key;  // Key_unknown: a double-click
    };
    const Case cases[] = {{"Return", Qt::Key_Return},
                          {"Enter", Qt::Key_Enter},
                          {"Space", Qt::Key_Space},
                          {"double-click", Qt::Key_unknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open(Mode::WaveFile, "Data", "");
        QListWidget* directories = dialog->directoryList();
        const int treeRow =
            rowOf(directories, QString::fromStdString(std::filesystem::path(root()).filename()));
        directories->setFocus();
        // Data is open and Sounds is its sibling, so the tree itself is opened first to bring
        // Sounds into the list. That refills the list, which is why the row of Sounds is looked up
        // only afterwards.
        directories->setCurrentRow(treeRow);
        QTest::keyClick(directories, Qt::Key_Return);  // the tree: its three directories below
        const int soundsRow = rowOf(directories, QStringLiteral("Sounds"));
        directories->setCurrentRow(soundsRow);
        if (c.key == Qt::Key_unknown) {
            const QPoint at = centreOf(directories, soundsRow);
            QTest::mouseClick(directories->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(directories->viewport(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
        } else {
            QTest::keyClick(directories, c.key);
        }
        EXPECT_EQ(presenter->directoryPath(), tree.path("Sounds"));
        EXPECT_EQ(directories->currentItem()->text(), QStringLiteral("Sounds"));
        // With chime before Ding the order ignores case; by character code the capital D would
        // come first.
        EXPECT_EQ(texts(dialog->fileList()), (QStringList{"chime.wav", "Ding.WAV"}));
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(PickerDialogTest, DoubleClickOnAFileAcceptsItAndEscapeCancels) {
    open(Mode::OpenDataFile, "Data", "Event.dat");
    QListWidget* fileList = dialog->fileList();
    const int other = rowOf(fileList, QStringLiteral("OTHER.DAT"));
    QTest::mouseClick(fileList->viewport(), Qt::LeftButton, {}, centreOf(fileList, other));
    // One click only fills the name box; the double-click accepts.
    EXPECT_EQ(dialog->nameBox()->text(), QStringLiteral("OTHER.DAT"));
    QTest::mouseDClick(fileList->viewport(), Qt::LeftButton, {}, centreOf(fileList, other));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(presenter->result());
    // The directory ends in a separator here, while the save test below expects none.
    EXPECT_EQ(presenter->result()->dir, tree.path("Data/"));
    EXPECT_EQ(presenter->result()->name, "OTHER.DAT");

    open(Mode::OpenDataFile, "Data", "Event.dat");
    QTest::mouseClick(dialog->fileList()->viewport(), Qt::LeftButton, {},
                      centreOf(dialog->fileList(), other));
    QTest::keyClick(dialog->fileList(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(presenter->result());
    // After a cancel there is no result, and the picked directory and name are still those the
    // request started with, although OTHER.DAT was clicked.
    EXPECT_EQ(presenter->pickedDir(), tree.path("Data"));
    EXPECT_EQ(presenter->pickedName(), "Event.dat");
}

TEST_F(PickerDialogTest, ANameSetThroughTheAccessibilityInterfaceCountsAndIsChecked) {
    open(Mode::SaveDataFile, "Data", "Event.dat");
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog->nameBox());
    ASSERT_NE(box, nullptr);
    // Text set this way arrives without key presses, and QLineEdit then signals textChanged but
    // not textEdited. The dialog still has to check this text, not the Event.dat it opened with.
    box->setText(QAccessible::Value, QStringLiteral("notes.txt"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Zelvaret");
    EXPECT_EQ(boxes.shown[0].text, "Bad extension!  Zelvaret data files must end in \".DAT\" ");
    EXPECT_TRUE(dialog->isVisible());

    // The refused name left the dialog open, so the same interface serves again. Copy.dat does not
    // exist yet, which saving allows.
    box->setText(QAccessible::Value, QStringLiteral("Copy.dat"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(presenter->result());
    EXPECT_EQ(presenter->result()->dir, tree.path("Data"));
    EXPECT_EQ(presenter->result()->name, "Copy.dat");
}

TEST_F(PickerDialogTest, AVanishedDriveIsReportedAndTheDriveListGoesBack) {
    std::filesystem::create_directory(tree.path("Stick"));
    // With home moved to Stick, Data lies outside it and its drive becomes the root. Stick is
    // removed only after the dialog has opened, so the failure comes at the moment the drive is
    // chosen.
    files.home = tree.path("Stick");
    open(Mode::OpenDataFile, "Data", "");
    EXPECT_EQ(dialog->driveList()->currentText(), QStringLiteral("/ (root)"));
    std::filesystem::remove(tree.path("Stick"));
    dialog->driveList()->setFocus();
    QTest::keyClick(dialog->driveList(), Qt::Key_Down);  // to "Home"
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "DRIVE ERROR");
    EXPECT_EQ(boxes.shown[0].text,
              "Unable to access drive Home .  Please check that the drive door is closed, and the "
              "disk is OK.");
    EXPECT_EQ(dialog->driveList()->currentText(), QStringLiteral("/ (root)"));
    EXPECT_EQ(presenter->directoryPath(), tree.path("Data"));
}

TEST_F(PickerDialogTest, TheWaveFileListHelpsAndPlaysOnTheRightButton) {
    open(Mode::WaveFile, "Sounds", "chime.wav");
    QListWidget* fileList = dialog->fileList();
    fileList->setFocus();
    ASSERT_FALSE(helpLines.empty());
    EXPECT_EQ(helpLines.back(), "Right-click to test wave file. Double click to select.");
    moveOverBackground();
    EXPECT_EQ(helpLines.back(), "");

    const int ding = rowOf(fileList, QStringLiteral("Ding.WAV"));
    // The right button plays the current file, chime.wav, and not the one under the pointer; the
    // release adds no further entry to sounds.
    QTest::mousePress(fileList->viewport(), Qt::RightButton, {}, centreOf(fileList, ding));
    QTest::mouseRelease(fileList->viewport(), Qt::RightButton, {}, centreOf(fileList, ding));
    EXPECT_EQ(fileList->currentItem()->text(), QStringLiteral("chime.wav"));  // not moved
    EXPECT_EQ(sounds, std::vector<std::string>{"play " + tree.path("Sounds/chime.wav")});
    QTest::keyClick(fileList, Qt::Key_Escape);
    EXPECT_EQ(sounds.back(), "stop");

    // Other modes leave the help line alone.
    helpLines.clear();
    open(Mode::OpenDataFile, "Data", "");
    dialog->fileList()->setFocus();
    moveOverBackground();
    // The record was emptied before the reopen, so a line sent while the old dialog is torn down
    // would fail this too.
    EXPECT_TRUE(helpLines.empty());
}

TEST_F(PickerDialogTest, TheFocusedListOrBoxShowsItsTextInDarkBlue) {
    open(Mode::CommandLineFile, "Data", "");
    const QColor darkBlue(0x00, 0x00, 0x80);
    QWidget* fields[] = {dialog->directoryList(), dialog->fileList(), dialog->driveList(),
                         dialog->nameBox()};
    for (QWidget* focused : fields) {
        SCOPED_TRACE(focused->objectName().toStdString());
        focused->setFocus();
        // All four fields are checked for every focus, so a field that has lost the focus must be
        // back to black.
        for (QWidget* field : fields) {
            const QColor expected = field == focused ? darkBlue : QColor(Qt::black);
            EXPECT_EQ(field->palette().color(QPalette::Text), expected)
                << field->objectName().toStdString();
        }
    }
}

// Registered once per scale factor (QT_SCALE_FACTOR 1, 1.5 and 2).
TEST_F(PickerDialogTest, TEXT_FIT_SUITE(Texts)) {
    const QFont applicationFont = QApplication::font();
    const Mode modes[] = {Mode::Program,          Mode::ReloadProgram, Mode::CommandLineFile,
                          Mode::WorkingDirectory, Mode::WaveFile,      Mode::ConditionFile,
                          Mode::OpenDataFile,     Mode::SaveDataFile};
    for (const QString& family : desktopSansFamilies()) {
        SCOPED_TRACE(family.toStdString());
        // The font is application-wide and has to be set before open() builds the dialogs that are
        // measured with it. It is put back at the end for the tests that follow.
        QApplication::setFont(QFont(family));
        for (Mode mode : modes) {
            SCOPED_TRACE(static_cast<int>(mode));
            open(mode, "Data", "Event.dat");
            // Also the drive list's entries, the names the program gives the drives.
            EXPECT_EQ(clippedTexts(*dialog), QStringList());
        }
    }
    QApplication::setFont(applicationFont);
}

}  // namespace
}  // namespace zelvaret::testing
