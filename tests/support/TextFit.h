#pragma once

// Checks that a window shows every fixed text whole: labels, buttons, check
// boxes, option buttons, group box titles and the entries of drop-down lists.
// Run a test that uses it once per scale factor (QT_SCALE_FACTOR) and font.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

// A text-fit test runs once per desktop scale, each run a program of its own
// (windows_text_fit_test in tests/windows/CMakeLists.txt, which defines the
// run's percentage and factor). TEXT_FIT_SUITE(Name) gives the suite a name
// per run (NameAt100, NameAt150, NameAt200), so that each run reports apart.
#ifndef ZELVARET_TEXT_FIT_PERCENT
#define ZELVARET_TEXT_FIT_PERCENT 100
#define ZELVARET_TEXT_FIT_SCALE 1
#endif
#define ZELVARET_TEXT_FIT_JOIN2(name, percent) name##At##percent
#define ZELVARET_TEXT_FIT_JOIN(name, percent) ZELVARET_TEXT_FIT_JOIN2(name, percent)
#define TEXT_FIT_SUITE(name) ZELVARET_TEXT_FIT_JOIN(name, ZELVARET_TEXT_FIT_PERCENT)

namespace zelvaret::testing {

namespace textfit {

inline QString visibleText(QString text) {
    // "&&" shows one ampersand, "&x" underlines x.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline QString describe(const QWidget* widget, const QString& text, int need, int room) {
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                            : widget->objectName(),
             text)
        .arg(need)
        .arg(room);
}

inline void checkLabel(const QLabel* label, QStringList& clipped) {
    if (label->text().isEmpty()) return;
    if (label->wordWrap() || Qt::mightBeRichText(label->text())) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height()) clipped << describe(label, label->text(), need, label->height());
        return;
    }
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics(label->font());
    const QString text = visibleText(label->text());
    const int needWidth = widestLine(metrics, text);
    const int needHeight = static_cast<int>(text.count(QLatin1Char('\n')) + 1) * metrics.height();
    if (needWidth > room.width()) clipped << describe(label, label->text(), needWidth, room.width());
    if (needHeight > room.height() + 1)
        clipped << describe(label, label->text(), needHeight, room.height());
}

inline void checkButton(const QAbstractButton* button, QStringList& clipped) {
    if (button->text().isEmpty()) return;
    const QFontMetrics metrics(button->font());
    const QString text = visibleText(button->text());
    int need = widestLine(metrics, text);
    QStyle* style = button->style();
    if (qobject_cast<const QCheckBox*>(button)) {
        need += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else if (qobject_cast<const QRadioButton*>(button)) {
        need += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    } else {
        need += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 2;
    }
    if (need > button->width()) clipped << describe(button, button->text(), need, button->width());
    const int needHeight = metrics.height();
    if (needHeight > button->height())
        clipped << describe(button, button->text(), needHeight, button->height());
}

inline void checkComboBox(const QComboBox* combo, QStringList& clipped) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const int need = metrics.horizontalAdvance(combo->itemText(i));
        if (need > field.width()) clipped << describe(combo, combo->itemText(i), need, field.width());
    }
    if (metrics.height() > field.height() + 2)
        clipped << describe(combo, QStringLiteral("(line height)"), metrics.height(), field.height());
}

inline void checkGroupBox(const QGroupBox* box, QStringList& clipped) {
    if (box->title().isEmpty()) return;
    const QFontMetrics metrics(box->font());
    const int need = metrics.horizontalAdvance(visibleText(box->title())) + 16;
    if (need > box->width()) clipped << describe(box, box->title(), need, box->width());
}

}  // namespace textfit

// The fixed texts of a window (and of the widgets in it) that do not fit; an
// empty list when everything reads whole. Hidden widgets are skipped: call it
// once for each state of the window whose texts differ. The entries of list
// boxes are checked only when asked for (their entries are often user data
// that scrolls).
inline QStringList clippedTexts(const QWidget& window, const QList<const QListWidget*>& lists = {}) {
    QStringList clipped;
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<const QWidget*>()) widgets << child;
    for (const QWidget* widget : widgets) {
        if (!widget->isVisibleTo(&window) && widget != &window) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->pixmap().isNull()) textfit::checkLabel(label, clipped);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            textfit::checkButton(button, clipped);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            textfit::checkComboBox(combo, clipped);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            textfit::checkGroupBox(box, clipped);
        }
    }
    for (const QListWidget* list : lists) {
        const QFontMetrics metrics(list->font());
        const int room = list->viewport()->width() - 4;
        for (int i = 0; i < list->count(); ++i) {
            const int need = metrics.horizontalAdvance(list->item(i)->text());
            if (need > room) clipped << textfit::describe(list, list->item(i)->text(), need, room);
        }
    }
    return clipped;
}

// The application's font set to a family for the guard's lifetime.
class FontFamilyGuard {
  public:
    explicit FontFamilyGuard(const QString& family) : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setFamily(family);
        QApplication::setFont(font);
    }
    FontFamilyGuard(const FontFamilyGuard&) = delete;
    FontFamilyGuard& operator=(const FontFamilyGuard&) = delete;
    ~FontFamilyGuard() { QApplication::setFont(saved_); }

  private:
    QFont saved_;
};

// The sans fonts a Debian desktop uses by default that are installed here:
// DejaVu Sans always (the build installs it), Noto Sans where present.
inline QStringList desktopSansFamilies() {
    QStringList families;
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}) {
        if (QFontDatabase::families().contains(family)) families << family;
    }
    return families;
}

}  // namespace zelvaret::testing
