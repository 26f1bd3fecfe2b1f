#pragma once
#include <cstdint>
#include <string>

namespace game {

// A whole number in the format "#,#" with English grouping: 1234567 is "1,234,567",
// -1234 is "-1,234", and 0 is the empty text.
std::string groupedNumber(int64_t value);

}  // namespace game
