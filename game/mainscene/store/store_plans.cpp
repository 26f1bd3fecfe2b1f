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
