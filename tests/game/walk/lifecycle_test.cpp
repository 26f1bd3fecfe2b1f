/*
 * Covers what happens around the board during a match: the back key and its quit popup, touch
 * logging, the end of the match and moves between scenes. The tests act through injected keys and
 * touches or through direct calls, let the game run for some frames or seconds, and read back
 * scene objects, the log, the sounds and the store. Where the current scene's name is checked
 * after a load was asked for, one frame is run first.
 */
#include <gtest/gtest.h>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/match/play_scene_opener.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/game/walk/walk_fixture.hpp"
#include "tests/support/loopback_backend.hpp"

namespace {

using namespace walk_testing;

TEST(PlaySceneLifecycle, TheBackKeyTogglesTheQuitPopup) {
    Match match;
    auto& quit = match.game.object("QuitGamePanel");
    ASSERT_FALSE(quit.activeSelf());
    // Drops the sounds played so far, so that the count of 2 below means one click for each press
    // of the back key.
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

// The second back key only hides the popup but still posts a refresh, which is why two requests
// are expected. The coins turn to 700 later, when a delayed reply comes in.
TEST(PlaySceneLifecycle, EachBackKeyReleaseStartsAUserRecordRefresh) {
    testing_support::LoopbackBackend server;
    Match match;
    auto& s = match.game.store();
    s.setString("API_PATH", server.root());
    s.setString("check_guest_login_path", "checkGuestLoginNew.php");
    s.setString("u_id", "42");
    game::BuildSettings::of(match.game.app()).set("probeUrl", server.root() + "probe");
    server.reply("probe", {200, "ok"});
    server.reply("checkGuestLoginNew.php", {200, R"({"res":"success","user_info":{"u_id":"42","coins":"700"}})", 0.3});
    // Opened, then hidden at once; neither waits for the refresh.
    match.game.tapBack();
    match.game.tapBack();
    EXPECT_FALSE(match.game.object("QuitGamePanel").activeSelf());
    ASSERT_TRUE(testing_support::runUntil(match.game, [&] { return server.requestsTo("checkGuestLoginNew.php").size() == 2; }));
    for (const auto& post : server.requestsTo("checkGuestLoginNew.php")) EXPECT_EQ(post.field("u_id"), "42");
    ASSERT_TRUE(testing_support::runUntil(match.game, [&] { return s.getString("coins") == "700"; }));
}

TEST(PlaySceneLifecycle, ATouchIsLoggedInTheFrameItBegins) {
    Match match;
    // Adds 1 for each log line that mentions a touch position. One touch gives two such lines, one
    // for x and one for y, hence the before + 2 at the end.
    auto countTouchLines = [&] {
        int n = 0;
        for (const auto& line : match.game.log().lines()) n += line.find(" touch.position.") != std::string::npos;
        return n;
    };
    const int before = countTouchLines();
    match.game.input().touch({0, {12, 34}, engine::Touch::Phase::Began});
    match.game.runFrames(1);
    EXPECT_TRUE(match.game.log().contains(" touch.position.x=12"));
    EXPECT_TRUE(match.game.log().contains(" touch.position.y=34"));
    // Held over the next frames: not logged again.
    for (int k = 0; k < 3; ++k) {
        // The y value changes to 35, so this is a real movement; if it were logged, the count
        // would pass before + 2.
        match.game.input().touch({0, {12, 35}, engine::Touch::Phase::Moved});
        match.game.runFrames(1);
    }
    EXPECT_EQ(countTouchLines(), before + 2);
}

// Ending the match must not switch off the back key, and opening the popup must not close the
// results.
TEST(PlaySceneLifecycle, TheBackKeyStillWorksOnTheResults) {
    Match match;
    match.controller().OpenWinnerModal("userLost");
    match.game.runFor(0.3);
    match.game.tapBack();
    EXPECT_TRUE(match.game.object("QuitGamePanel").activeSelf());
    EXPECT_TRUE(match.game.object("WinnerPanel").activeSelf());
}

// Opening the results anchors both panels at the top centre, sets x to 0 and lowers y by half the
// height plus 10. The design panel goes from 100 to 100 - 200 - 10 = -110 and the players panel
// from 60 to 60 - 150 - 10 = -100.
TEST(PlaySceneLifecycle, TheEndOfAMatchHappensOnce) {
    Match match;
    auto& c = match.controller();
    auto& design = match.game.object("CardBoardDesignPanel").rect();
    auto& players = match.game.object("CardBoardPlayersPanel").rect();
    design.anchoredPosition = {30, 100};
    design.sizeDelta = {900, 400};
    players.anchoredPosition = {-5, 60};
    players.sizeDelta = {800, 300};
    // Both animators are switched on by hand, so that finding them off later proves
    // OpenWinnerModal stopped them.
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
    // If the layout ran again it would start from -110 and end at -110 - 200 - 10 = -320, and the
    // stored reason would become userLeft.
    c.OpenWinnerModal("userLeft");
    EXPECT_TRUE(match.game.object("WinnerPanel").activeSelf());
    EXPECT_EQ(s.getString("winnerModalOpenedFrom"), "userLost");
    EXPECT_EQ(design.anchoredPosition, (engine::Vec2{0, -110}));
}

TEST(PlaySceneLifecycle, LoadMainSceneLeavesTheSceneParametersAlone) {
    Match match;
    // Stands for a value left by an earlier scene change. If loadMainScene cleared the map, at()
    // would throw, and if it wrote its own value the text would differ.
    match.game.app().state<game::AppState>().sceneParameters = {{"fromWhere", "earlier"}};
    match.controller().loadMainScene();
    match.game.runFrames(1);
    EXPECT_EQ(match.game.app().scenes().currentName(), "MainScene");
    EXPECT_EQ(match.game.app().state<game::AppState>().sceneParameters.at("fromWhere"), "earlier");
}

TEST(PlaySceneLifecycle, EachMatchStartsWithNothingCredited) {
    Match match;
    // The state belongs to the app and not to the scene, so the reference stays good across the
    // load. For the same reason the flag has to be reset when a match starts, or it would carry
    // over from the match before.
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
