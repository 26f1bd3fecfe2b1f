#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The backend's "yyyy-MM-dd HH:mm:ss" (seconds optional) written "dd MMM yyyy hh:mm tt" in
// English ("04 Mar 2021 05:05 PM"); nothing when the text is no such date.
std::optional<std::string> requestDateText(std::string_view backendDate);

// The whole text as a decimal number (sign, digits, one point, exponent); nothing otherwise.
std::optional<double> parseDouble(std::string_view text);

}  // namespace game
