/*
 * Drives the main scene's popups through button clicks and direct calls on PanelOpener, and checks
 * what is visible, what is animating, which click sounds played and what was stored. Time moves
 * only when a test calls runFor, so a delayed effect is pinned by stopping 0.005 s before its
 * moment, checking, and then stepping onto it. Entrances end after 0.2 s and closings after 0.2 or
 * 0.25 s. The rule running through the later tests is that the latest operation on a popup wins:
 * work still waiting from an earlier opening or closing must not disturb it. A fresh fixture per
 * case keeps pending work and stored settings from leaking between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "game/shared/app_state.hpp"
#include "tests/game/mainscene/main_scene_fixture.hpp"

namespace {

using mainscene_testing::MainScene;
using game::PanelOpener;

// The same timing is checked twice, first through a button and then through startOpeningPanel
// itself. At 0.195 s the animator must still be on and at 0.2 s it must be off, so an entrance
// that ends early fails the first check and one that ends late fails the second. The panel itself
// stays up, since only its animator is stopped.
TEST(PanelOpener, StandardOpeningStopsTheEntranceAfterPointTwoAndThenHidesTheReplacedPanel) {
    MainScene m;
    m.showLogin();
    ASSERT_TRUE(m.game.click("registerButton"));
    EXPECT_TRUE(m.shown("RegisterAccountPanel"));
    EXPECT_TRUE(m.animating("RegisterAccountPanel"));
    EXPECT_EQ(m.clicks("PanelOpener"), 1);
    m.game.runFor(0.195);
    EXPECT_TRUE(m.animating("RegisterAccountPanel"));
    m.game.runFor(0.005);
    EXPECT_FALSE(m.animating("RegisterAccountPanel"));
    EXPECT_TRUE(m.shown("RegisterAccountPanel"));

    // One step of a flow replacing another: the earlier panel goes when the entrance ends.
    auto& o = m.opener();
    // The replaced panel has to be up beforehand, or finding it shown at 0.195 s and gone at 0.2 s
    // would prove nothing. In the call, the first argument is the panel coming in and the second
    // the one that goes.
    o.vsCompPanel1->setActive(true);
    o.startOpeningPanel(o.vsCompPanel2, o.vsCompPanel1);
    m.game.runFor(0.195);
    EXPECT_TRUE(m.shown("vsCompPanel1"));
    EXPECT_TRUE(m.animating("vsCompPanel2"));
    m.game.runFor(0.005);
    EXPECT_FALSE(m.shown("vsCompPanel1"));
    EXPECT_TRUE(m.shown("vsCompPanel2"));
    EXPECT_FALSE(m.animating("vsCompPanel2"));
}

// Two separate properties are tabulated per opening: whether it switches the animator on, and
// whether it schedules the switch-off at 0.2 s. They differ for the connecting and checking
// panels, which open with the animator off but still schedule the stop.
TEST(PanelOpener, OpeningsShowAtOnceAndOnlyTheButtonsClick) {
    struct Case {
        std::string what;
        std::function<void(MainScene&)> open;
        std::string panel;
        bool animatorOn;      // switched on by the opening
        bool entranceStops;   // animator off again after 0.2 s
        int clicks;
    };
    const std::vector<Case> cases = {
        {"the register button", [](MainScene& m) { m.game.click("registerButton"); }, "RegisterAccountPanel", true, true, 1},
        {"OpenPanel", [](MainScene& m) { m.opener().OpenPanel(); }, "logoutPanel", true, true, 1},
        {"OpenApiErrorPanelUsingNoInternet", [](MainScene& m) { m.opener().OpenApiErrorPanelUsingNoInternet("a"); },
         "NoInternetPanel", true, true, 0},
        {"OpenCustomPanelUsingNoInternet", [](MainScene& m) { m.opener().OpenCustomPanelUsingNoInternet("a"); },
         "NoInternetPanel", true, true, 0},
        {"OpenApiErrorPanelUsingNoInternetWithoutAnim",
         [](MainScene& m) { m.opener().OpenApiErrorPanelUsingNoInternetWithoutAnim("a"); }, "NoInternetPanel", false, false, 0},
        {"OpenNoIntenetPanel", [](MainScene& m) { m.opener().OpenNoIntenetPanel(); }, "NoInternetPanel", true, true, 0},
        {"OpenUnableToProceedNew", [](MainScene& m) { m.opener().OpenUnableToProceedNew(); }, "UnableToProceedPanel", true,
         true, 0},
        {"OpenConnectingToServerPanel", [](MainScene& m) { m.opener().OpenConnectingToServerPanel(); },
         "ConnectingToServerPanel", false, true, 0},
        {"OpenCheckingConnectionPanel", [](MainScene& m) { m.opener().OpenCheckingConnectionPanel(); },
         "CheckingConnectionPanel", false, true, 0},
        {"PanelOpenerForCheckConnection.OpenCheckingConnectionPanel",
         [](MainScene& m) { m.checkConnection().OpenCheckingConnectionPanel(); }, "SharedCheckingConnectionPanel", false,
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainScene m;
        m.showLogin();
        c.open(m);
        EXPECT_TRUE(m.shown(c.panel));
        EXPECT_EQ(m.animating(c.panel), c.animatorOn);
        // Counted without naming a source, because the register button clicks through PanelOpener
        // while the exit popup clicks through ExitSound.
        EXPECT_EQ(m.clicks(), c.clicks);
        // Forced on so that a scheduled stop can be seen even after an opening that leaves the
        // animator off. The connecting panel then goes from on at 0.195 s to off at 0.2 s, whereas
        // the message opened without animation has no stop scheduled and its animator is still on
        // at the end.
        m.game.component<engine::Animator>(c.panel).enabled = true;  // the entrance playing
        m.game.runFor(0.195);
        EXPECT_TRUE(m.animating(c.panel));
        m.game.runFor(0.005);
        EXPECT_EQ(m.animating(c.panel), !c.entranceStops);
        EXPECT_TRUE(m.shown(c.panel));
    }
}

// A closing switches the animator on at once, keeps the panel visible while it plays, and at the
// end of the wait both hides the panel and switches the animator off. The animator must not be
// left on, or the panel would already be animating the next time it is shown.
TEST(PanelOpener, ClosingsAnimateThenHideAfterTheirWait) {
    struct Case {
        std::string what;
        std::function<void(MainScene&)> close;
        std::string panel;
        // The wait from the call to the hiding. Only CancelPanel takes 0.25 s; the other closings
        // take 0.2 s.
        double seconds;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"CancelPanel", [](MainScene& m) { m.game.click("CloseExitPanelButton"); }, "logoutPanel", 0.25, 1},
        {"CancelExitPanel", [](MainScene& m) { m.game.click("CancelExitPanelButton"); }, "logoutPanel", 0.2, 1},
        {"CancelNoIntenetPanel", [](MainScene& m) { m.game.click("CancelNoInternetButton"); }, "NoInternetPanel", 0.2, 1},
        {"CancelNoIntenetPanelWithoutAnim", [](MainScene& m) { m.opener().CancelNoIntenetPanelWithoutAnim(); },
         "NoInternetPanel", 0.2, 1},
        {"CancelUnableToProceedPanel", [](MainScene& m) { m.game.click("UnableToProceedButton"); }, "UnableToProceedPanel",
         0.2, 1},
        {"CancelCheckingConnectionPanel", [](MainScene& m) { m.opener().CancelCheckingConnectionPanel(); },
         "CheckingConnectionPanel", 0.2, 0},
        {"PanelOpenerForCheckConnection.CancelCheckingConnectionPanel",
         [](MainScene& m) { m.checkConnection().CancelCheckingConnectionPanel(); }, "SharedCheckingConnectionPanel", 0.2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainScene m;
        // Shown directly rather than through an opening, so no entrance stop is pending that could
        // switch the animator off during the closing, and no opening click enters the count.
        m.game.object(c.panel).setActive(true);
        c.close(m);
        EXPECT_TRUE(m.animating(c.panel));
        EXPECT_EQ(m.clicks("PanelOpener"), c.clicks);
        // Stops just short of the wait, at 0.245 s for CancelPanel and 0.195 s for the others,
        // where the panel must still be visible and moving.
        m.game.runFor(c.seconds - 0.005);
        EXPECT_TRUE(m.shown(c.panel));
        EXPECT_TRUE(m.animating(c.panel));
        m.game.runFor(0.005);
        EXPECT_FALSE(m.shown(c.panel));
        EXPECT_FALSE(m.animating(c.panel));
    }
}

// No runFor appears here on purpose: both the showing and the hiding must take effect inside the
// call. All three overlays are up together before the first is cancelled, so a cancel that hid a
// different overlay would not make up for its own.
TEST(PanelOpener, OverlaysWithoutAnimationShowAndHideAtOnce) {
    MainScene m;
    auto& o = m.opener();
    o.OpenLoadingPanel("Updating Profile...");
    EXPECT_TRUE(m.shown("loadingModal"));
    EXPECT_EQ(m.text("loadingheading"), "Updating Profile...");
    o.OpenCheckingRoomPanel();
    EXPECT_TRUE(m.shown("CheckingRoomPanel"));
    o.OpenConnectingToServerPanel();
    o.CancelLoadingPanel();
    o.CancelCheckingRoomPanel();
    o.CancelConnectingToServerPanel();
    EXPECT_FALSE(m.shown("loadingModal"));
    EXPECT_FALSE(m.shown("CheckingRoomPanel"));
    EXPECT_FALSE(m.shown("ConnectingToServerPanel"));
    EXPECT_EQ(m.clicks(), 0);
}

// The setting is compared as exact text and anything but a lower-case false silences the click.
// That makes False with a capital letter silent, and a missing key too, so code that writes this
// key has to keep the spelling.
TEST(PanelOpener, TheClickPlaysOnlyWhileSoundMutedIsExactlyFalse) {
    struct Case {
        const char* soundMuted;  // null: never written
        bool plays;
    };
    const Case cases[] = {{"false", true}, {"true", false}, {"False", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundMuted ? std::string("'") + c.soundMuted + "'" : std::string("absent"));
        MainScene m(nullptr);
        // Written after the controller's start, which repairs the setting.
        if (c.soundMuted) m.game.store().setString("soundMuted", c.soundMuted);
        else m.game.store().deleteKey("soundMuted");
        m.showLogin();
        m.game.click("registerButton");
        // Shown by hand because opening it is not part of the count; only its cancel button's
        // click is.
        m.game.object("NoInternetPanel").setActive(true);
        m.game.click("CancelNoInternetButton");
        m.opener().OpenPanel();  // the exit popup's click has its own source
        const int expected = c.plays ? 1 : 0;
        // The register button and the message popup's cancel button each click once through
        // PanelOpener, hence two when sound is on. OpenPanel adds its one click to ExitSound
        // instead, so the two sources are checked apart.
        EXPECT_EQ(m.clicks("PanelOpener"), 2 * expected);
        EXPECT_EQ(m.clicks("ExitSound"), expected);
    }
}

// A null panel field must stop an operation before its first side effect. The checks therefore
// cover everything the listed operations could touch: the sound, the panel, the headings, the
// store, the quit request and the scene load.
TEST(PanelOpener, AnOperationWhosePanelIsNotSetDoesNothingNotEvenTheClick) {
    struct Case {
        std::string what;
        // A pointer to member, so that one loop can clear a different PanelOpener field for each
        // row.
        engine::GameObject* PanelOpener::*field;
        std::string panel;  // the object the operation would have changed
        std::function<void(MainScene&)> run;
    };
    const std::vector<Case> cases = {
        {"the register button", &PanelOpener::RegisterAccountPanel, "RegisterAccountPanel",
         [](MainScene& m) { m.game.click("registerButton"); }},
        {"OpenPanel", &PanelOpener::logoutPanel, "logoutPanel", [](MainScene& m) { m.opener().OpenPanel(); }},
        {"CancelPanel", &PanelOpener::logoutPanel, "logoutPanel", [](MainScene& m) { m.opener().CancelPanel(); }},
        {"CancelExitPanel", &PanelOpener::logoutPanel, "logoutPanel", [](MainScene& m) { m.opener().CancelExitPanel(); }},
        {"ExitApp", &PanelOpener::logoutPanel, "logoutPanel", [](MainScene& m) { m.opener().ExitApp(); }},
        {"QuitGame", &PanelOpener::logoutPanel, "logoutPanel", [](MainScene& m) { m.opener().QuitGame(); }},
        {"a message", &PanelOpener::NoInternetPanel, "NoInternetPanel",
         [](MainScene& m) { m.opener().OpenApiErrorPanelUsingNoInternet("x"); }},
        {"a message without animation", &PanelOpener::NoInternetPanel, "NoInternetPanel",
         [](MainScene& m) { m.opener().OpenApiErrorPanelUsingNoInternetWithoutAnim("x"); }},
        {"OpenNoIntenetPanel", &PanelOpener::NoInternetPanel, "NoInternetPanel",
         [](MainScene& m) { m.opener().OpenNoIntenetPanel(); }},
        {"CancelNoIntenetPanel", &PanelOpener::NoInternetPanel, "NoInternetPanel",
         [](MainScene& m) { m.opener().CancelNoIntenetPanel(); }},
        {"CancelUnableToProceedPanel", &PanelOpener::UnableToProceedPanel, "UnableToProceedPanel",
         [](MainScene& m) { m.opener().CancelUnableToProceedPanel(); }},
        {"OpenLoadingPanel", &PanelOpener::loadingModal, "loadingModal",
         [](MainScene& m) { m.opener().OpenLoadingPanel("x"); }},
        {"OpenCheckingConnectionPanel", &PanelOpener::CheckingConnectionPanel, "CheckingConnectionPanel",
         [](MainScene& m) { m.opener().OpenCheckingConnectionPanel(); }},
    };
    // Both starting states are needed: an opening that wrongly went ahead shows up only on a
    // hidden panel, and a closing only on a visible one.
    for (const bool wasShown : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what + (wasShown ? ", panel shown" : ", panel hidden"));
            MainScene m;
            m.showLogin();
            m.game.object(c.panel).setActive(wasShown);
            // Only the reference held by PanelOpener is cleared. The panel object itself stays in
            // the scene, which is why it can still be examined by name afterwards.
            m.opener().*c.field = nullptr;
            m.game.store().deleteKey("isOrlaxoConnected");  // written by the controller's start
            // Taken after the fixture has loaded its scene, so that a reload by QuitGame would
            // show as a difference.
            const int loads = m.game.app().scenes().loads();
            c.run(m);
            // Longer than the longest wait, 0.25 s, so a delayed hide or animator stop would have
            // happened by the time of the checks.
            m.game.runFor(0.3);
            EXPECT_EQ(m.clicks(), 0);
            EXPECT_EQ(m.shown(c.panel), wasShown);
            EXPECT_FALSE(m.animating(c.panel));
            EXPECT_EQ(m.text("NoInternetHeading"), "");
            EXPECT_EQ(m.text("loadingheading"), "");
            EXPECT_FALSE(m.game.store().hasKey("isOrlaxoConnected"));
            EXPECT_FALSE(m.game.application().quitRequested());
            EXPECT_EQ(m.game.app().scenes().loads(), loads);
        }
}

// OpenPanel is a toggle: on a visible popup it hides it, without the closing animation and its
// wait. The second call comes at 0.1 s, halfway through the entrance, so the 0.2 s stop is still
// pending when the popup goes.
TEST(PanelOpener, TheBackKeyTwiceShowsThenHidesTheExitPopupAtOnceClickingBothTimes) {
    MainScene m;
    auto& o = m.opener();
    o.OpenPanel();
    EXPECT_TRUE(m.shown("logoutPanel"));
    EXPECT_TRUE(m.animating("logoutPanel"));
    m.game.runFor(0.1);
    o.OpenPanel();
    EXPECT_FALSE(m.shown("logoutPanel"));
    EXPECT_EQ(m.clicks("ExitSound"), 2);
    EXPECT_EQ(m.clicks("PanelOpener"), 0);
    // Runs past the moment the first entrance would have ended: that must neither bring the popup
    // back nor leave its animator on. The toggle must also still work afterwards, which the third
    // call shows.
    m.game.runFor(0.3);
    EXPECT_FALSE(m.shown("logoutPanel"));
    EXPECT_FALSE(m.animating("logoutPanel"));
    o.OpenPanel();
    EXPECT_TRUE(m.shown("logoutPanel"));
}

// The back key hides the closing exit popup at once and shows it again: the closing that was
// waiting no longer hides it when its wait ends.
TEST(PanelOpener, TheExitPopupShownAgainByTheBackKeyDuringItsClosingStaysUp) {
    // Both closing buttons are tried because their waits differ, 0.25 s and 0.2 s, and either
    // could outlive the reopening.
    for (const char* close : {"CloseExitPanelButton", "CancelExitPanelButton"}) {
        SCOPED_TRACE(close);
        MainScene m;
        m.game.tapBack();
        // Lets the entrance finish first, so that the closing is the only thing pending when the
        // back key is used.
        m.game.runFor(0.3);
        ASSERT_TRUE(m.game.click(close));
        m.game.runFor(0.1);
        m.game.tapBack();
        EXPECT_FALSE(m.shown("logoutPanel"));
        m.game.tapBack();
        ASSERT_TRUE(m.shown("logoutPanel"));
        // The closing began 0.1 s earlier, so its wait would end 0.1 or 0.15 s from here, and the
        // new entrance ends after 0.2 s. Running 0.3 s passes all of these: the popup must still
        // be up and its animator off.
        m.game.runFor(0.3);
        EXPECT_TRUE(m.shown("logoutPanel"));
        EXPECT_FALSE(m.animating("logoutPanel"));
        // Closed again, it goes as before.
        ASSERT_TRUE(m.game.click(close));
        m.game.runFor(0.3);
        EXPECT_FALSE(m.shown("logoutPanel"));
    }
}

// Quitting ends the process, so the flag has to reach the disk before the request and not merely
// the store's memory. It starts as true here so that the false read back must come from ExitApp.
TEST(PanelOpener, ExitAppClearsTheRoomServiceFlagSavesTheStoreAndQuits) {
    MainScene m;
    m.game.store().setString("isOrlaxoConnected", "true");
    m.opener().OpenPanel();
    ASSERT_TRUE(m.game.click("ExitAppButton"));
    EXPECT_EQ(m.game.store().getString("isOrlaxoConnected"), "false");
    EXPECT_TRUE(m.game.application().quitRequested());
    EXPECT_FALSE(m.game.store().dirty());
    // A second store opened on the same folder reads what was really saved, independent of the
    // values the running game holds in memory.
    engine::KeyValueStore onDisk(m.game.dataFolder(), m.game.log());
    EXPECT_EQ(onDisk.getString("isOrlaxoConnected"), "false");
}

// Run with and without scene parameters, since the reload must carry both through unchanged: an
// empty map stays empty and a filled one keeps its entry.
TEST(PanelOpener, QuitGameHidesTheExitPopupAndReloadsTheMainSceneLeavingItsParametersAlone) {
    using Parameters = std::map<std::string, std::string>;
    for (const Parameters& parameters : {Parameters{}, Parameters{{"fromWhere", "quitGame"}}}) {
        SCOPED_TRACE(parameters.empty() ? "before a match" : "after a match");
        MainScene m;
        m.game.app().state<game::AppState>().sceneParameters = parameters;
        m.opener().OpenPanel();
        // Kept only to compare addresses after the reload; it must not be dereferenced then, as
        // the scene it points to has been replaced.
        engine::Scene* before = &m.game.scene();
        const int loads = m.game.app().scenes().loads();
        ASSERT_TRUE(m.game.click("QuitGameButton"));
        EXPECT_FALSE(m.shown("logoutPanel"));
        // The popup is hidden inside the click, but the new scene appears only once a frame has
        // run. After this line, object lookups by name refer to the reloaded scene.
        m.game.runFrames(1);
        EXPECT_EQ(m.game.app().scenes().loads(), loads + 1);
        EXPECT_NE(&m.game.scene(), before);
        EXPECT_EQ(m.game.app().scenes().currentName(), "MainScene");
        EXPECT_FALSE(m.shown("logoutPanel"));
        EXPECT_EQ(m.game.app().state<game::AppState>().sceneParameters, parameters);
    }
}

// All messages share one popup, so an opening has to work on a popup that is hidden, already up,
// or in the middle of closing.
TEST(PanelOpener, OneMessagePopupTheLatestHeadingReplacesTheEarlierOne) {
    MainScene m;
    auto& o = m.opener();
    // The tag search finds active objects only, so the heading cannot be found while its popup is
    // hidden. Once the popup is up the same search must return exactly one.
    ASSERT_EQ(m.game.scene().findGameObjectsWithTag("NoConnectiontHeading").size(), 0u) << "hidden with the popup";
    o.OpenApiErrorPanelUsingNoInternet("Server Down,Please Try After Sometime!");
    EXPECT_EQ(m.text("NoInternetHeading"), "Server Down,Please Try After Sometime!");
    m.game.runFor(0.2);
    EXPECT_FALSE(m.animating("NoInternetPanel"));

    o.OpenCustomPanelUsingNoInternet("NO Internet Connection!!");
    EXPECT_EQ(m.game.scene().findGameObjectsWithTag("NoConnectiontHeading").size(), 1u);
    EXPECT_EQ(m.text("NoInternetHeading"), "NO Internet Connection!!");
    EXPECT_TRUE(m.animating("NoInternetPanel")) << "the entrance starts again";

    o.OpenNoIntenetPanel();
    EXPECT_EQ(m.text("NoInternetHeading"), "Oops, no Internet Connection!");
    o.OpenApiErrorPanelUsingNoInternetWithoutAnim("Mobile Number Cannot Be Empty!");
    EXPECT_EQ(m.text("NoInternetHeading"), "Mobile Number Cannot Be Empty!");

    // One closing closes whatever the popup shows.
    m.game.click("CancelNoInternetButton");
    m.game.runFor(0.2);
    EXPECT_FALSE(m.shown("NoInternetPanel"));
    // The four openings were silent; the single click belongs to the cancel button.
    EXPECT_EQ(m.clicks(), 1);

    // A message without animation during the closing: it stays, still, with no closing animation left on.
    o.OpenNoIntenetPanel();
    m.game.runFor(0.25);
    m.game.click("CancelNoInternetButton");
    // Halfway through the 0.2 s closing, with the hide still pending.
    m.game.runFor(0.1);
    ASSERT_TRUE(m.animating("NoInternetPanel"));
    // This opening has to cancel two things: the closing animation, which stops immediately, and
    // the pending hide, due 0.1 s later. The 0.3 s run below shows that the hide no longer
    // happens.
    o.OpenApiErrorPanelUsingNoInternetWithoutAnim("Password Cannot Be Empty!");
    EXPECT_FALSE(m.animating("NoInternetPanel"));
    m.game.runFor(0.3);
    EXPECT_TRUE(m.shown("NoInternetPanel"));
    EXPECT_FALSE(m.animating("NoInternetPanel"));
    EXPECT_EQ(m.text("NoInternetHeading"), "Password Cannot Be Empty!");
}

// Two owners share the work: PanelOpener hides the settings panel, and the controller clears the
// login flag and brings up the login canvas. The second half separates them by taking the
// controller away.
TEST(PanelOpener, LogoutHidesTheSettingsAtOnceAndHandsOverToTheController) {
    MainScene m;
    m.game.store().setString("isLoggedIn", "true");
    m.game.object("MainCanvas").setActive(true);
    m.game.object("settingsPanel").setActive(true);
    ASSERT_TRUE(m.game.click("LogoutButton"));
    EXPECT_FALSE(m.shown("settingsPanel"));
    EXPECT_EQ(m.game.store().getString("isLoggedIn"), "false");
    EXPECT_TRUE(m.shown("LoginCanvas"));

    // Without an active controller only the settings panel goes.
    MainScene withoutController;
    withoutController.game.store().setString("isLoggedIn", "true");
    // An inactive controller counts as none, so the hand-over is skipped without an error and the
    // stored login stays true.
    withoutController.game.object("MainSceneController").setActive(false);
    withoutController.game.object("settingsPanel").setActive(true);
    withoutController.opener().Logout();
    EXPECT_FALSE(withoutController.shown("settingsPanel"));
    EXPECT_EQ(withoutController.game.store().getString("isLoggedIn"), "true");
}

}  // namespace
