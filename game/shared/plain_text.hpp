#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

// Plain bytes are the ones a JSON string holds as they are, with nothing to escape or
// decode: printable ASCII other than a quotation mark or a backslash. These find where a
// run of them ends, several bytes at a time.
class PlainText {
public:
    // The index of the first byte at or after `from` that is not plain; text.size() when all are.
    static std::size_t runEnd(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
        return runEndSse2(text, from);
#else
        return runEndPortable(text, from);
#endif
    }
    static bool isPlain(std::string_view text) { return runEnd(text, 0) == text.size(); }
    // Whether every byte of `text` is plain or a quotation mark, with `quotes` set to how many
    // of the latter there are when it is.
    static bool plainOrQuotes(std::string_view text, std::size_t& quotes) {
#if defined(__SSE2__)
        return plainOrQuotesSse2(text, quotes);
#else
        return plainOrQuotesPortable(text, quotes);
#endif
    }

    // Eight bytes at a time in plain C++, whatever the machine.
    static std::size_t runEndPortable(std::string_view text, std::size_t from) {
        const char* const b = text.data();
        const std::size_t n = text.size();
        if constexpr (std::endian::native == std::endian::little) {
            std::size_t i = from;
            for (; i + 8 <= n; i += 8)
                if (const std::uint64_t stop = stopBits(load64(b + i))) return i + std::countr_zero(stop) / 8;
            if (i == n) return n;
            if (n >= 8) {
                // The last eight bytes, those before `i` shifted out.
                const std::uint64_t stop = stopBits(load64(b + n - 8)) >> (8 * (i - (n - 8)));
                return stop ? i + std::countr_zero(stop) / 8 : n;
            }
            from = i;
        }
        for (std::size_t i = from; i < n; ++i)
            if (!plainByte(static_cast<unsigned char>(b[i]))) return i;
        return n;
    }

    static bool plainOrQuotesPortable(std::string_view text, std::size_t& quotes) {
        const char* const b = text.data();
        const std::size_t n = text.size();
        std::size_t i = 0, count = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Each word's quotation marks counted and cleared from its bytes that are not plain.
            auto word = [&count](std::uint64_t w, unsigned shift) {
                const std::uint64_t quote = quoteBits(w) >> shift;
                count += static_cast<std::size_t>(((quote >> 7) * 0x0101010101010101u) >> 56);  // the bytes' sum
                return ((stopBits(w) >> shift) & ~quote) == 0;
            };
            for (; i + 8 <= n; i += 8)
                if (!word(load64(b + i), 0)) return false;
            if (i != n && n >= 8) {
                if (!word(load64(b + n - 8), static_cast<unsigned>(8 * (i - (n - 8))))) return false;
                i = n;
            }
        }
        for (; i < n; ++i) {
            const auto c = static_cast<unsigned char>(b[i]);
            if (c == '"') ++count;
            else if (!plainByte(c)) return false;
        }
        quotes = count;
        return true;
    }

#if defined(__SSE2__)
    static bool plainOrQuotesSse2(std::string_view text, std::size_t& quotes) {
        const char* const b = text.data();
        const std::size_t n = text.size();
        if (n < 16) return plainOrQuotesPortable(text, quotes);
        // Bytes that are neither plain nor quotation marks gathered, the marks summed per lane;
        // `keep` holds 1 for each byte to count.
        const __m128i zero = _mm_setzero_si128();
        __m128i other = zero, count = zero;
        auto block = [&other, &count, zero](const char* p, __m128i keep) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            other = _mm_or_si128(other, otherStops(v));
            const __m128i quote = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), keep);
            count = _mm_add_epi64(count, _mm_sad_epu8(quote, zero));
        };
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) block(b + i, _mm_set1_epi8(1));
        if (i != n) {
            // The last sixteen bytes, counting only those from `i` on.
            static constexpr unsigned char kKeep[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
            block(b + n - 16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - (i - (n - 16)))));
        }
        if (_mm_movemask_epi8(other) != 0) return false;
        alignas(16) std::uint64_t lanes[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), count);
        quotes = static_cast<std::size_t>(lanes[0] + lanes[1]);
        return true;
    }

    // Sixteen bytes at a time.
    static std::size_t runEndSse2(std::string_view text, std::size_t from) {
        const char* const b = text.data();
        const std::size_t n = text.size();
        std::size_t i = from;
        for (; i + 16 <= n; i += 16)
            if (const unsigned stop = stopMask(b + i)) return i + std::countr_zero(stop);
        if (i == n) return n;
        if (n < 16) return runEndPortable(text, i);
        const unsigned stop = stopMask(b + n - 16) >> (i - (n - 16));
        return stop ? i + std::countr_zero(stop) : n;
    }
#endif

private:
    static constexpr bool plainByte(unsigned char c) { return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\'; }

    static std::uint64_t load64(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // The top bit of each byte of `w` that is not plain, exactly: every byte is reduced to
    // its low seven bits first, so no sum carries into the next byte.
    static std::uint64_t stopBits(std::uint64_t w) {
        constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
        const std::uint64_t low = w & ~high;
        const std::uint64_t control = ~(low + 0x60 * ones);  // below 0x20
        const std::uint64_t del = low + ones;                 // 0x7f
        const std::uint64_t quote = ~((low ^ ('"' * ones)) + 0x7f * ones);
        const std::uint64_t backslash = ~((low ^ ('\\' * ones)) + 0x7f * ones);
        return (w | control | del | quote | backslash) & high;
    }
    // The top bit of each byte of `w` that is a quotation mark.
    static std::uint64_t quoteBits(std::uint64_t w) {
        constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
        return ~(((w & ~high) ^ ('"' * ones)) + 0x7f * ones) & ~w & high;
    }

#if defined(__SSE2__)
    // 0xff for each byte that is neither plain nor a quotation mark.
    static __m128i otherStops(__m128i v) {
        // One added, as signed bytes: DEL and past ASCII turn negative, so all but the
        // backslash fall below 0x21.
        const __m128i notPrintable = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21));
        return _mm_or_si128(notPrintable, _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
    }
    static unsigned stopMask(const char* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(otherStops(v), _mm_cmpeq_epi8(v, _mm_set1_epi8('"')))));
    }
#endif
};

}  // namespace game
