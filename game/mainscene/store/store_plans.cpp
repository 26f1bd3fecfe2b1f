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

std::string groupedNumber(int64_t value) {
    if (value == 0) return "";
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string groupedNumber(double value) {
    return groupedNumber(static_cast<int64_t>(std::llround(value)));
}

std::string plainDouble(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string generalFloat(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

}  // namespace game
