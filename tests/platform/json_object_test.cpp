/*
 * Feeds JSON texts to JsonObject::parse and checks what its readers give back. A refused text
 * shows as an empty optional, so the tests that go on to read members assert the parse first. The
 * readers have no failure result: a member that is missing or of the wrong kind reads as empty
 * text, an empty object or an empty list.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_object.hpp"

using platform::JsonObject;

namespace {

TEST(JsonObject, OnlyOneJsonObjectParses) {
    struct Case {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"{}", true},
        {" {\"a\":\"b\"} ", true},
        {"[{\"a\":\"b\"}]", false},
        {"\"text\"", false},
        {"42", false},
        {"null", false},
        {"", false},
        {"Server error", false},
        {"{\"a\":", false},
        {"{\"a\":\"b\"} trailing", false},
        {"{\"a\":\"\xff\"}", false},  // not UTF-8
        {std::string(100000, '[') , false},
        {"{\"o\":" + std::string(200, '[') + std::string(200, ']') + "}", true},
        {"{\"o\":" + std::string(100000, '[') + std::string(100000, ']') + "}", false},  // too deep to copy safely
        {"{\"s\":\"" + std::string(1000, '[') + "\\\"{\"}", true},  // brackets inside a text do not count
    };
    // The message shows 40 characters at most, since the longest case is over 200,000.
    for (const auto& c : cases) EXPECT_EQ(JsonObject::parse(c.text).has_value(), c.parses) << c.text.substr(0, 40);
}

TEST(JsonObject, MembersReadAsTextByExactName) {
    auto j = JsonObject::parse(R"({"s":"x","i":42,"neg":-7,"f":1.5,"t":true,"n":null,"o":{"s":"in"},"a":[1],"S":"upper"})");
    ASSERT_TRUE(j);
    struct Case {
        std::string name, text;
    };
    const Case cases[] = {
        {"s", "x"}, {"i", "42"}, {"neg", "-7"}, {"f", "1.5"}, {"t", "true"}, {"n", ""},
        {"o", ""},  {"a", ""},   {"missing", ""}, {"S", "upper"},
    };
    for (const auto& c : cases) EXPECT_EQ(j->text(c.name), c.text) << c.name;
    // A null member and a missing one both read as empty text; has() tells them apart.
    EXPECT_TRUE(j->has("n"));
    EXPECT_FALSE(j->has("missing"));
}

TEST(JsonObject, NestedObjectsAndListsOfObjects) {
    auto j = JsonObject::parse(R"({"o":{"s":"in"},"list":[{"k":"1"},"skip",{"k":"2"},3,null],"notList":{"k":"x"},"s":"t"})");
    ASSERT_TRUE(j);
    EXPECT_EQ(j->object("o").text("s"), "in");
    EXPECT_EQ(j->object("missing").text("s"), "");
    EXPECT_EQ(j->object("s").text("s"), "");
    auto list = j->objects("list");
    // Of the five elements only the two objects are kept, in order; the assertion also guards the
    // indexing below.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text("k"), "1");
    EXPECT_EQ(list[1].text("k"), "2");
    EXPECT_TRUE(j->objects("notList").empty());
    EXPECT_TRUE(j->objects("missing").empty());
}

}  // namespace
