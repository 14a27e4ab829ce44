#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "WindowsFixture.h"
#include "ui/presenters/DisplayPrefix.h"
#include "ui/windows/LogViewer.h"

namespace zelvaret::testing {
namespace {

class LogViewerTest : public WindowsFixture {
  protected:
    void writeLog(const std::string& bytes) { dir.write("zelvaret.log", bytes); }
    std::unique_ptr<LogViewer> openViewer() {
        // The callback sets up the printer before printing, here to write a PDF to the path in
        // pdf. It captures the fixture, so a viewer must not outlive its test.
        return std::make_unique<LogViewer>(state, log, boxes, nullptr, [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
        });
    }
    // The PDF's text as poppler reads it.
    static QString pdfText(const std::string& path) {
        // The "-" makes pdftotext write to standard output. A tool that cannot start, hangs or
        // fails gives an empty string, in which the tests' searches then find nothing.
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QString::fromStdString(path), QStringLiteral("-")});
        if (!process.waitForFinished(20000) || process.exitCode() != 0) return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    static int pdfPages(const std::string& path) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
        if (!process.waitForFinished(20000)) return -1;
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
            // "Pages:" is six characters long, so a line "Pages:   3" leaves "   3", which is
            // trimmed and read as 3. Without such a line the result is -1, which no expected page
            // count matches.
            if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
        }
        return -1;
    }
    // Looks for pdftotext alone; pdfinfo comes in the same poppler-utils package.
    static bool havePoppler() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

    // The initializer may use dir because the base class is fully built before the members of this
    // class.
    std::string pdf = dir.path("printed.pdf");
};

TEST_F(LogViewerTest, ShowsTheLogAsOneTextBeginningWithALineBreak) {
    writeLog("12/24/1999 at 09:00:00 (Backup)\r\nEnd Event\r\n\r\n");
    auto viewer = openViewer();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Event Log"));
    // Each line of the file is put after a line break, instead of before one. The file has three
    // lines, the last of them empty, so the text begins with one break and ends with the single
    // break that precedes the empty line.
    EXPECT_EQ(viewer->text(),
              QStringLiteral("\r\n12/24/1999 at 09:00:00 (Backup)\r\nEnd Event\r\n"));
    EXPECT_EQ(viewer->textBox()->toPlainText(),
              QStringLiteral("\n12/24/1999 at 09:00:00 (Backup)\nEnd Event\n"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LogViewerTest, AnOverLongLineIsShownByItsStartAndKeptWholeForPrinting) {
    // The line is plain ASCII, so the limit in bytes can be compared with a count of characters
    // below.
    const std::string description(30000, 'd');
    writeLog("01/05/26 at 08:59:00 (" + description + ")\r\nEnd Event\r\n");
    auto viewer = openViewer();
    const QStringList shown = viewer->textBox()->toPlainText().split(QLatin1Char('\n'));
    // Three parts: the empty one before the leading break, the shortened line and "End Event".
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1].size(), static_cast<qsizetype>(kDisplayPrefixBytes));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("01/05/26 at 08:59:00 (ddd")));
    EXPECT_EQ(shown[2], QStringLiteral("End Event"));
    EXPECT_EQ(viewer->text(), QString::fromStdString("\r\n01/05/26 at 08:59:00 (" + description +
                                                     ")\r\nEnd Event"));
}

TEST_F(LogViewerTest, ALogPastFortyThousandBytesIsRotatedWhenTheViewerOpens) {
    // The two sizes lie on either side of the limit: 40000 bytes still stay, 40001 are rotated.
    for (const std::size_t size : {std::size_t{40000}, std::size_t{40001}}) {
        SCOPED_TRACE(size);
        // Both rounds share one fixture, so the boxes of the first must not count in the second.
        boxes.shown.clear();
        dir.write("Eventlog.old", "older generation\r\n");
        // The two bytes taken off make room for CR LF, so the file is exactly size bytes long.
        const std::string content = std::string(size - 2, 'x') + "\r\n";
        writeLog(content);
        auto viewer = openViewer();
        const bool rotated = size > 40000;
        ASSERT_EQ(boxes.shown.size(), rotated ? 1u : 0u);
        if (rotated) {
            EXPECT_EQ(boxes.shown[0].title, "Purging log file");
            EXPECT_EQ(boxes.shown[0].text,
                      "The log file has grown too large.  Zelvaret has saved the previous log "
                      "file as \"Eventlog.old\" and created a new log file.");
            EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Icon::Exclamation);
            EXPECT_EQ(dir.read("Eventlog.old"), content) << "replaces the older generation";
            EXPECT_EQ(dir.read("zelvaret.log"), "");
            EXPECT_TRUE(viewer->text().isEmpty());
        } else {
            EXPECT_EQ(dir.read("zelvaret.log"), content);
            // The sizes agree because the leading break adds two characters while the final CR LF
            // of the file is dropped: 2 + 39998 = 40000.
            EXPECT_EQ(viewer->text().size(), static_cast<qsizetype>(size));
        }
    }
}

TEST_F(LogViewerTest, TypingChangesNothing) {
    writeLog("Running Alarm : Stand up\r\n");
    auto viewer = openViewer();
    viewer->show();
    const QString before = viewer->textBox()->toPlainText();
    viewer->textBox()->setFocus();
    // Three ways to alter a text are tried: inserting, deleting backwards and deleting forwards.
    QTest::keyClicks(viewer->textBox(), "typed");
    QTest::keyClick(viewer->textBox(), Qt::Key_Backspace);
    QTest::keyClick(viewer->textBox(), Qt::Key_Delete);
    EXPECT_EQ(viewer->textBox()->toPlainText(), before);
}

TEST_F(LogViewerTest, TheFileMenuHoldsPrintClearAndExit) {
    writeLog("x\r\n");
    auto viewer = openViewer();
    QStringList items;
    const QList<QAction*> menus = viewer->menu()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    for (QAction* action : menus[0]->menu()->actions()) items << action->text();
    // The empty entry is the separator, an action without text.
    EXPECT_EQ(items, (QStringList{"&Print Log", "&Clear Log", "", "E&xit"}));
}

TEST_F(LogViewerTest, PrintLogAsksFirstAndPrintsTitleStampAndText) {
    if (!havePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    writeLog("01/05/26 at 08:59:00 (Backup)\r\nOpened : backup.sh\r\n\r\n");
    auto viewer = openViewer();
    // One answer is used up for each question; false stands for No.
    boxes.answers = {false};
    viewer->printLog();
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "No prints nothing";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Print Log File");
    EXPECT_EQ(boxes.shown[0].text, "Print \"Zelvaret.log\" to system default printer?");

    boxes.answers = {true};
    viewer->printLog();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    const qsizetype title = text.indexOf(QStringLiteral("Zelvaret Log File"));
    // The stamp shows the fixture's clock, 09:00:00, which differs from the 08:59:00 of the log
    // entry, so the two searches cannot hit the same text.
    const qsizetype stamp = text.indexOf(QStringLiteral("Printed 01/05/26 at 09:00:00"));
    const qsizetype body = text.indexOf(QStringLiteral("01/05/26 at 08:59:00 (Backup)"));
    const qsizetype last = text.indexOf(QStringLiteral("Opened : backup.sh"));
    // indexOf gives -1 for a missing text. With the title at 0 or later and each position greater
    // than the one before, all four are present and in this order.
    EXPECT_GE(title, 0) << text.toStdString();
    EXPECT_GT(stamp, title);
    EXPECT_GT(body, stamp);
    EXPECT_GT(last, body);
}

TEST_F(LogViewerTest, ALongLogGoesOnToFurtherPages) {
    if (!havePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::string content;
    for (int i = 1; i <= 300; ++i) content += "line " + std::to_string(i) + "\r\n";
    writeLog(content);
    auto viewer = openViewer();
    boxes.answers = {true};
    viewer->printLog();
    EXPECT_GE(pdfPages(pdf), 3);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("line 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("line 300"))) << "no line lost at a page break";
    // Exactly 300 hits mean that no line was dropped or printed twice where a page ends.
    EXPECT_EQ(text.count(QStringLiteral("line ")), 300);
}

TEST_F(LogViewerTest, ClearLogAsksThenEmptiesFileAndText) {
    writeLog("Closed editor\r\n");
    auto viewer = openViewer();
    // The first call is answered No and must leave both file and text alone; the second is
    // answered Yes.
    boxes.answers = {false, true};
    viewer->clearLog();
    EXPECT_EQ(dir.read("zelvaret.log"), "Closed editor\r\n");
    EXPECT_FALSE(viewer->text().isEmpty());
    viewer->clearLog();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "Erase Log File");
    EXPECT_EQ(boxes.shown[1].text, "Are you sure you want to erase the Event Log?");
    EXPECT_EQ(dir.read("zelvaret.log"), "");
    // Clearing empties the file but does not remove it.
    EXPECT_TRUE(std::filesystem::exists(dir.path("zelvaret.log")));
    EXPECT_TRUE(viewer->text().isEmpty());
    EXPECT_TRUE(viewer->textBox()->toPlainText().isEmpty());
}

TEST_F(LogViewerTest, WithoutALogViewAndClearSayItDoesNotExist) {
    // No log has been written in this test, so the notice appears and the call returns without a
    // viewer to close.
    LogViewer::viewLog(state, log, boxes, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "LogFile does not Exist.");

    writeLog("x\r\n");
    auto viewer = openViewer();
    // The file vanishes while the viewer is open, so clearLog has to look for it again. The single
    // further box is the notice: the question whether to erase is not asked.
    std::filesystem::remove(dir.path("zelvaret.log"));
    viewer->clearLog();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "LogFile does not Exist.");
    EXPECT_FALSE(std::filesystem::exists(dir.path("zelvaret.log"))) << "nothing is created";
}

TEST_F(LogViewerTest, ViewLogShowsTheViewerModallyAndReadsAfreshEachTime) {
    QStringList seen;
    // Closes the viewer once it is the modal window (viewLog processes
    // pending events before it opens the viewer).
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null while no viewer is the modal window, and the timer simply tries
        // again 5 ms later. Once closed, a viewer is no longer found, so each opening adds one
        // entry to seen.
        if (auto* viewer = qobject_cast<LogViewer*>(QApplication::activeModalWidget())) {
            seen << viewer->text();
            viewer->close();
        }
    });
    auto closeWhenShown = [&] { poll.start(); };
    writeLog("first\r\n");
    closeWhenShown();
    LogViewer::viewLog(state, log, boxes, nullptr);
    // The file is rewritten between the two openings; a text kept from the first would lack the
    // second line.
    writeLog("first\r\nsecond\r\n");
    closeWhenShown();
    LogViewer::viewLog(state, log, boxes, nullptr);
    EXPECT_EQ(seen, (QStringList{"\r\nfirst", "\r\nfirst\r\nsecond"}));
}

}  // namespace
}  // namespace zelvaret::testing
