#pragma once

#include <optional>
#include <string_view>

#include "platform/CivilDate.h"

namespace zelvaret {

// Reads a date typed in the user's short date format. The pattern is the
// locale's strftime date pattern (DateTimeText::shortDatePattern(), e.g.
// "%m/%d/%Y" for en_US, "%d.%m.%Y" for de_DE); only the order of day, month
// and year is taken from it, so any separator between the three numbers is
// accepted ("24.12.1999", "24-12-1999", "24 12 1999 " in de_DE). A year of one
// or two digits falls in 1930..2029; a year of four digits is taken as it is.
// nullopt when the text is not three numbers or they do not make a real date.
std::optional<CivilDate> readShortDate(std::string_view text, std::string_view pattern);

}  // namespace zelvaret
