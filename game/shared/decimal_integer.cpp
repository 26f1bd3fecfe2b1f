#include "game/shared/decimal_integer.hpp"

#include <charconv>

namespace game {

namespace {

// from_chars in base 10 takes exactly an optional '-' and ASCII digits, and reports overflow.
template <class Int>
std::optional<Int> parse(std::string_view text) {
    Int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> decimalInteger(std::string_view text) { return parse<int32_t>(text); }

std::optional<int64_t> decimalInteger64(std::string_view text) { return parse<int64_t>(text); }

}  // namespace game
