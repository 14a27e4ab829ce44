#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Host.h"
#include "engine/TerminationQueue.h"

namespace zelvaret {

// The rules of the Event Termination Que window, without the widgets: which
// lines the list shows, which line is selected, whether "Clear" and "End Now"
// are enabled, and what the buttons do. The widget forwards its activation,
// its 750 ms timer, its buttons and its resizes, and shows lines() as told.
class QueueWindowPresenter {
  public:
    // The width of a text in the list's font, in the unit of the list width
    // (pixels from the font metrics, or characters).
    using Measure = std::function<int(std::string_view)>;

    static constexpr std::string_view kCaption = "Event Termination Que";
    static constexpr std::string_view kEmptyLine = "No Events in the Que";
    static constexpr int kRefreshMilliseconds = 750;

    struct Line {
        std::string text;
        int entry = 0;  // the queue entry the line shows; 0 for kEmptyLine
    };

    QueueWindowPresenter(TerminationQueue& queue, Host& host, Measure measure);

    // The width that lines must fit into, remembered from the last resize.
    void setListWidth(int width) { listWidth_ = width; }

    void activate();
    // The refresh every 750 ms; selectedIndex is the list's selection (-1: none).
    void refresh(int selectedIndex);
    // The user picks a line.
    void select(int index);
    // "Clear" and "End Now" on the selected line; each asks first.
    void clearSelected();
    void endSelectedNow();

    const std::vector<Line>& lines() const { return lines_; }
    int selectedIndex() const { return selected_; }
    bool clearEnabled() const { return buttonsEnabled_; }
    bool endNowEnabled() const { return buttonsEnabled_; }

    // The text shown for an entry: the long form if it fits, else the middle
    // form, else the short one.
    std::string lineFor(int entry) const;

    // The window's layout for a client area, in pixels.
    struct Layout {
        int listLeft, listTop, listWidth, listHeight;
        int clearLeft, endNowLeft, closeLeft, buttonTop;
    };
    static Layout layoutFor(int clientWidth, int clientHeight);
    // The smallest window size, in twips.
    static constexpr int kMinWidthTwips = 3250;
    static constexpr int kMinHeightTwips = 2000;

  private:
    void fillLines();
    int selectedEntry() const;

    TerminationQueue& queue_;
    Host& host_;
    Measure measure_;
    int listWidth_ = 0;
    std::vector<Line> lines_;
    int selected_ = -1;
    bool buttonsEnabled_ = false;
};

// The status line's "Clear Event Que": asks, then drops every entry. True when
// the user said Yes.
bool clearEventQueue(TerminationQueue& queue, Host& host);

}  // namespace zelvaret
