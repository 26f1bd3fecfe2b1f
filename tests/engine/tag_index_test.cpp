/*
 * Checks that a scene's lookup by tag returns the right objects in creation order, first on a
 * fixed set of tags and then while objects and tags change. Object names carry the tag or a
 * creation number, so comparing names shows both which objects were found and in what order.
 * Lookups are made before the changes as well as after, since an index built by the first one
 * could go stale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.hpp"

namespace {

using testing_support::Harness;
using Names = std::vector<std::string>;

Names namesWithTag(const engine::Scene& scene, std::string_view tag) {
    Names out;
    for (auto* o : scene.findGameObjectsWithTag(tag)) out.push_back(o->name());
    return out;
}

// Tags of every length class the index compares differently, pairs that differ in a single
// byte at its start, its end or its middle, and enough tags that table slots collide.
std::vector<std::string> tags() {
    std::vector<std::string> t = {
        "a", "b", "ab", "abc", "abcd", "abce", "abcdefg", "abcdefgh", "abcdefgi", "xbcdefgh",
        "0123456789abcdef", "0123456789abcdeX", "X123456789abcdef",
        "0123456789abcdefghij", "01234567X9abcdefghij", "0123456789aXcdefghij",
        "0123456789abcdefghijklm",  // the longest kept in the table
        "0123456789abcdefghijklmn", "0123456789abcdefghijkXmn", "0123456789abcXefghijklmnopqrstuvwxyz",
    };
    // Adds t0 to t39, which makes t40 a near miss for the absent list.
    for (int i = 0; i < 40; ++i) t.push_back("t" + std::to_string(i));
    return t;
}

TEST(TagLookup, EachTagFindsExactlyItsObjectsInCreationOrder) {
    Harness game;
    const auto all = tags();
    game.addScene("S", [&](engine::Scene& s) {
        // Rounds are the outer loop, so objects sharing a tag are created far apart with all other
        // tags between them.
        for (int round = 0; round < 3; ++round)
            for (const auto& t : all) s.create(t + "#" + std::to_string(round), nullptr, t);
        s.create("untagged");
    });
    game.load("S");
    auto& scene = game.scene();
    for (const auto& t : all) {
        EXPECT_EQ(namesWithTag(scene, t), (Names{t + "#0", t + "#1", t + "#2"})) << t;
        ASSERT_NE(scene.findWithTag(t), nullptr) << t;
        EXPECT_EQ(scene.findWithTag(t)->name(), t + "#0");
    }
    // Near misses: a changed last or middle byte, or one byte more than a real tag. The empty tag
    // finds nothing although an untagged object exists.
    for (const char* absent : {"", "c", "abcdefgj", "abcdefghi", "0123456789abcdeY", "01234567Y9abcdefghij",
                               "0123456789abcdefghijklmY", "0123456789abcdefghijklmnY", "0123456789abcdefghijklmno",
                               "#0", "t40"})
        EXPECT_EQ(scene.findWithTag(absent), nullptr) << absent;
}

// The index follows objects created after a lookup, tags changed, and the active flags.
TEST(TagLookup, LookupsFollowObjectsCreatedAndTagsChangedAfterAnEarlierLookup) {
    Harness game;
    const std::string longTag(40, 'L');
    game.addScene("S", [&](engine::Scene& s) {
        s.create("a1", nullptr, "A");
        s.create("l1", nullptr, longTag);
    });
    game.load("S");
    auto& scene = game.scene();
    EXPECT_EQ(namesWithTag(scene, "A"), (Names{"a1"}));
    // This miss must not be remembered, because an object tagged B is created next.
    EXPECT_EQ(scene.findWithTag("B"), nullptr);

    scene.create("b1", nullptr, "B");
    scene.create("a2", nullptr, "A");
    scene.create("l2", nullptr, longTag);
    EXPECT_EQ(namesWithTag(scene, "A"), (Names{"a1", "a2"}));
    EXPECT_EQ(namesWithTag(scene, "B"), (Names{"b1"}));
    EXPECT_EQ(namesWithTag(scene, longTag), (Names{"l1", "l2"}));

    scene.findAny("a1")->setTag(longTag);
    scene.findAny("l2")->setTag("");
    EXPECT_EQ(namesWithTag(scene, "A"), (Names{"a2"}));
    // Creation order decides, not the order of tagging: a1 took this tag last but comes first.
    EXPECT_EQ(namesWithTag(scene, longTag), (Names{"a1", "l1"}));

    scene.findAny("a1")->setActive(false);
    EXPECT_EQ(scene.findWithTag(longTag)->name(), "l1");
    EXPECT_EQ(namesWithTag(scene, longTag), (Names{"l1"}));
}

}  // namespace
