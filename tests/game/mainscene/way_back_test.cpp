/*
 * Leaves a running play scene through each listed PanelOpener2 method and checks what the main
 * menu then shows and sends. Each round builds its own game and scripted server, writes the match
 * choices to the key-value store, loads the play scene, and only then puts an unpaid prize in that
 * store. The exit is called through a member pointer. The store carries the prize over to the main
 * scene, where it is posted and the reply's account is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene.hpp"
#include "game/match/panel_opener2.hpp"
#include "tests/game/mainscene/backed_main_scene.hpp"

namespace {

using mainscene_testing::BackedMainScene;

// Every way from the play scene back to the menus lands on the real main menu of the
// stored account, and a prize the match left owed is credited there once.
TEST(WayBack, EveryWayFromThePlaySceneShowsTheMainMenu) {
    struct Case {
        const char* name;
        void (game::PanelOpener2::*leave)();
        const char* pwfGameType;
    };
    const Case cases[] = {
        {"QuitGame", &game::PanelOpener2::QuitGame, "none"},
        {"QuitGameAfterWinner", &game::PanelOpener2::QuitGameAfterWinner, "none"},
        {"CancelConnectingToServerPanel", &game::PanelOpener2::CancelConnectingToServerPanel, "none"},
        {"CancelWaitingPanelAndQuitGame", &game::PanelOpener2::CancelWaitingPanelAndQuitGame, "none"},
        {"CancelWaitingPanelAndQuitGamePWF", &game::PanelOpener2::CancelWaitingPanelAndQuitGamePWF, "none"},
        {"CancelNoIntenetPanel", &game::PanelOpener2::CancelNoIntenetPanel, "joinRoom"},
        {"CancelDisconnectedPanelAndOpenMenu", &game::PanelOpener2::CancelDisconnectedPanelAndOpenMenu, "none"},
        {"CancelUnableToProceedPanel", &game::PanelOpener2::CancelUnableToProceedPanel, "none"},
        {"CancelLeaveRoomPanelAndQuit", &game::PanelOpener2::CancelLeaveRoomPanelAndQuit, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each exit keeps the post count and the credit flag from carrying over, so
        // the single post expected below belongs to this exit alone.
        BackedMainScene m;
        m.storeAccount();
        auto& s = m.game.store();
        s.setString("gameType", "vsComp");
        s.setInt("numOfPlayers", 2);
        s.setString("playingUserColor", "red");
        s.setString("singleOrTeamGameType", "none");
        s.setString("pwfGameType", c.pwfGameType);
        m.game.load("PlayScene");
        m.game.runFor(0.5);
        // As an online win whose credit did not go through leaves it.
        s.setString("isWinnerCreditUpdated", "no");
        s.setString("winner_credit_game_type", "OMP");
        s.setString("winner_credit_winnerType", "winner1");
        s.setString("winner_credit_coins_amount", "900");
        s.setString("winner_credit_record", "1");
        s.setString("winner_credit_u_id", "77");
        // The answer has to be in place before the exit is called, because the credit is posted on
        // the way into the menu.
        m.server.reply("update_coins_new.php", {200, mainscene_testing::reply("success", "credited")});

        auto* opener = m.game.scene().findObjectOfType<game::PanelOpener2>();
        ASSERT_NE(opener, nullptr);
        (opener->*c.leave)();
        m.game.runFor(0.5);
        // A failed assertion here ends the whole test, so the exits after it are not tried; the
        // trace names the one that failed.
        ASSERT_EQ(m.game.app().scenes().currentName(), "MainScene");
        m.settle();
        EXPECT_EQ(m.canvas(), "MainCanvas");
        EXPECT_EQ(m.posts("update_coins_new.php"), 1u);
        EXPECT_EQ(s.getString("isWinnerCreditUpdated"), "yes");
        EXPECT_EQ(m.text("username"), "Asha");  // the credit reply's account
        EXPECT_EQ(m.text("CoinsAmount"), "00450");
    }
}

}  // namespace
