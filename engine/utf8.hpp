#pragma once
#include <string>
#include <string_view>

namespace engine {

// Bytes to well-formed UTF-8, replacing each maximal ill-formed subpart by U+FFFD.
std::string decodeUtf8(std::string_view bytes);

}  // namespace engine
