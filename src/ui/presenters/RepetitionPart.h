#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvaret {

// The seven characters of a repetition part as the editors keep them: "*",
// "+" (on) or "-" (off), two digits of count, one digit of unit (0 minutes,
// 1 hours, 2 days, 3 weeks, 4 months) and two digits of interval. Count, unit
// and interval keep their values while the repetition is off.
class RepetitionPart {
  public:
    static constexpr std::string_view kNeutral = "*-01001";  // off, 1, minutes, every 1

    RepetitionPart() : text_(kNeutral) {}
    // The part a field ends with ("12-24-1999*+05001", "8*-01001"); nullopt
    // when the field does not end with "*", "+" or "-" and five digits.
    static std::optional<RepetitionPart> atEndOf(std::string_view field);

    const std::string& text() const { return text_; }
    bool on() const { return text_[1] == '+'; }
    std::string countText() const { return text_.substr(2, 2); }
    int unit() const { return text_[4] - '0'; }
    std::string intervalText() const { return text_.substr(5, 2); }

    void setOn(bool on) { text_[1] = on ? '+' : '-'; }
    // count and interval 0..99, unit 0..9.
    void setCount(int count) { setTwoDigits(2, count); }
    void setUnit(int unit) { text_[4] = static_cast<char>('0' + unit); }
    void setInterval(int interval) { setTwoDigits(5, interval); }

    friend bool operator==(const RepetitionPart&, const RepetitionPart&) = default;

  private:
    explicit RepetitionPart(std::string text) : text_(std::move(text)) {}
    void setTwoDigits(std::size_t at, int value);

    std::string text_;
};

}  // namespace zelvaret
