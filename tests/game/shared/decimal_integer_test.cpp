#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/shared/decimal_integer.hpp"

using game::decimalInteger;

namespace {

TEST(DecimalInteger, OnlyAnOptionalMinusAndDigitsWithin32Bits) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"15", 15},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5\n", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"x", std::nullopt},
        {std::string("5\0", 2), std::nullopt},
        {"\xD9\xA3", std::nullopt},  // ARABIC-INDIC DIGIT THREE
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
