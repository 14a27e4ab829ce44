#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvaret::wayland {

// A parsed JSON document, as far as reading a compositor's answers needs:
// objects, arrays, strings, numbers (as double), true, false and null.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::map<std::string, JsonValue, std::less<>> object;

    // The member of an object, nullptr when absent or not an object.
    const JsonValue* member(std::string_view name) const;
    // The member as a string or a whole number, nothing when it is another kind.
    std::optional<std::string> stringMember(std::string_view name) const;
    std::optional<std::int64_t> integerMember(std::string_view name) const;
};

// Nothing when the text is not one whole JSON value.
std::optional<JsonValue> parseJson(std::string_view text);

}  // namespace zelvaret::wayland
