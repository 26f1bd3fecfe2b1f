#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// A backend number text: an optional leading '-', then one or more ASCII digits and nothing
// else, within 32 bits. Nothing for any other text ("+5", " 5", "5.0", "", "2147483648").
std::optional<int32_t> decimalInteger(std::string_view text);
// The same rule within 64 bits, for counts the backend sends as wide integers.
std::optional<int64_t> decimalInteger64(std::string_view text);

}  // namespace game
