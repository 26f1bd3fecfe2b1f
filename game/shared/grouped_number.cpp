#include "game/shared/grouped_number.hpp"

namespace game {

std::string groupedNumber(int64_t value) {
    if (value == 0) return "";
    // Digits of the magnitude, without overflow at the lowest value.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace game
