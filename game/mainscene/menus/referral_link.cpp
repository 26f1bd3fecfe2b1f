/*
 * Cuts the first query parameter's value out of an invitation link, then undoes its percent
 * escapes. Cutting comes first, so an escaped separator such as "%26" stays part of the code.
 */
#include "game/mainscene/menus/referral_link.hpp"

namespace game {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' not followed by two hex digits stays as it is.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the '%': in "a%4", i is 1 and 1 + 2 < 3 fails, so the '%' is
        // copied.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string referralCodeFromLink(const std::string& url, const std::string& fallback) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return fallback;
    const size_t end = url.find_first_of("?&#", query + 1);
    const std::string first = url.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
    const size_t eq = first.find('=');
    if (eq == std::string::npos) return fallback;
    const size_t next = first.find('=', eq + 1);
    // For "x?ref=AB%20C=9", eq is 3 and next is 10, so six characters are taken and decode to "AB
    // C". An empty value gives "", not `fallback`.
    return percentDecode(first.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1));
}

}  // namespace game
