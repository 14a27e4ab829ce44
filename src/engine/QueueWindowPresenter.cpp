/*
 * Turns the termination queue into list lines, and the selected line back into a queue entry for
 * the buttons. Each line carries its entry number, so select(), which stores a line index, and the
 * button actions, which need an entry, meet in selectedEntry(). Both actions ask the host first
 * and leave the queue alone unless the answer is Yes.
 */
#include "engine/QueueWindowPresenter.h"

#include <cmath>

namespace zelvaret {

namespace {

constexpr std::string_view kClearTitle = "Clear Selection";

}  // namespace

QueueWindowPresenter::QueueWindowPresenter(TerminationQueue& queue, Host& host, Measure measure)
    : queue_(queue), host_(host), measure_(std::move(measure)) {}

std::string QueueWindowPresenter::lineFor(int entry) const {
    const QueueEntry& e = queue_.entry(entry);
    // Rounded down: 12.7 seconds left shows as 12, and less than one second as 0.
    const std::string seconds =
        std::to_string(static_cast<long long>(std::floor(queue_.secondsLeft(entry))));
    const std::string number = "Event #" + std::to_string(e.row);
    const std::string ends = " ends in: " + seconds + " seconds";
    std::string longText = number + " " + e.programText + " " + e.nameTag + ends;
    // Strictly less, so a text exactly as wide as the list gives way to the next shorter form. The
    // last form is returned unmeasured, whatever the width.
    if (measure_(longText) < listWidth_) return longText;
    std::string middleText = number + " " + e.nameTag + ends;
    if (measure_(middleText) < listWidth_) return middleText;
    return number + ends;
}

void QueueWindowPresenter::fillLines() {
    lines_.clear();
    for (int entry = 1; entry <= TerminationQueue::kCapacity; ++entry) {
        if (queue_.isInUse(entry) && queue_.secondsLeft(entry) > 0) {
            lines_.push_back({lineFor(entry), entry});
        }
    }
}

void QueueWindowPresenter::activate() {
    if (queue_.countInUse() == 0) {
        lines_.push_back({std::string(kEmptyLine), 0});
        return;
    }
    fillLines();
}

void QueueWindowPresenter::refresh(int selectedIndex) {
    if (queue_.countInUse() == 0) {
        lines_.assign(1, Line{std::string(kEmptyLine), 0});
        selected_ = -1;
        buttonsEnabled_ = false;
        return;
    }
    fillLines();
    // Checked against the newly filled list, which may be shorter than the one the index came
    // from.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(lines_.size())) {
        selected_ = selectedIndex;
        buttonsEnabled_ = true;
    } else {
        selected_ = -1;
        buttonsEnabled_ = false;
    }
}

void QueueWindowPresenter::select(int index) {
    selected_ = index >= 0 && index < static_cast<int>(lines_.size()) ? index : -1;
}

// Tests the range again because activate() refills the lines without touching selected_. The
// result 0 stands for no entry.
int QueueWindowPresenter::selectedEntry() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(lines_.size())) return 0;
    return lines_[static_cast<std::size_t>(selected_)].entry;
}

void QueueWindowPresenter::clearSelected() {
    const int entry = selectedEntry();
    if (!queue_.isInUse(entry)) return;
    const std::string text = "Are you sure you want to clear " + queue_.entry(entry).nameTag +
                             " from the Event Que?" +
                             "  Clearing this event frm the Que will stop Zelvaret from "
                             "shutting it down.";
    if (!host_.askYesNo(kClearTitle, text, DefaultButton::No)) return;
    queue_.clearEntry(entry);
}

void QueueWindowPresenter::endSelectedNow() {
    const int entry = selectedEntry();
    if (!queue_.isInUse(entry)) return;
    const std::string text =
        "Are you sure you want to end " + queue_.entry(entry).nameTag + " Now?";
    if (!host_.askYesNo(kClearTitle, text, DefaultButton::No)) return;
    queue_.endNow(entry);
}

// For a client area of 300 by 200 the list is 288 by 150 and ends at 156; the buttons start at 170
// from the top and at 6, 120 and 231 from the left.
QueueWindowPresenter::Layout QueueWindowPresenter::layoutFor(int clientWidth, int clientHeight) {
    Layout layout{};
    layout.listLeft = 6;
    layout.listTop = 6;
    layout.listWidth = clientWidth - 12;
    layout.listHeight = clientHeight - 50;
    layout.clearLeft = 6;
    layout.endNowLeft = clientWidth / 2 - 30;
    layout.closeLeft = clientWidth - 69;
    layout.buttonTop = clientHeight - 30;
    return layout;
}

bool clearEventQueue(TerminationQueue& queue, Host& host) {
    const std::string text = "Are you sure you want to do this?\nThere are " +
                             std::to_string(queue.countInUse()) +
                             " events scheduled to be terminated." +
                             "  Clearing the event Que will stop Zelvaret from shutting them down.";
    // Asked even when the count is 0; only a Yes reaches clearAll().
    if (!host.askYesNo("Clear Event Que", text, DefaultButton::No)) return false;
    queue.clearAll();
    return true;
}

}  // namespace zelvaret
