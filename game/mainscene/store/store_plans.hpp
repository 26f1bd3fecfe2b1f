#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shared/grouped_number.hpp"

namespace game {

// One row of the fixed plan table.
struct StorePlan {
    const char* tag;        // the tag of the plan's buy button
    const char* productId;  // a consumable of the purchase service
    bool coins;             // coins or diamonds
    double price;
    int64_t quantity;
    const char* coinType;  // sent with the credit
    const char* suffix;    // after the quantity in the toast
};

inline constexpr StorePlan kStorePlans[] = {
    {"coinsPlan1", "com.vormet.quistel.90.coins", true, 90, 10000, "coin", " Coins"},
    {"coinsPlan2", "com.vormet.quistel.350.coins", true, 350, 50000, "coin", " Coins"},
    {"diamondsPlan1", "com.vormet.quistel.90.diamonds", false, 90, 60, "diamond", " Diamonds"},
    {"diamondsPlan2", "com.vormet.quistel.170.diamonds", false, 170, 130, "diamond", " Diamonds"},
};

const StorePlan* planByTag(std::string_view tag);
const StorePlan* planByProduct(std::string_view productId);

// "#,#" in the English culture: thousands grouped by ",", no decimals, "" for 0.
std::string groupedNumber(double value);
// A double's default text form: the shortest text that reads back the same, fixed from
// 0.0001 up to below 1E+15 (90, 350.5, 100000), else with an exponent (1E+15, 1E-05).
std::string plainDouble(double value);
// A float in the general format: up to seven significant digits (100, 1.5, 1.234568E+07).
std::string generalFloat(float value);

}  // namespace game
