/*
 * Loads the real main scene and checks that the objects which scripts find by tag, name or type
 * exist and carry the expected components. Lookups follow the canvases as they are switched:
 * loading first, then login, then the main menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/mainscene/main_scene_fixture.hpp"

namespace {

using mainscene_testing::MainScene;

TEST(MainSceneBuilder, HoldsWhatTheScriptsLookUpByTagAndType) {
    MainScene m;
    auto& s = m.game.scene();
    EXPECT_TRUE(m.shown("LoadingCanvas"));
    EXPECT_FALSE(m.shown("LoginCanvas"));
    EXPECT_FALSE(m.shown("MainCanvas"));
    EXPECT_EQ(s.findObjectsOfType<game::PanelOpener>().size(), 1u);
    EXPECT_EQ(s.findObjectsOfType<game::PanelOpenerForCheckConnection>().size(), 1u);
    // The two openers must not share one panel, or closing it for one would hide it for the other.
    EXPECT_NE(m.opener().CheckingConnectionPanel, m.checkConnection().CheckingConnectionPanel);
    ASSERT_NE(s.findWithTag("exit"), nullptr);
    EXPECT_NE(s.findWithTag("exit")->get<engine::AudioSource>(), nullptr);

    m.showLogin();
    for (const char* tag : {"loginMobileNumber", "loginPassword", "referralCodeTextLogin"}) {
        SCOPED_TRACE(tag);
        ASSERT_NE(s.findWithTag(tag), nullptr);
        EXPECT_NE(s.findWithTag(tag)->get<engine::InputField>(), nullptr);
    }
    ASSERT_NE(s.findWithTag("registerButton"), nullptr);
    EXPECT_NE(s.findWithTag("registerButton")->get<engine::Button>(), nullptr);

    // With the main menu up and the login form gone, the guest login stays reachable.
    m.game.object("LoginCanvas").setActive(false);
    m.game.object("MainCanvas").setActive(true);
    EXPECT_NE(s.find("GuestLoginController"), nullptr);
    EXPECT_NE(s.find("MainSceneController"), nullptr);
    m.opener().OpenApiErrorPanelUsingNoInternet("shown over the menu");
    ASSERT_NE(s.findWithTag("NoConnectiontHeading"), nullptr);
    // The tag must lead to the very heading the opener holds, or text set through one would not
    // appear on the other.
    EXPECT_EQ(s.findWithTag("NoConnectiontHeading"), m.opener().NoInternetHeading);
}

}  // namespace
