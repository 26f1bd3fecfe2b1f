#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace game {

// Equality of short texts such as message keys and member ids, inline and a word at a time.
// Texts of one kind mostly share a length and differ near their end, so the last word is
// compared first (it may overlap the one before).
class ShortText {
public:
    static bool equal(std::string_view a, std::string_view b) {
        const std::size_t n = a.size();
        return n == b.size() && sameBytes(a.data(), b.data(), n);
    }
    static bool sameBytes(const char* a, const char* b, std::size_t n) {
        if (n >= 8) {
            if (load<std::uint64_t>(a + n - 8) != load<std::uint64_t>(b + n - 8)) return false;
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (load<std::uint64_t>(a + i) != load<std::uint64_t>(b + i)) return false;
            return true;
        }
        if (n >= 4) return load<std::uint32_t>(a + n - 4) == load<std::uint32_t>(b + n - 4) &&
                           load<std::uint32_t>(a) == load<std::uint32_t>(b);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

private:
    template <class Word>
    static Word load(const char* p) {
        Word w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
};

}  // namespace game
