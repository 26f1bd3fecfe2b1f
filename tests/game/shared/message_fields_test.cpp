#include <gtest/gtest.h>

#include <map>
#include <string>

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

}  // namespace
