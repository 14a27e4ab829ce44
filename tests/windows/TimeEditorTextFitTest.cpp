// The time editor's texts read whole with the desktop's sans fonts; run once
// per scale factor (QT_SCALE_FACTOR 1, 1.5 and 2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>

#include "WindowsFixture.h"
#include "support/TextFit.h"
#include "ui/windows/TimeEditorDialog.h"

namespace zelvaret::testing {
namespace {

// Gives the dialog the same moment on each call, so any text it derives from the current time has
// the same width in each run.
class FixedClock : public Clock {
  public:
    LocalDateTime now() const override { return {2026, 12, 23, 15, 40, 5, 0, 4}; }
};

TEST(TEXT_FIT_SUITE(TimeEditorTextFit), EveryStateShowsItsTextsWhole) {
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty());
    // The font belongs to the whole application, so it is saved here, used as the base for each
    // family, and put back after the loops. The assertion above can return early because nothing
    // has been changed by then.
    const QFont original = QApplication::font();
    FixedClock clock;
    const DateTimeText dates("C");
    ScriptedMessageBoxes boxes;
    for (const QString& family : families) {
        QFont font = original;
        font.setFamily(family);
        // Set before the dialog is built, so its widgets are created and laid out with this
        // family.
        QApplication::setFont(font);
        for (const char* type : {"Event", "Alarm", "Task", "Multi"}) {
            for (const char* mode : {"By Day", "By Date"}) {
                SCOPED_TRACE((family + " " + type + " " + mode).toStdString());
                AppState state;
                EventRecord record = blankRecord();
                record[field::Type] = type;
                record[field::ScheduleMode] = mode;
                record[field::DayCode] = "3*+05115";
                record[field::DateCode] = "12-24-1999*+05104";
                state.table.replaceAll({record});
                state.displayOrder = {{0}};
                TimeEditorDialog dialog(state, std::string("When to run this ") + type, clock,
                                        dates, nullptr, boxes);
                dialog.show();
                EXPECT_EQ(clippedTexts(dialog), QStringList{});
                // Captions and controls do not run into each other.
                const QList<QWidget*> children =
                    dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                // Compares the exact meta-object, so only a plain QFrame matches. A QLabel derives
                // from QFrame but has its own meta-object and stays in the overlap check, while a
                // group frame is meant to surround other controls.
                const auto isGroupFrame = [](const QWidget* w) {
                    return w->metaObject() == &QFrame::staticMetaObject;
                };
                for (const QWidget* a : children) {
                    for (const QWidget* b : children) {
                        // Comparing the addresses takes each pair once and never pairs a widget
                        // with itself. Hidden widgets are skipped because they cannot cover
                        // anything on screen.
                        if (a >= b || !a->isVisible() || !b->isVisible()) continue;
                        if (isGroupFrame(a) || isGroupFrame(b)) continue;
                        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                            << a->metaObject()->className() << " \""
                            << a->accessibleName().toStdString() << "\" / "
                            << b->metaObject()->className() << " \""
                            << b->accessibleName().toStdString() << "\"";
                    }
                }
                // Unlike the overlap check, this one covers hidden children as well. The geometry
                // of a direct child is in the dialog's own coordinates, so it can be held against
                // rect() without mapping.
                for (const QWidget* child : children)
                    EXPECT_TRUE(dialog.rect().contains(child->geometry()))
                        << child->metaObject()->className();
            }
        }
    }
    QApplication::setFont(original);
}

}  // namespace
}  // namespace zelvaret::testing
