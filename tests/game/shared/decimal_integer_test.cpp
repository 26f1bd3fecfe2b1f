/*
 * Checks the two strict text-to-integer functions, which give a number only when the whole text is
 * one, and nullopt otherwise. Tables pair each text with its expected result, for the 32-bit form
 * and then for the 64-bit form. Leading zeros are accepted, while spaces, a plus sign and values
 * out of range are refused rather than trimmed or clamped.
 */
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
    // The smallest value is written as -2147483647 - 1 because 2147483648 alone does not fit a
    // 32-bit int. The text with a NUL gives its length of 2, or the string would end at the 5 and
    // be accepted.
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

// The wide form keeps the same rule and only moves the range.
TEST(DecimalInteger, TheWideFormTakesThe64BitRange) {
    struct Case {
        std::string text;
        std::optional<int64_t> value;
    };
    // 2147483648, one past the 32-bit limit and refused above, is accepted here; the first refusal
    // on the high side is one past INT64_MAX.
    const Case cases[] = {
        {"2147483648", 2147483648LL},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::decimalInteger64(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
