#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

std::string sceneName(Menus& m) { return m.game.app().scenes().currentName(); }

// Taps through one offline kind of match from the main menu into the real play scene, then
// back to the main menu through the results screen's menu button.
TEST(EndToEnd, EachOfflineKindStartsThePlaySceneWithItsChoicesAndComesBack) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        const char* choices;
    };
    const Case cases[] = {
        {"vsComp 2", {"menu1", "vsCompNextButton", "vsCompPlayButton"}, "vsComp/2/red/none"},
        {"vsComp 3", {"menu1", "3PvsComp", "vsCompNextButton", "bluevsComp", "vsCompPlayButton"}, "vsComp/3/blue/none"},
        {"vsComp 4", {"menu1", "4PvsComp", "vsCompNextButton", "yellowvsComp", "vsCompPlayButton"},
         "vsComp/4/yellow/none"},
        {"single 2", {"menu2", "LMGameTypeNextButton", "LM1NextButton", "LM2PlayButton"}, "vsUser/2/red/single"},
        {"single 3", {"menu2", "singleType", "LMGameTypeNextButton", "3P", "LM1NextButton", "greenLM", "LM2PlayButton"},
         "vsUser/3/green/single"},
        {"single 4", {"menu2", "LMGameTypeNextButton", "4P", "LM1NextButton", "blueLM", "LM2PlayButton"},
         "vsUser/4/blue/single"},
        {"team", {"menu2", "teamsType", "LMGameTypeNextButton", "yellowLMTeam", "LMTeamPlayButton"},
         "vsUser/4/yellow/team"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        for (const char* t : c.taps) {
            m.tap(t);
            if (sceneName(m) == "MainScene") m.game.runFor(0.3);
        }
        ASSERT_EQ(sceneName(m), "PlayScene");
        EXPECT_EQ(m.choices(), c.choices);
        m.game.runFor(1.5);
        EXPECT_EQ(m.store().getString("turnFor"), "user1") << "the match controller reset the match";

        auto* controller = m.game.scene().findObjectOfType<game::PlaySceneController>();
        ASSERT_NE(controller, nullptr);
        controller->OpenWinnerModal("userLost");
        m.game.runFor(0.5);
        ASSERT_TRUE(m.game.click("MenuButtonFromWinner"));
        m.game.runFor(0.5);
        ASSERT_EQ(sceneName(m), "MainScene");
        m.settle();
        m.game.runFor(0.5);
        EXPECT_EQ(m.canvas(), "MainCanvas");
        EXPECT_TRUE(m.game.click("menu1")) << "the main menu answers again";
    }
}

}  // namespace
