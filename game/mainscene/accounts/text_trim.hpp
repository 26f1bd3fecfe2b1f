#pragma once
#include <string>
#include <string_view>

namespace game {

// Leading and trailing white space removed.
inline std::string trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

}  // namespace game
