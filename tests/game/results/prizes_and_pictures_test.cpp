/*
 * Checks four small helpers on their own: prize amounts, avatar paths, the parameter handed to the
 * next scene, and the list of share requests. The prize and path rules are fed from tables, while
 * the other tests need a Harness that supplies an app with its store, resources and scenes. Each
 * of those builds its own Harness, so state set in one does not carry into another.
 */
#include <gtest/gtest.h>

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "game/shared/winner_prizes.hpp"
#include "game/shared/avatar_lookup.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "platform/share/share_sheet.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::WinnerPrizes;

TEST(WinnerPrizes, AmountsByPlayerCount) {
    struct Case {
        int bet, players, d2, d3, d4, s3, s4;
        int first, second;
    };
    // The first prize is bet × players × (100 - deduction) / 100 and the second is bet × players ×
    // share / 100, using the percentages of that player count. In the second row 100 × 2 × 85 /
    // 100 gives 170; reading the deduction for three or four players instead would give 160 or
    // 150. The counts 1 and 5 pay nothing.
    const Case cases[] = {
        {1000, 2, 10, 0, 0, 0, 0, 1800, 0},      // the second share is never used with two
        {100, 2, 15, 20, 25, 30, 35, 170, 0},
        {100, 3, 0, 15, 0, 20, 0, 255, 60},
        {100, 4, 0, 0, 15, 0, 25, 340, 100},
        {500, 4, 0, 0, 10, 0, 5, 1800, 100},
        {333, 3, 0, 7, 0, 33, 0, 929, 329},      // 999 × 93 / 100 = 929.07, 999 × 33 / 100 = 329.67
        {500000, 4, 0, 0, 10, 0, 25, 1800000, 500000},
        {100, 1, 10, 10, 10, 10, 10, 0, 0},
        {100, 5, 10, 10, 10, 10, 10, 0, 0},
        {0, 4, 0, 0, 10, 0, 25, 0, 0},
        {100, 4, 0, 0, 0, 0, 0, 400, 0},         // absent percentages read as 0
    };
    for (const auto& c : cases) {
        WinnerPrizes p = WinnerPrizes::compute(c.bet, c.players, c.d2, c.d3, c.d4, c.s3, c.s4);
        EXPECT_EQ(p.first, c.first) << c.bet << " x " << c.players;
        EXPECT_EQ(p.second, c.second) << c.bet << " x " << c.players;
    }
}

TEST(WinnerPrizes, TruncatesTowardsZeroAndWrapsLike32BitIntegers) {
    // A deduction above 100 gives a negative prize truncated towards zero: 300 × -1 / 100 = -3.
    EXPECT_EQ(WinnerPrizes::compute(100, 3, 0, 101, 0, 0, 0).first, -3);
    // 2^31 overflows: 1073741824 × 2 wraps to INT32_MIN, × 100 wraps to 0.
    EXPECT_EQ(WinnerPrizes::compute(1073741824, 2, 0, 0, 0, 0, 0).first, 0);
}

TEST(WinnerPrizes, ReadsTheStoreAndPicksByKind) {
    testing_support::Harness h;
    auto& s = h.store();
    // The pot is 200 × 3 = 600, so a 10 per cent deduction leaves 540 and a 20 per cent share
    // gives 120.
    s.setInt("betAmount", 200);
    s.setInt("numOfPlayers", 3);
    s.setInt("betAmountDeduction3P", 10);
    s.setInt("SecondWinnerAmount3P", 20);
    WinnerPrizes p = WinnerPrizes::fromStore(s);
    EXPECT_EQ(p.forType("winner1"), 540);
    EXPECT_EQ(p.forType("winner2"), 120);
    EXPECT_EQ(p.forType("none"), 0);
}

TEST(AvatarLookup, IdsAndFallbacks) {
    struct Case {
        std::string id, path;
    };
    // Ids are matched as exact text, not read as numbers: a leading zero, a space or a capital
    // letter is enough to get the default picture. An unknown id such as "../secret" does not
    // become part of the path.
    const Case cases[] = {
        {"default_user", "Avatars/default_user"}, {"1", "Avatars/1"},   {"7", "Avatars/7"},
        {"20", "Avatars/20"},                     {"21", "Avatars/default_user"},
        {"0", "Avatars/default_user"},            {"", "Avatars/default_user"},
        {"01", "Avatars/default_user"},           {" 1", "Avatars/default_user"},
        {"1 ", "Avatars/default_user"},           {"-1", "Avatars/default_user"},
        {"Default_user", "Avatars/default_user"}, {"../secret", "Avatars/default_user"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::AvatarLookup::resourcePath(c.id), c.path) << "'" << c.id << "'";
}

TEST(AvatarLookup, LoadsFromTheResources) {
    testing_support::Harness h;
    auto& r = h.app().resources();
    // The resources are filled step by step to show the order of the fallback: own picture, then
    // the default, then an empty name.
    EXPECT_EQ(game::AvatarLookup::getTextureToLoad(r, "3"), "");  // nothing supplied
    r.add("Avatars/default_user");
    EXPECT_EQ(game::AvatarLookup::getTextureToLoad(r, "3"), "Avatars/default_user");  // own picture missing
    r.add("Avatars/3");
    EXPECT_EQ(game::AvatarLookup::getTextureToLoad(r, "3"), "Avatars/3");
    EXPECT_EQ(game::AvatarLookup::getTextureToLoad(r, "33"), "Avatars/default_user");
}

TEST(CustomSceneManager, CarriesOneParameterIntoTheNextScene) {
    testing_support::Harness h;
    h.addScene("A", [](engine::Scene& s) { s.create("a"); });
    h.addScene("MainScene", [](engine::Scene& s) { s.create("main"); });
    h.load("A");
    EXPECT_EQ(game::CustomSceneManager::getParam(h.app(), "fromWhere"), "");
    // Both loads are requested before a frame runs, so the second one has to win, parameter
    // included.
    game::CustomSceneManager::Load(h.app(), "MainScene", "other", "x");
    game::CustomSceneManager::Load(h.app(), "MainScene", "fromWhere", "quitGame");
    EXPECT_EQ(h.app().scenes().currentName(), "A");  // after the current frame
    h.runFrames(1);
    EXPECT_EQ(h.app().scenes().currentName(), "MainScene");
    EXPECT_EQ(game::CustomSceneManager::getParam(h.app(), "fromWhere"), "quitGame");
    EXPECT_EQ(game::CustomSceneManager::getParam(h.app(), "other"), "");  // replaced, not merged
}

TEST(ShareSheet, RecordsEachRequestOnTheInstance) {
    testing_support::Harness h;
    auto& sheet = platform::ShareSheet::of(h.app());
    // Comparing addresses shows that asking twice gives the same sheet, which a copy would not.
    EXPECT_EQ(&sheet, &platform::ShareSheet::of(h.app()));
    sheet.share({"text/plain", "s", "t", "c"});
    ASSERT_EQ(sheet.shared().size(), 1u);
    EXPECT_EQ(sheet.shared()[0], (platform::ShareRequest{"text/plain", "s", "t", "c"}));
    testing_support::Harness other;
    EXPECT_TRUE(platform::ShareSheet::of(other.app()).shared().empty());
}

}  // namespace
