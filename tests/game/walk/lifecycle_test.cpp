#include <gtest/gtest.h>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/match/play_scene_opener.hpp"
#include "game/shared/app_state.hpp"
#include "tests/game/walk/walk_fixture.hpp"

namespace {

using namespace walk_testing;

TEST(PlaySceneLifecycle, TheBackKeyTogglesTheQuitPopup) {
    Match match;
    auto& quit = match.game.object("QuitGamePanel");
    ASSERT_FALSE(quit.activeSelf());
    match.game.audio().clear();
    match.game.tapBack();
    EXPECT_TRUE(quit.activeSelf());
    EXPECT_TRUE(match.game.log().contains("here"));
    match.game.tapBack();
    EXPECT_FALSE(quit.activeSelf());
    EXPECT_EQ(match.game.audio().count("Audio/buttonclick1"), 2);
    EXPECT_FALSE(match.controller().isBackClicked);
    EXPECT_NE(match.controller().panelOpener2, nullptr);
}

TEST(PlaySceneLifecycle, TheBackKeyStillWorksOnTheResults) {
    Match match;
    match.controller().OpenWinnerModal("userLost");
    match.game.runFor(0.3);
    match.game.tapBack();
    EXPECT_TRUE(match.game.object("QuitGamePanel").activeSelf());
    EXPECT_TRUE(match.game.object("WinnerPanel").activeSelf());
}

TEST(PlaySceneLifecycle, TheEndOfAMatchHappensOnce) {
    Match match;
    auto& c = match.controller();
    auto& design = match.game.object("CardBoardDesignPanel").rect();
    auto& players = match.game.object("CardBoardPlayersPanel").rect();
    design.anchoredPosition = {30, 100};
    design.sizeDelta = {900, 400};
    players.anchoredPosition = {-5, 60};
    players.sizeDelta = {800, 300};
    match.game.object("Panel2").get<engine::Animator>()->enabled = true;
    match.game.object("q3player1").get<engine::Animator>()->enabled = true;

    c.OpenWinnerModal("userLost");
    auto& s = match.game.store();
    EXPECT_EQ(s.getString("winnerModalOpenedFrom"), "userLost");
    EXPECT_TRUE(match.game.object("WinnerPanel").activeSelf());
    EXPECT_EQ(design.anchorMin, (engine::Vec2{0.5f, 1}));
    EXPECT_EQ(design.anchorMax, (engine::Vec2{0.5f, 1}));
    EXPECT_EQ(design.anchoredPosition, (engine::Vec2{0, 100 - 200 - 10}));
    EXPECT_EQ(players.anchoredPosition, (engine::Vec2{0, 60 - 150 - 10}));
    EXPECT_FALSE(match.game.object("Panel2").get<engine::Animator>()->enabled);
    EXPECT_FALSE(match.game.object("q3player1").get<engine::Animator>()->enabled);
    EXPECT_FALSE(match.game.object("BackButton").activeSelf());

    // A player leaving after the results are up: the results stay, nothing moves again.
    match.game.runFor(0.3);
    c.OpenWinnerModal("userLeft");
    EXPECT_TRUE(match.game.object("WinnerPanel").activeSelf());
    EXPECT_EQ(s.getString("winnerModalOpenedFrom"), "userLost");
    EXPECT_EQ(design.anchoredPosition, (engine::Vec2{0, -110}));
}

TEST(PlaySceneLifecycle, LoadMainSceneLeavesTheSceneParametersAlone) {
    Match match;
    if (!match.game.app().scenes().has("MainScene"))
        match.game.addScene("MainScene", [](engine::Scene& s) { s.create("MainSceneController"); });
    match.game.app().state<game::AppState>().sceneParameters = {{"fromWhere", "earlier"}};
    match.controller().loadMainScene();
    match.game.runFrames(1);
    EXPECT_EQ(match.game.app().scenes().currentName(), "MainScene");
    EXPECT_EQ(match.game.app().state<game::AppState>().sceneParameters.at("fromWhere"), "earlier");
}

TEST(PlaySceneLifecycle, EachMatchStartsWithNothingCredited) {
    Match match;
    auto& state = match.game.app().state<game::AppState>();
    state.isFirstWinnerCredited = true;
    match.game.load("PlayScene");
    match.game.runFrames(2);
    EXPECT_FALSE(state.isFirstWinnerCredited);
}

TEST(PlaySceneLifecycle, ThePlaySceneOpenerLoadsTheBoard) {
    testing_support::GameHarness game;
    game.addScene("Menu", [](engine::Scene& s) { s.create("Opener").add<game::PlaySceneOpener>(); });
    game.load("Menu");
    auto& opener = game.component<game::PlaySceneOpener>("Opener");
    opener.OpenPlayScene();
    EXPECT_EQ(opener.currentScene, "PlayScene");
    game.runFrames(1);
    EXPECT_EQ(game.app().scenes().currentName(), "PlayScene");
}

}  // namespace
