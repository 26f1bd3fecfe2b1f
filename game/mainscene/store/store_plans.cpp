/*
 * Looks up rows of the fixed plan table and writes numbers as text for display and for the
 * backend. The lookups compare whole strings and return a pointer into the constant table, valid
 * for the whole run, or null when no row matches.
 */
#include "game/mainscene/store/store_plans.hpp"

#include <cmath>
#include <cstdio>
#include <charconv>

namespace game {

const StorePlan* planByTag(std::string_view tag) {
    for (const auto& p : kStorePlans)
        if (tag == p.tag) return &p;
    return nullptr;
}

const StorePlan* planByProduct(std::string_view productId) {
    for (const auto& p : kStorePlans)
        if (productId == p.productId) return &p;
    return nullptr;
}

// Rounds to the nearest whole number, halves away from zero, so 2.5 gives "3".
std::string groupedNumber(double value) {
    return groupedNumber(static_cast<int64_t>(std::llround(value)));
}

std::string plainDouble(double value) {
    // The shortest digits that read back the same: in fixed notation for decimal exponents
    // from -4 to 14 (100000, 0.0001), as "1E+15" or "1.5E-05" outside them.
    char buffer[64];
    const auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string text(buffer, sci);
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;  // inf, nan
    int exponent = 0;
    // from_chars takes no plus sign, so it is skipped; a minus is read. "1.5e-05" gives -5 and
    // keeps its exponent, "9e+01" gives 1 and is written again as "90".
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    if (exponent > -5 && exponent < 15) {
        const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        return std::string(buffer, fixed);
    }
    text[e] = 'E';
    return text;
}

std::string generalFloat(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

}  // namespace game
