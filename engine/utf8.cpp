#include "engine/utf8.hpp"

namespace engine {

std::string decodeUtf8(std::string_view b) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(b.size());
    const size_t n = b.size();
    size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Sequence length and the allowed range of its second byte (no overlongs,
        // surrogates or values past U+10FFFF).
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c == 0xED) len = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c == 0xF4) len = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        if (len == 0) {
            out += replacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < i + len && j < n; ++j) {
            const auto d = static_cast<unsigned char>(b[j]);
            if (d < (j == i + 1 ? lo : 0x80) || d > (j == i + 1 ? hi : 0xBF)) break;
        }
        if (j == i + len) out.append(b.substr(i, len));
        else out += replacement;  // the valid prefix is one subpart; the byte at j starts anew
        i = j;
    }
    return out;
}

}  // namespace engine
