#include "game/shared/decimal_integer.hpp"

#include <charconv>

namespace game {

std::optional<int32_t> decimalInteger(std::string_view text) {
    // from_chars in base 10 takes exactly an optional '-' and ASCII digits, and reports overflow.
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace game
