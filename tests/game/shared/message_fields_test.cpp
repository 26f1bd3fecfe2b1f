#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/shared/message_fields.hpp"

namespace {

using game::MessageFields;

// Members added one by one, long enough that the shared buffer grows several times: each
// value is found whole under its own key afterwards, in any order.
TEST(MessageFields, EveryMemberKeepsItsValueAsMoreAreAdded) {
    std::map<std::string, std::string> expected;
    MessageFields f;
    for (int i = 0; i < 40; ++i) {
        const std::string key = "key" + std::to_string(i);
        const std::string value = std::string(static_cast<size_t>(i * 7), static_cast<char>('a' + i % 26)) + "|";
        ASSERT_TRUE(f.add(key, value));
        expected[key] = value;
    }
    EXPECT_EQ(f.size(), 40u);
    EXPECT_TRUE(f == expected);
    for (const auto& [key, value] : expected) EXPECT_EQ(f.find(key), value) << key;
}

TEST(MessageFields, AKeyTwiceAnAbsentKeyAndClearing) {
    MessageFields f;
    ASSERT_TRUE(f.add("sender", "ann"));
    ASSERT_TRUE(f.add("send", ""));
    EXPECT_FALSE(f.add("sender", "bob"));  // refused, the first value stays
    EXPECT_EQ(f.find("sender"), "ann");
    EXPECT_EQ(f.find("send"), "");  // present, empty
    EXPECT_FALSE(f.find("sende").has_value());  // a prefix of a key is none
    EXPECT_FALSE(f.find("senders").has_value());
    EXPECT_EQ(f.size(), 2u);

    f.clear();
    EXPECT_TRUE(f.empty());
    EXPECT_FALSE(f.contains("sender"));
    ASSERT_TRUE(f.add("sender", "cy"));  // a key cleared may come again
    EXPECT_EQ(f.find("sender"), "cy");
}

// Members that are runs of an adopted text: found by their keys as the text has them, a key
// twice refused, past the members kept in the object itself too; adopting again starts over.
TEST(MessageFields, MembersMayBeRunsOfAnAdoptedText) {
    using Span = MessageFields::Span;
    std::string text;
    std::map<std::string, std::string> expected;
    std::vector<std::pair<Span, Span>> spans;
    for (int i = 0; i < 14; ++i) {
        const std::string key = "k" + std::to_string(i), value = std::string(static_cast<size_t>(i), 'v') + "!";
        spans.push_back({{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(key.size())},
                         {static_cast<std::uint32_t>(text.size() + key.size() + 1),
                          static_cast<std::uint32_t>(value.size())}});
        text += key + "=" + value + ";";
        expected[key] = value;
    }
    MessageFields f;
    ASSERT_TRUE(f.add("stale", "gone"));
    f.adopt(text);
    EXPECT_TRUE(f.empty());
    for (const auto& [key, value] : spans) ASSERT_TRUE(f.addSpans(key, value));
    EXPECT_FALSE(f.addSpans(spans[12].first, spans[3].second));  // "k12" is there
    EXPECT_TRUE(f == expected);
    EXPECT_FALSE(f.contains("stale"));
    EXPECT_EQ(f.find("k13"), "vvvvvvvvvvvvv!");

    f.adopt("a=b");
    EXPECT_TRUE(f.empty());
    ASSERT_TRUE(f.addSpans({0, 1}, {2, 1}));
    EXPECT_EQ(f.find("a"), "b");
    EXPECT_FALSE(f.contains("k0"));
}

// Keys alike in size and in their first and last bytes, differing by one byte anywhere
// between, or alike in all but size past what a short size holds: each is found only as
// itself, and each may be added beside the others.
TEST(MessageFields, KeysThatDifferOnlyInsideOrInSizeAreTold) {
    std::vector<std::string> keys;
    for (std::size_t size = 0; size <= 20; ++size) {
        const std::string base = size == 0 ? "" : "<" + std::string(size > 1 ? size - 2 : 0, 'm') + (size > 1 ? ">" : "");
        keys.push_back(base);
        for (std::size_t at = 1; at + 1 < size; ++at) {
            std::string k = base;
            k[at] = 'X';
            keys.push_back(k);
        }
    }
    const std::string huge(70000, 'h');
    keys.push_back(huge);
    keys.push_back(huge + "h");
    keys.push_back(huge.substr(0, 65535));
    keys.push_back(huge.substr(0, 65536));
    for (const bool spans : {false, true}) {
        SCOPED_TRACE(spans ? "runs of an adopted text" : "added one by one");
        MessageFields f;
        std::string text;
        if (spans) {
            for (const auto& k : keys) text += k + "=" + std::to_string(text.size()) + ";";
            f.adopt(text);
        }
        std::size_t at = 0;
        for (const auto& k : keys) {
            const std::string value = std::to_string(at);
            if (spans)
                ASSERT_TRUE(f.addSpans({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(k.size())},
                                       {static_cast<std::uint32_t>(at + k.size() + 1),
                                        static_cast<std::uint32_t>(value.size())}))
                    << k.substr(0, 30);
            else
                ASSERT_TRUE(f.add(k, value)) << k.substr(0, 30);
            at += k.size() + 1 + value.size() + 1;
        }
        ASSERT_EQ(f.size(), keys.size());
        at = 0;
        for (const auto& k : keys) {
            EXPECT_EQ(f.find(k), std::to_string(at)) << k.substr(0, 30);
            EXPECT_FALSE(f.add(k, "again")) << k.substr(0, 30);
            at += k.size() + 1 + std::to_string(at).size() + 1;
        }
        EXPECT_FALSE(f.contains("<mmmmmmmmmmmmmmmmmmmmm>"));  // one longer than any
        EXPECT_FALSE(f.contains("<mmXmmmXmm>"));            // two bytes changed
        EXPECT_FALSE(f.contains(huge.substr(0, 69999)));
    }
}

// Adopted texts on either side of the size kept in the object, then members added after
// them past it: every member keeps its value, in the fields and in a copy of them.
TEST(MessageFields, TextsOfAnySizeKeepTheirMembersWhenGrownAndCopied) {
    for (const std::size_t size : {0u, 1u, 200u, 255u, 256u, 257u, 1000u}) {
        SCOPED_TRACE(size);
        std::string text(size, '.');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
        MessageFields f;
        ASSERT_TRUE(f.add("stale", std::string(300, 's')));  // a grown buffer from before
        f.adopt(text);
        std::map<std::string, std::string> expected;
        if (size >= 2) {
            ASSERT_TRUE(f.addSpans({0, 1}, {1, static_cast<std::uint32_t>(size - 1)}));
            expected[text.substr(0, 1)] = text.substr(1);
        }
        for (int i = 0; i < 6; ++i) {
            const std::string key = "added" + std::to_string(i), value(static_cast<std::size_t>(i * 20), 'v');
            ASSERT_TRUE(f.add(key, value));
            expected[key] = value;
        }
        EXPECT_TRUE(f == expected);
        const MessageFields copy = f;
        f.clear();
        EXPECT_TRUE(copy == expected);
        if (size >= 2) {
            EXPECT_EQ(copy.find(text.substr(0, 1)), text.substr(1));
        }
    }
}

// A likely index only says where to look first: a wrong one, one past the members, one
// past those kept inline, or one holding a key of the same size still finds the value, and
// an absent key stays absent.
TEST(MessageFields, ALookupWithALikelyIndexFindsWhatThePlainLookupFinds) {
    MessageFields f;
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(f.add("k" + std::to_string(i % 10) + std::string(i / 10, '+'), "v" + std::to_string(i)));
    ASSERT_TRUE(f.add("steps", "4"));
    ASSERT_TRUE(f.add("stepz", "5"));
    for (std::size_t likely : {0u, 1u, 3u, 9u, 10u, 13u, 14u, 15u, 16u, 100u}) {
        SCOPED_TRACE(likely);
        for (const char* key : {"k0", "k3", "k9", "k0+", "k3+", "steps", "stepz", "step", "k10", ""})
            EXPECT_EQ(f.find(key, likely), f.find(key)) << key;
    }
    EXPECT_EQ(f.find("stepz", 14), "5");  // the key of index 14 has the same size
    EXPECT_EQ(f.find("k3", 3), "v3");
}

}  // namespace
