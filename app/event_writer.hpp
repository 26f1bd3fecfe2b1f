#pragma once
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string_view>

#include "app/sim_text.hpp"

namespace app {

// Builds JSON event lines in one reused buffer, without stream formatting, and writes
// them to the stream in large pieces: when the buffer is full and at flush(). Any length
// is safe.
class EventWriter {
public:
    explicit EventWriter(std::ostream& out) : out_(out) {
        // The text of every square whose three numbers are 0..7, with its trailing comma.
        for (int q = 0; q < 8; ++q)
            for (int l = 0; l < 8; ++l)
                for (int p = 0; p < 8; ++p)
                    squares_[squareIndex(q, l, p)] = {'[', digit(q), ',', digit(l), ',', digit(p), ']', ','};
    }

    EventWriter& text(std::string_view s) {
        if (s.size() > kSize - used_) {
            flush();
            if (s.size() > kSize) {
                out_.write(s.data(), static_cast<std::streamsize>(s.size()));
                return *this;
            }
        }
        std::memcpy(buf_.data() + used_, s.data(), s.size());
        used_ += s.size();
        return *this;
    }

    template <class Int>
    EventWriter& integer(Int v) {
        char* p = room(kMaxInt);
        used_ = static_cast<size_t>(std::to_chars(p, buf_.data() + kSize, v).ptr - buf_.data());
        return *this;
    }

    // A non-negative value with three decimals, as fixed(v, 3) writes it.
    EventWriter& millis(double v) {
        const long long units = std::llround(v * 1000.0);
        integer(units / 1000);
        char* p = room(kMaxInt + 1);
        *p++ = '.';
        char frac[kMaxInt];
        const char* end = std::to_chars(frac, frac + kMaxInt, units % 1000).ptr;
        for (auto n = end - frac; n < 3; ++n) *p++ = '0';
        p = std::copy(static_cast<const char*>(frac), end, p);
        used_ = static_cast<size_t>(p - buf_.data());
        return *this;
    }

    // The board as JSON: [[q,l,p],...] in table order.
    EventWriter& board(const std::array<sim::Square, 16>& b) {
        char* p = room(2 + b.size() * (kMaxSquare + 1));
        *p++ = '[';
        for (const sim::Square& s : b) {
            if (((s[0] | s[1] | s[2]) & ~7) == 0) {
                std::memcpy(p, squares_[squareIndex(s[0], s[1], s[2])].data(), 8);
                p += 8;
                continue;
            }
            *p++ = '[';
            for (int k = 0; k < 3; ++k) {
                p = std::to_chars(p, buf_.data() + kSize, s[k]).ptr;
                *p++ = k < 2 ? ',' : ']';
            }
            *p++ = ',';
        }
        p[-1] = ']';  // over the last comma
        used_ = static_cast<size_t>(p - buf_.data());
        return *this;
    }

    void endLine() { text("}\n"); }

    void flush() {
        out_.write(buf_.data(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }

private:
    static constexpr size_t kSize = 16384;
    static constexpr size_t kMaxInt = 24;                   // any 64-bit integer
    static constexpr size_t kMaxSquare = 3 * (kMaxInt + 1) + 1;  // "[q,l,p]" with full-width ints

    static int squareIndex(int q, int l, int p) { return q << 6 | l << 3 | p; }
    static char digit(int v) { return static_cast<char>('0' + v); }

    // Room for n more characters (n <= kSize).
    char* room(size_t n) {
        if (n > kSize - used_) flush();
        return buf_.data() + used_;
    }

    std::ostream& out_;
    std::array<char, kSize> buf_{};
    size_t used_ = 0;
    std::array<std::array<char, 8>, 512> squares_{};
};

}  // namespace app
