#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"

namespace zelvaret {

// The parts of the Alarm Properties dialog that have a help text, take the
// focus or carry a focus mark.
enum class AlarmControl {
    DescriptionCaption,
    Description,
    MessageCaption,  // "Alarm Text"
    Message,         // field 16
    StyleCaption,    // " Style"
    StyleList,       // field 14
    PlayWave,        // field 17
    WaveFileLabel,   // shows field 18
    SetWaveFile,
    ClearWaveFile,
    Ok,
    Cancel,
    Background,
};

// One entry of the style list and the code field 14 stores for it.
struct AlarmStyleEntry {
    std::string_view name;
    std::string_view code;
};

// The Alarm Properties dialog's rules. It works on AppState::editBuffer: the
// opening copies the selected record into it, every edit writes its field at
// once, OK writes all 30 fields back and sets dataChanged, Cancel writes
// nothing. The style list stores the alarm window's style codes, which are
// not in list order.
class AlarmPropertiesPresenter {
  public:
    static constexpr std::string_view kCaption = "Alarm Properties";
    static constexpr std::string_view kLoadPlace = "In frmAlarm.Load";

    // Opens the dialog on the selected record. A style code that names no
    // entry selects "Simple" and so becomes "1".
    AlarmPropertiesPresenter(AppState& state, Host& host, EditorWindows& windows);

    static const std::vector<AlarmStyleEntry>& styleEntries();

    const std::string& description() const;
    const std::string& message() const;
    int styleSelection() const { return styleSelection_; }
    bool playWave() const;
    // The wave file name shown beside "Set" (whether it exists is not tested).
    const std::string& waveFileName() const;

    void descriptionChanged(std::string_view text);
    // The message with its line breaks.
    void messageChanged(std::string_view text);
    void styleChosen(int position);
    void playWaveChanged(bool checked);
    // "Set": the wave file picker on fields 19 and 18; Cancel there keeps them.
    void setWaveFile();
    // "Clear": no wave file; "Play wave" stays as it is.
    void clearWaveFile();

    // The help line: each call shows the control's text, clears the line
    // (Background), or leaves it alone where the control has no text.
    void mouseOver(AlarmControl control);
    void focusGained(AlarmControl control);
    void focusLost(AlarmControl control);
    // The caption (or the wave file label) drawn in dark blue while its field
    // has the focus.
    std::optional<AlarmControl> markedCaption() const { return marked_; }

    // OK: all 30 fields back to the record selected now; dataChanged is set.
    void ok();

  private:
    std::string& field(int number);
    const std::string& field(int number) const;
    std::optional<std::string> hoverText(AlarmControl control) const;
    std::optional<std::string> focusText(AlarmControl control) const;
    void showHelp(const std::optional<std::string>& text);

    AppState& state_;
    Host& host_;
    EditorWindows& windows_;
    int styleSelection_ = 0;
    std::optional<AlarmControl> marked_;
};

}  // namespace zelvaret
