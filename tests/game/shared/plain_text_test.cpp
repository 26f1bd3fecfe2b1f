#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/plain_text.hpp"

namespace {

using game::PlainText;
using RunEnd = std::function<std::size_t(std::string_view, std::size_t)>;

std::size_t byteByByte(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return i;
    }
    return text.size();
}

using PlainOrQuotes = std::function<bool(std::string_view, std::size_t&)>;

struct Way {
    const char* name;
    RunEnd runEnd;
    PlainOrQuotes plainOrQuotes;
};

std::vector<Way> ways() {
    std::vector<Way> w = {{"chosen", PlainText::runEnd, PlainText::plainOrQuotes},
                          {"portable", PlainText::runEndPortable, PlainText::plainOrQuotesPortable}};
#if defined(__SSE2__)
    w.push_back({"sse2", PlainText::runEndSse2, PlainText::plainOrQuotesSse2});
#endif
    return w;
}

// Every byte that is not plain, and the plain ones at the edges of the plain range.
const std::vector<std::string> kStops = {"\"", "\\", std::string(1, '\0'), "\x01", "\x1f", "\n", "\x7f", "\x80", "\xc3", "\xff"};

// A stop byte at every place of texts from empty to past three 16-byte blocks, searched for
// from every place: each way finds what a byte-by-byte look finds.
TEST(PlainText, EachWayFindsTheFirstStopWhereverItSits) {
    for (const auto& way : ways()) {
        SCOPED_TRACE(way.name);
        for (std::size_t size = 0; size <= 50; ++size) {
            const std::string plain(size, 'a');
            for (std::size_t from = 0; from <= size; ++from) ASSERT_EQ(way.runEnd(plain, from), size) << size << " " << from;
            for (const auto& stop : kStops)
                for (std::size_t at = 0; at < size; ++at) {
                    std::string text = plain;
                    text[at] = stop[0];
                    for (std::size_t from = 0; from <= size; ++from)
                        ASSERT_EQ(way.runEnd(text, from), byteByByte(text, from))
                            << "size " << size << ", stop " << int(static_cast<unsigned char>(stop[0])) << " at " << at
                            << ", from " << from;
                }
        }
        // Every byte value, at the edges of the blocks and words.
        for (int c = 0; c < 256; ++c)
            for (const std::size_t at : {0u, 7u, 8u, 15u, 16u, 31u, 39u}) {
                std::string text(40, 'a');
                text[at] = static_cast<char>(c);
                ASSERT_EQ(way.runEnd(text, 0), byteByByte(text, 0)) << "byte " << c << " at " << at;
            }
    }
}

// Texts with several stops and every printable byte: the first stop after `from` counts,
// plain bytes next to the stop bytes' values are never taken for them.
TEST(PlainText, OnlyTheFirstStopCountsAndNeighboursArePlain) {
    std::string printable;
    for (int c = 0x20; c <= 0x7e; ++c)
        if (c != '"' && c != '\\') printable += static_cast<char>(c);
    struct Case {
        std::string text;
        std::size_t from, end;
    };
    const Case cases[] = {
        {printable, 0, printable.size()},
        {printable + "\"" + printable, 0, printable.size()},
        {printable + "\"" + printable, printable.size() + 1, 2 * printable.size() + 1},
        {"ab\"cd\\ef\x01gh", 0, 2},
        {"ab\"cd\\ef\x01gh", 3, 5},
        {"ab\"cd\\ef\x01gh", 6, 8},
        {"!#[]{}~ \x7e\x7f", 0, 9},
        {std::string(16, 'x') + "\xc3\xa9", 0, 16},
        {std::string(15, 'x') + "\"" + std::string(16, 'y') + "\"", 0, 15},
        {std::string(15, 'x') + "\"" + std::string(16, 'y') + "\"", 16, 32},
        {std::string(32, 'x') + "\\", 0, 32},
        {std::string(31, 'x') + "\\", 17, 31},
    };
    for (const auto& way : ways())
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.text);
            EXPECT_EQ(way.runEnd(c.text, c.from), c.end);
        }
    EXPECT_TRUE(PlainText::isPlain(""));
    EXPECT_TRUE(PlainText::isPlain(printable));
    EXPECT_FALSE(PlainText::isPlain(printable + "\t"));
    EXPECT_FALSE(PlainText::isPlain("\xe2\x82\xac"));
}

// Texts with quotation marks at every second or third place, or all of them, and another
// byte at every place: each way counts the marks when the rest is plain, and refuses any
// other byte that is not.
TEST(PlainText, EachWayCountsQuotationMarksAndRefusesAnyOtherStop) {
    for (const auto& way : ways()) {
        SCOPED_TRACE(way.name);
        for (std::size_t size = 0; size <= 50; ++size)
            for (const std::size_t every : {1u, 2u, 3u, 100u}) {
                std::string marked(size, 'a');
                std::size_t marks = 0;
                for (std::size_t i = 0; i < size; i += every, ++marks) marked[i] = '"';
                std::size_t quotes = 12345;
                ASSERT_TRUE(way.plainOrQuotes(marked, quotes)) << size << " " << every;
                EXPECT_EQ(quotes, marks) << size << " " << every;
                for (const auto& stop : kStops)
                    for (std::size_t at = 0; at < size; ++at) {
                        std::string text = marked;
                        text[at] = stop[0];
                        const std::size_t expected = static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
                        const bool plain = byteByByte(text, 0) == size || stop == "\"";
                        quotes = 12345;
                        ASSERT_EQ(way.plainOrQuotes(text, quotes), plain)
                            << "size " << size << ", every " << every << ", stop "
                            << int(static_cast<unsigned char>(stop[0])) << " at " << at;
                        if (plain) {
                            EXPECT_EQ(quotes, expected) << size << " " << every << " " << at;
                        }
                    }
            }
    }
}

}  // namespace
