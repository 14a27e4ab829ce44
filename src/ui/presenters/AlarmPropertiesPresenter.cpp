/*
 * Edits one alarm record through the shared edit buffer. The constructor has the buffer loaded and
 * the stored style matched to a list entry, after which the change handlers write into the
 * buffer's text fields and ok hands the whole buffer back. Alongside this, the focus and mouse
 * handlers pick a help text for the main window's line and track which caption is marked.
 */
#include "ui/presenters/AlarmPropertiesPresenter.h"

#include "core/Selection.h"
#include "ui/presenters/FieldHelp.h"
#include "ui/presenters/PropertiesEditorLoad.h"

namespace zelvaret {

namespace {

// The position in this list is what the dialog selects, the code is what the record stores.
// Position 3 stores "7" and position 4 stores "0", so the two numbers must not be exchanged.
const std::vector<AlarmStyleEntry> kStyles{
    {"Simple", "1"},          {"Flashing", "2"},         {"Loop Wave", "3"},
    {"Flash/Loop Wave", "7"}, {"Always On Top", "0"},    {"OnTop/Flash", "4"},
    {"OnTop/Loop Wave", "5"}, {"OnTop/Flash/Loop", "6"},
};

// The style whose code is the text, compared as text: an empty field names no
// style (although the alarm window reads it as 0).
int stylePosition(std::string_view code) {
    // The match is exact, so "01" or a code with a space finds no entry and ends at position 0.
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
        if (kStyles[i].code == code) return static_cast<int>(i);
    }
    return 0;
}

// The check box marks itself, and both wave buttons share one label. Ok and Cancel yield nullopt
// and so mark nothing.
std::optional<AlarmControl> captionMarkedBy(AlarmControl control) {
    switch (control) {
        case AlarmControl::Description:
            return AlarmControl::DescriptionCaption;
        case AlarmControl::Message:
            return AlarmControl::MessageCaption;
        case AlarmControl::StyleList:
            return AlarmControl::StyleCaption;
        case AlarmControl::PlayWave:
            return AlarmControl::PlayWave;
        case AlarmControl::SetWaveFile:
        case AlarmControl::ClearWaveFile:
            return AlarmControl::WaveFileLabel;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

AlarmPropertiesPresenter::AlarmPropertiesPresenter(AppState& state, Host& host,
                                                   EditorWindows& windows)
    : state_(state), host_(host), windows_(windows) {
    // The load has to come first, because the next line reads the style from the buffer it fills.
    loadPropertiesEditor(state_, host_, kLoadPlace);
    // Going through styleChosen also rewrites the field: a stored "9" matches nothing, becomes
    // position 0 and is replaced by "1" in the buffer.
    styleChosen(stylePosition(field(field::Style)));
}

const std::vector<AlarmStyleEntry>& AlarmPropertiesPresenter::styleEntries() {
    return kStyles;
}

// The number is used as an index without a check; the callers here pass the constants of field.
std::string& AlarmPropertiesPresenter::field(int number) {
    return state_.editBuffer[static_cast<std::size_t>(number)];
}

const std::string& AlarmPropertiesPresenter::field(int number) const {
    return state_.editBuffer[static_cast<std::size_t>(number)];
}

const std::string& AlarmPropertiesPresenter::description() const {
    return field(field::Description);
}
const std::string& AlarmPropertiesPresenter::message() const {
    return field(field::AlarmText);
}
bool AlarmPropertiesPresenter::playWave() const {
    // Just the exact text "T" counts as checked; an empty field or "t" reads as off.
    return field(field::PlayWave) == "T";
}
const std::string& AlarmPropertiesPresenter::waveFileName() const {
    return field(field::WaveFile);
}

void AlarmPropertiesPresenter::descriptionChanged(std::string_view text) {
    field(field::Description) = text;
}

void AlarmPropertiesPresenter::messageChanged(std::string_view text) {
    field(field::AlarmText) = text;
}

void AlarmPropertiesPresenter::styleChosen(int position) {
    // A position outside the list, such as -1, leaves both the selection and the stored code as
    // they were.
    if (position < 0 || position >= static_cast<int>(kStyles.size())) return;
    styleSelection_ = position;
    field(field::Style) = kStyles[static_cast<std::size_t>(position)].code;
}

void AlarmPropertiesPresenter::playWaveChanged(bool checked) {
    field(field::PlayWave) = checked ? "T" : "F";
}

void AlarmPropertiesPresenter::setWaveFile() {
    FilePickRequest request;
    request.mode = FilePickRequest::Mode::WaveFile;
    request.startDir = field(field::WaveDir);
    request.startName = field(field::WaveFile);
    request.tracksDir = false;
    request.description = field(field::Description);
    const std::optional<PickedFile> picked = host_.pickFile(request);
    // Leaving before the two writes keeps the old directory and name together as a pair.
    if (!picked) return;
    field(field::WaveDir) = picked->dir;
    field(field::WaveFile) = picked->name;
}

void AlarmPropertiesPresenter::clearWaveFile() {
    field(field::WaveFile).clear();
    // The directory goes too, otherwise the next setWaveFile would still start in it.
    field(field::WaveDir).clear();
}

std::optional<std::string> AlarmPropertiesPresenter::hoverText(AlarmControl control) const {
    const auto code = [](std::string_view name) { return fieldHelpText(kCaption, name); };
    switch (control) {
        case AlarmControl::DescriptionCaption:
        case AlarmControl::Description:
            return code("T1");
        case AlarmControl::Message:
            return code("T2");
        case AlarmControl::StyleCaption:
            return code("L5");
        case AlarmControl::PlayWave:
            return code("C1");
        case AlarmControl::WaveFileLabel:
        case AlarmControl::SetWaveFile:
            return code("B2");
        case AlarmControl::ClearWaveFile:
            return code("B1");
        case AlarmControl::Ok:
            return code("OK");
        case AlarmControl::Cancel:
            return code("EX");
        case AlarmControl::Background:
            // An empty string is a text to show and so blanks the line, whereas nullopt would make
            // showHelp do nothing.
            return std::string();
        case AlarmControl::MessageCaption:
        case AlarmControl::StyleList:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> AlarmPropertiesPresenter::focusText(AlarmControl control) const {
    switch (control) {
        case AlarmControl::StyleList:
            // Answered here because hoverText gives nullopt for the list itself and has this text
            // just for its caption.
            return fieldHelpText(kCaption, "L5");
        case AlarmControl::Description:
        case AlarmControl::Message:
        case AlarmControl::PlayWave:
        case AlarmControl::SetWaveFile:
        case AlarmControl::ClearWaveFile:
        case AlarmControl::Ok:
        case AlarmControl::Cancel:
            return hoverText(control);
        default:
            break;
    }
    return std::nullopt;
}

void AlarmPropertiesPresenter::showHelp(const std::optional<std::string>& text) {
    if (text) windows_.showHelp(*text);
}

void AlarmPropertiesPresenter::mouseOver(AlarmControl control) {
    showHelp(hoverText(control));
}

void AlarmPropertiesPresenter::focusGained(AlarmControl control) {
    showHelp(focusText(control));
    // A control without a caption leaves the mark alone; removing it is left to focusLost of the
    // control that set it.
    if (const std::optional<AlarmControl> caption = captionMarkedBy(control)) marked_ = caption;
}

void AlarmPropertiesPresenter::focusLost(AlarmControl control) {
    // The comparison protects a newer mark: if Message gains the focus before Description reports
    // its loss, marked_ is already MessageCaption and stays.
    if (marked_ && marked_ == captionMarkedBy(control)) marked_.reset();
}

void AlarmPropertiesPresenter::ok() {
    // Fields the dialog doesn't show are written as well, and so is a style code replaced at
    // opening, even if the user edited nothing.
    writeBackEditBuffer(state_, EditorFields::All);
}

}  // namespace zelvaret
