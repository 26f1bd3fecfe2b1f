/*
 * Brings matches of several kinds one move short of the end, plays that move through a tap and
 * checks what the finished match shows and records. Every table row builds a fresh loopback
 * backend and match, seeds the store and the token positions, then taps the winner's last token.
 * From there the game runs by itself until the menu button of the results appears. After that the
 * visible panel, its texts, the win and loss counters and the credit request are compared with the
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/game/walk/walk_fixture.hpp"
#include "tests/support/loopback_backend.hpp"

namespace {

using namespace walk_testing;

// Real matches brought to their last move: the winning seat's last token walks home, the
// match ends and the results panel fills the layout of the match kind.
TEST(MatchEndResults, EachMatchKindEndsOnItsLayout) {
    struct Case {
        const char* label;
        PlayChoice setup;
        int winnerQuadrant;
        std::vector<int> alreadyHome;  // quadrants whose four tokens are home before the move
        // Names a layout, not necessarily an object: the team layout is a variant inside
        // WinnerPanelLMP.
        const char* layout;
        std::vector<std::pair<std::string, std::string>> texts;  // object, text
        const char* counter;                                     // the counter raised, "" for none
        bool creditPosted;
    };
    const Case cases[] = {
        {"against the computer, I win", {.gameType = "vsComp", .players = 2, .teams = "none"}, 1, {},
         "WinnerPanelComp", {{"WinnerHeading", "Congratulations!"}, {"WinsTextMain", "1"}, {"LossesTextMain", "0"}},
         "totalWinsVsComp", false},
        {"against the computer, the computer wins", {.gameType = "vsComp", .players = 4, .teams = "none"}, 3, {},
         "WinnerPanelComp", {{"WinnerHeading", "You Lost!"}, {"WinsTextMain", "0"}, {"LossesTextMain", "1"}},
         "totalLossesVsComp", false},
        {"one device, seat 2 wins", {.gameType = "vsUser", .players = 4, .teams = "single"}, 2, {}, "WinnerPanelLMP",
         {{"User1NameLMP", "Player2"}, {"User2NameLMP", "Player1"}, {"User4NameLMP", "Player4"}}, "", false},
        {"one device, team of seats 1 and 3", {.gameType = "vsUser", .players = 4, .teams = "team"}, 3, {1},
         "WinnerPanelLMPTeam",
         {{"User1NameLMPTeam", "Player1"}, {"User2NameLMPTeam", "Player3"}, {"User3NameLMPTeam", "Player2"}}, "",
         false},
        {"online, I win", {.gameType = "OMP", .players = 2, .teams = "none"}, 1, {}, "WinnerPanelOnlineGame",
         {{"User1NameOnlineGame", "Me"}, {"User2NameOnlineGame", "Rival"}, {"WinningCoinsAmountOnlineGame", "1800"},
          {"LooserMainUser2", "Lost"}},
         "totalWinsVsOMP", true},
        {"online, the opponent wins", {.gameType = "PWF", .players = 2, .teams = "none"}, 3, {},
         "WinnerPanelOnlineGame",
         {{"User1NameOnlineGame", "Rival"}, {"User2NameOnlineGame", "Me"}, {"LooserMainUser2", "Lost"}},
         "totalLossesVsOMP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::LoopbackBackend server;
        Match match(c.setup);
        auto& app = match.game.app();
        auto& settings = game::BuildSettings::of(app);
        // The loopback addresses are in the settings before setApiServicesPreferences runs on the
        // same app, and the replies are registered before the tap that can cause a request.
        settings.set("API_PATH", server.root() + "api/");
        settings.set("probeUrl", server.root() + "probe");
        game::AppPreferences::setApiServicesPreferences(app);
        server.reply("probe", {200, "ok"});
        server.reply("update_coins_new.php", {200, R"({"res":"success","user_info":{"coins":"2800"}})"});
        auto& s = match.game.store();
        s.setString("u_f_name", "Me");
        s.setString("isLoggedIn", "true");
        s.setString("u_id", "42");
        // Two stakes of 1000 make 2000, and the expected 1800 is that amount less 10 percent.
        s.setInt("betAmount", 1000);
        s.setInt("betAmountDeduction2P", 10);
        // In a two-player match the opponent sits in quadrant 3, hence the third user's name.
        match.controller().user3Name = "Rival";

        // A team wins when both partners are home, so the team row finishes seat 1 before seat 3
        // makes the last move.
        for (int q : c.alreadyHome)
            for (int m = 1; m <= 4; ++m) match.put(token(q, m), kHome);
        const int q = c.winnerQuadrant;
        for (int m = 1; m <= 3; ++m) match.put(token(q, m), kHome);
        // The fourth token stands where a move of 1 takes it home, and turnFor must name the same
        // seat for the tap to count as its move.
        match.put(token(q, 4), {q, 2, 6});
        s.setString("turnFor", "user" + std::to_string(q));
        match.tap(token(q, 4), 1);
        match.game.runFor(0.5);

        ASSERT_TRUE(match.controller().isWinnerModalOpened);
        // The modal flag is set early, the menu button later; texts, counters and posts are read
        // after the button is there.
        ASSERT_TRUE(testing_support::runUntil(match.game, [&] {
            return match.game.object("MenuButtonFromWinner").activeSelf();
        }));
        const std::string layout = c.layout;
        const std::string panel = layout == "WinnerPanelLMPTeam" ? "WinnerPanelLMP" : layout;
        for (const char* p : {"WinnerPanelComp", "WinnerPanelLMP", "WinnerPanelOnlineGame"})
            EXPECT_EQ(match.game.object(p).activeInHierarchy(), panel == p) << p;
        if (panel == "WinnerPanelLMP") {
            EXPECT_EQ(match.game.object("TopContainer4PLMPTeamGame").activeSelf(), layout == "WinnerPanelLMPTeam");
        }
        for (const auto& [object, text] : c.texts)
            EXPECT_EQ(match.game.component<engine::Text>(object).text, text) << object;
        // Exactly the row's counter may rise to 1 and the others stay 0. The std::string makes
        // this a comparison of text, not of pointers.
        for (const char* counter : {"totalWinsVsComp", "totalLossesVsComp", "totalWinsVsOMP", "totalLossesVsOMP"})
            EXPECT_EQ(s.getInt(counter), std::string(counter) == c.counter ? 1 : 0) << counter;
        const auto posts = server.requestsTo("update_coins_new.php");
        // A fatal check, because posts[0] is read below and must exist.
        ASSERT_EQ(posts.size(), c.creditPosted ? 1u : 0u);
        if (c.creditPosted) {
            EXPECT_EQ(posts[0].field("coins_amount"), "1800");
            EXPECT_EQ(posts[0].field("winnerType"), "winner1");
            EXPECT_EQ(s.getString("isWinnerCreditUpdated"), "yes");
        }
    }
}

}  // namespace
