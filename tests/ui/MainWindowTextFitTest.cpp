// The main window's texts read whole with the desktop's sans fonts: captions,
// buttons, boxes, the header row, every cell text that a record's schedule,
// type and switch can give, the menu titles, and the help and error lines,
// which never run into each other. Run once per scale factor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "support/TextFit.h"
#include "ui/EventListModel.h"
#include "ui/EventListView.h"
#include "ui/MainMenuActions.h"
#include "ui/MainWindowHarness.h"
#include "ui/presenters/HelpTexts.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret::testing {
namespace {

// A record of each schedule form: the seven weekdays, every day, weekdays, a
// date and a date left unspecified, with the widest digits in the times.
std::vector<EventRecord> everyScheduleForm() {
    std::vector<EventRecord> records;
    const char* types[] = {"Event", "Alarm", "Task", "Multi"};
    for (int day = 0; day <= 8; ++day) {
        EventRecord record = makeRecord("Day " + std::to_string(day), types[day % 4], day % 2);
        record[field::DayCode] = std::to_string(day) + "*-00000";
        record[field::Hour] = "20";
        record[field::Minute] = "48";
        record[field::Second] = "08";
        records.push_back(record);
    }
    EventRecord dated = makeRecord("Dated", "Multi");
    dated[field::ScheduleMode] = "By Date";
    dated[field::DateCode] = "12-28-2028*-00000";
    records.push_back(dated);
    EventRecord unspecified = makeRecord("Unspecified", "Task", false);
    unspecified[field::ScheduleMode] = "By Date";
    records.push_back(unspecified);
    return records;
}

// The cell texts of the list that do not fit their cell (the Description
// column holds the user's own text, drawn cut with an ellipsis).
QStringList clippedCells(const EventListView& list) {
    QStringList clipped;
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const QFontMetrics metrics(list.font());
    const int barLeft = list.scrollBar()->geometry().left() - list.viewport()->geometry().left();
    for (int column = 0; column < kListColumnCount; ++column) {
        if (EventListModel::columnAt(column) == ListColumn::Description) continue;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex index = list.model()->index(row, column);
            const QRect cell = list.visualRect(index);
            const int right = std::min(cell.right() + 1, barLeft);
            const int room = right - cell.left() - 2 * margin;
            const QString text = index.data().toString();
            if (metrics.horizontalAdvance(text) > room) {
                clipped << QStringLiteral("cell \"%1\": needs %2, has %3")
                               .arg(text)
                               .arg(metrics.horizontalAdvance(text))
                               .arg(room);
            }
        }
    }
    const QHeaderView* header = list.horizontalHeader();
    const int headerMargin = list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < kListColumnCount; ++column) {
        const QString caption = list.model()->headerData(column, Qt::Horizontal).toString();
        const int need = QFontMetrics(header->font()).horizontalAdvance(caption) + 2 * headerMargin;
        if (need > header->sectionSize(column)) {
            clipped << QStringLiteral("header \"%1\": needs %2, has %3")
                           .arg(caption)
                           .arg(need)
                           .arg(header->sectionSize(column));
        }
    }
    return clipped;
}

QStringList clippedMenuTitles(MainWindow& window) {
    QStringList clipped;
    QMenuBar* bar = window.menuBar();
    for (QAction* action : bar->actions()) {
        const QRect place = bar->actionGeometry(action);
        if (place.right() >= bar->width()) clipped << action->text();
    }
    return clipped;
}

// Whether the help text, as the help box lays it out, ends above the error
// text (which stands bottom-aligned in the error line).
void expectHelpAboveError(MainWindow& window, const QString& help) {
    auto* helpBox = window.findChild<QLabel*>(QStringLiteral("helpLine"));
    QLabel* errorLine = window.errorLine();
    SCOPED_TRACE(help.left(40).toStdString());
    window.showHelp(toUtf8(help));
    EXPECT_LE(helpBox->heightForWidth(helpBox->width()), helpBox->height()) << "help cut off";
    EXPECT_LE(errorLine->heightForWidth(errorLine->width()), errorLine->height())
        << "error cut off";
    const int errorTextTop =
        errorLine->geometry().bottom() + 1 - errorLine->heightForWidth(errorLine->width());
    const int helpTextBottom = helpBox->geometry().top() +
                               helpBox->heightForWidth(helpBox->width()) -
                               helpBox->contentsMargins().bottom();
    EXPECT_LE(helpTextBottom, errorTextTop) << "help runs into the error line";
}

TEST(TEXT_FIT_SUITE(MainWindowTextFit), EveryStateShowsItsTextsWhole) {
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty());
    const QFont original = QApplication::font();
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        QFont font = original;
        font.setFamily(family);
        QApplication::setFont(font);
        std::vector<EventRecord> records = everyScheduleForm();
        records.resize(60, records.front());  // a list that needs its scroll bar
        MainWindowHarness harness(records);
        harness.start();
        MainWindow& window = *harness.window;
        window.setClockText(" Wed, 12/28/28  20:48:08");
        window.setFileName("Event.dat");
        window.setStatusLine("Currently running Morning routine");
        EventListView& list = *window.list();
        for (int row = 0; row < 4; ++row) {  // the Edit button follows each type
            list.showSelection(row);
            harness.window->presenter().list().select(row);
            SCOPED_TRACE(window.commandButton(0)->text().toStdString());
            EXPECT_EQ(clippedTexts(window), QStringList{});
        }
        EXPECT_EQ(clippedCells(list), QStringList{});
        EXPECT_EQ(clippedMenuTitles(window), QStringList{});

        for (const char* error : {"", " Error #53 File not found In Sub Main",
                                  " Error #31 No program is installed that opens "
                                  "/usr/share/doc/zelvaret/manual.html In frmEvent.Overview"}) {
            SCOPED_TRACE(error);
            window.showErrorLine(error);
            for (HelpTarget target :
                 {HelpTarget::HelpBox, HelpTarget::FileMenu, HelpTarget::EventMenu,
                  HelpTarget::StatusLine, HelpTarget::ToolbarCopy}) {
                expectHelpAboveError(window, fromUtf8(helpTextFor(target)));
            }
        }
    }
    QApplication::setFont(original);
}

}  // namespace
}  // namespace zelvaret::testing
