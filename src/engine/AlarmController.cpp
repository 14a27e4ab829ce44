/*
 * Drives an open alarm window: load fills and sizes the surface and sets the counters, the timer
 * handlers flash, replay the wave and end the alarm after its minutes, and closed does the final
 * clean-up. The record is looked up afresh through alarmRow in the shared state; load keeps just
 * the minute limit. The minute timer and the button only ask the surface to close, and the
 * clean-up waits for the call to closed.
 */
#include "engine/AlarmController.h"

#include "core/NumberText.h"
#include "core/PathText.h"
#include "core/TextCodec.h"

namespace zelvaret {

namespace {


constexpr int kTwipsPerCharacter = 11;
constexpr int kLabelExtra = 200;
constexpr int kWindowExtra = 1250;

}  // namespace

std::string AlarmController::field(int number) const {
    // A row that is not valid reads as empty text, so callers need no row check of their own.
    const EventTable& table = context_.state.table;
    const int row = context_.state.alarmRow;
    return table.validRow(row) ? std::string(table.field(row, number)) : std::string();
}

AlarmStyle AlarmController::style() const {
    return AlarmStyle::fromField(field(field::Style));
}

void AlarmController::playWave() {
    const int row = context_.state.alarmRow;
    EventTable& table = context_.state.table;
    if (!table.validRow(row)) return;
    std::string dir(table.field(row, field::WaveDir));
    // Without a folder the file name is not looked at, and a beep stands in for the wave.
    if (dir.empty()) {
        context_.platform.beep();
        return;
    }
    addBackslash(dir);
    table.setField(row, field::WaveDir, dir);
    context_.platform.playSound(dir + std::string(table.field(row, field::WaveFile)),
                                SoundOptions{.doNotInterrupt = true});
}

void AlarmController::load() {
    closed_ = false;
    ActivityLog& log = context_.log;
    log.append({log.shortDate() + " at " + log.systemTime(),
                "Running Alarm : " + field(field::Description)});
    surface_.setCaption(field(field::Description));
    const std::string& text = field(field::AlarmText);
    // 100 characters give 100 * 11 + 200 = 1300 twips for the label, 2550 for the window and 60 +
    // 1300 + 212 = 1572 for the button's top.
    const int labelHeight =
        static_cast<int>(characterCount(text)) * kTwipsPerCharacter + kLabelExtra;
    surface_.setHeights(labelHeight, kWindowExtra + labelHeight,
                        kLabelTop + labelHeight + kButtonHeight / 2);
    surface_.setText(text);
    surface_.centreOnScreen();
    colourIndex_ = 1;
    minuteCount_ = 1;
    autoCloseMinutes_ = leadingInteger(field(field::MaxRunMinutes));
    if (field(field::PlayWave) == "T") {
        playWave();
        context_.logLine("Play wave: " + field(field::WaveFile));
    }
    if (style().onTop) context_.platform.setWindowTopmost(surface_.window(), true);
}

void AlarmController::onSecondTimer() {
    const AlarmStyle current = style();
    if (current.flashing) {
        context_.platform.flashWindow(surface_.window());
        // load sets the index to 1, so the first flashing tick already shows colour 2.
        colourIndex_ = nextAlarmColourIndex(colourIndex_);
        surface_.setTextColour(alarmColour(colourIndex_));
        surface_.setText(field(field::AlarmText));
    }
    if (current.loopingWave && field(field::PlayWave) == "T") playWave();
}

void AlarmController::onMinuteTimer() {
    if (autoCloseMinutes_ == 0) return;
    // The count starts at 1: with a limit of 3, two ticks raise it to 3 and the third closes the
    // window.
    if (minuteCount_ < autoCloseMinutes_) {
        ++minuteCount_;
        return;
    }
    context_.logLine("Alarm shut off at " + context_.log.systemTime());
    surface_.close();
}

void AlarmController::onCloseButton() {
    context_.logLine("User Closed Alarm at " + context_.log.systemTime());
    surface_.close();
}

void AlarmController::closed() {
    // A repeated call must not log a second end or stop the sound again.
    if (closed_) return;
    closed_ = true;
    context_.log.append({"End Log", ""});
    surface_.stopTimers();
    if (style().loopingWave && field(field::PlayWave) == "T") context_.platform.stopSound();
}

}  // namespace zelvaret
