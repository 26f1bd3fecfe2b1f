/*
 * Drives the popup handlers of PanelOpener2 in a play scene and checks panel visibility,
 * animation, click sound, scene changes, room leaving and the account refresh. The tests are
 * mostly tables whose rows each get a new PlayScene, so no panel state, click count or stored
 * setting carries over between rows. Handlers are called directly, except in the test that clicks
 * the scene's buttons to check their wiring. Timing is checked by running the game for short spans
 * around the moment a panel should change. The last group answers the refresh started by the quit
 * popup from a loopback backend and waits on log lines and stored values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "results_fixture.hpp"

namespace {

using game::PanelOpener2;
using results_testing::PlayScene;
using Room = PlayScene::Room;

// The Animator is enabled just for the length of an opening or closing, so its enabled flag tells
// whether one is in progress.
bool animating(PlayScene& p, const std::string& panel) {
    return p.game.component<engine::Animator>(panel).enabled;
}

TEST(PanelOpener2Openers, ShowAnimateSoundAndHeading) {
    struct Case {
        const char* label;
        // A std::function and not a member pointer, since some openers take the heading text as an
        // argument.
        std::function<void(PanelOpener2&)> open;
        const char* panel;
        bool sound;
        bool animated;
        const char* headingObject;  // "" when the handler sets no heading
        const char* heading;
    };
    // OpenNoIntenetPanel expects the heading "kept", the marker written before the call: it shows
    // the panel without touching the text, while OpenApiErrorPanelUsingNoInternet replaces the
    // text of the same object.
    const Case cases[] = {
        {"OpenPanel", [](PanelOpener2& o) { o.OpenPanel(); }, "QuitGamePanel", true, true, "", ""},
        {"OpenWinnerPanel", [](PanelOpener2& o) { o.OpenWinnerPanel(); }, "WinnerPanel", false, true, "", ""},
        {"OpenConnectingToServerPanel", [](PanelOpener2& o) { o.OpenConnectingToServerPanel(); },
         "ConnectingToServerPanel", false, false, "", ""},
        {"OpenWaitingPanel", [](PanelOpener2& o) { o.OpenWaitingPanel(); }, "WaitingModalPanel", false, false, "", ""},
        {"OpenWaitingPanelPWF", [](PanelOpener2& o) { o.OpenWaitingPanelPWF(); }, "WaitingModalPanelPWF", false,
         false, "", ""},
        {"OpenApiErrorPanelUsingNoInternet",
         [](PanelOpener2& o) { o.OpenApiErrorPanelUsingNoInternet("Either Invalid Room Code or Room Does Not Exist!"); },
         "NoInternetPanel", false, true, "NoConnectionHeading", "Either Invalid Room Code or Room Does Not Exist!"},
        {"OpenNoIntenetPanel", [](PanelOpener2& o) { o.OpenNoIntenetPanel(); }, "NoInternetPanel", false, true,
         "NoConnectionHeading", "kept"},
        {"OpenDisconnectedPanel",
         [](PanelOpener2& o) {
             o.OpenDisconnectedPanel("You got disconnected from Server due to poor internet connection! Try Again");
         },
         "DisconnectedModalPanel", false, true, "DisconnectedModalHeading",
         "You got disconnected from Server due to poor internet connection! Try Again"},
        {"OpenUnableToProceedNew", [](PanelOpener2& o) { o.OpenUnableToProceedNew(); }, "UnableToProceedPanel", false,
         true, "", ""},
        {"OpenLeaveRoomPanel", [](PanelOpener2& o) { o.OpenLeaveRoomPanel(); }, "LeaveRoomPanel", true, true, "", ""},
        {"OpenCreditingPanel", [](PanelOpener2& o) { o.OpenCreditingPanel("Crediting Coins.."); }, "CreditingPanel",
         false, true, "CreditingHeading", "Crediting Coins.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayScene p;
        if (*c.headingObject) p.game.component<engine::Text>(c.headingObject).text = "kept";
        // Clicks are compared as a difference, so a sound played before the handler runs does not
        // count.
        const int before = p.clicks();
        c.open(p.opener());
        EXPECT_TRUE(p.shown(c.panel));
        EXPECT_EQ(p.clicks() - before, c.sound ? 1 : 0);
        if (*c.headingObject) {
            EXPECT_EQ(p.text(c.headingObject), c.heading);
        }
        // The opening animation lasts about 0.25 s: still enabled after 0.24 s, switched off by
        // 0.26 s.
        if (c.animated) {
            EXPECT_TRUE(animating(p, c.panel));
            p.game.runFor(0.24);
            EXPECT_TRUE(animating(p, c.panel));
            p.game.runFor(0.02);
            EXPECT_FALSE(animating(p, c.panel));
        }
        // Well after the animation the panel must still be up and the scene unchanged, so opening
        // has no delayed side effect on either.
        p.game.runFor(0.3);
        EXPECT_TRUE(p.shown(c.panel));
        EXPECT_EQ(p.sceneName(), "PlayScene");
    }
}

// The three handlers called here each click once when sound is on, as the tables show. "False"
// with a capital F is expected to be as silent as "true", so the setting is not read as a loose
// boolean.
TEST(PanelOpener2Openers, ClickSoundOnlyWhileSoundIsOn) {
    for (const char* muted : {"true", "", "False"}) {
        PlayScene p;
        p.game.store().setString("soundMuted", muted);
        p.opener().OpenPanel();
        p.opener().OpenLeaveRoomPanel();
        p.opener().CancelPanel();
        EXPECT_EQ(p.clicks(), 0) << muted;
    }
}

// OpenWinnerPanel and OpenPanel act as toggles: called while their panel is showing, they hide it
// without the closing animation.
TEST(PanelOpener2Openers, ToggledPanelsHideAtOnceWhenOpen) {
    PlayScene p;
    p.opener().OpenWinnerPanel();
    p.game.runFor(0.3);
    p.opener().OpenWinnerPanel();
    EXPECT_FALSE(p.shown("WinnerPanel"));

    // A back-key release during the quit popup's closing wait hides it at once; the closing
    // routine hides it again when its wait ends.
    p.opener().OpenPanel();
    p.game.runFor(0.3);
    // The closing takes 0.25 s, so 0.1 s later the popup is still visible and the next OpenPanel
    // takes the hiding branch.
    p.opener().CancelPanel();
    p.game.runFor(0.1);
    EXPECT_TRUE(p.shown("QuitGamePanel"));
    const int before = p.clicks();
    p.opener().OpenPanel();
    EXPECT_FALSE(p.shown("QuitGamePanel"));
    EXPECT_EQ(p.clicks() - before, 1);
    // 0.1 s plus 0.2 s passes the end of the 0.25 s closing. Its late hide must find nothing to
    // change, and in particular must not toggle the popup back on.
    p.game.runFor(0.2);
    EXPECT_FALSE(p.shown("QuitGamePanel"));
}

// A popup shown again while its last closing waits stays up: that closing no longer hides it.
TEST(PanelOpener2Openers, APopupShownAgainDuringItsClosingStaysUp) {
    struct Case {
        const char* panel;
        void (PanelOpener2::*open)();
        // Differs by popup: the quit popup toggles, so it takes one call to hide and a second to
        // show, while a single OpenLeaveRoomPanel call during the closing is enough to keep its
        // popup up.
        void (*reopen)(PanelOpener2&);  // from the closing, shown again
        void (PanelOpener2::*close)();
    };
    const Case cases[] = {
        // The back key hides the closing quit popup at once, and shows it again.
        {"QuitGamePanel", &PanelOpener2::OpenPanel, [](PanelOpener2& o) { o.OpenPanel(); o.OpenPanel(); },
         &PanelOpener2::CancelPanel},
        {"LeaveRoomPanel", &PanelOpener2::OpenLeaveRoomPanel, [](PanelOpener2& o) { o.OpenLeaveRoomPanel(); },
         &PanelOpener2::CancelLeaveRoomPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        PlayScene p;
        (p.opener().*c.open)();
        p.game.runFor(0.3);
        (p.opener().*c.close)();
        p.game.runFor(0.1);
        // Reopened 0.1 s into a 0.25 s closing, the popup is checked again at 0.4 s, when the old
        // closing would have hidden it. A closing that ignored the reopening would fail here.
        c.reopen(p.opener());
        ASSERT_TRUE(p.shown(c.panel));
        p.game.runFor(0.3);
        EXPECT_TRUE(p.shown(c.panel));
        // Closed again, it goes as before.
        (p.opener().*c.close)();
        p.game.runFor(0.3);
        EXPECT_FALSE(p.shown(c.panel));
    }
}

// Covers the three ways a closer can end: the panel hides at once, hides after an animation, or
// disappears because the menus load. The game type is part of each row because some closers choose
// by it.
TEST(PanelOpener2Closers, TimingSoundRoomAndScene) {
    struct Case {
        const char* label;
        void (PanelOpener2::*close)();
        const char* panel;
        const char* gameType;
        const char* pwfGameType;
        bool sound;
        double closing;  // seconds until the panel hides; 0 at once; -1 it goes with the scene
        bool toMenus;
        // How many times the handler must leave the online room; 0 also guards against leaving
        // when there is nothing to leave.
        int leaves;
    };
    // QuitGame and QuitGameAfterWinner leave the room for online types and not for vsComp.
    // CancelWaitingPanel leaves it even under vsComp, so it does not look at the type.
    // CancelNoIntenetPanel depends on pwfGameType: joinRoom returns to the menus, createRoom just
    // closes the panel after 0.2 s.
    const Case cases[] = {
        {"CancelPanel", &PanelOpener2::CancelPanel, "QuitGamePanel", "vsComp", "", true, 0.25, false, 0},
        {"QuitGame offline", &PanelOpener2::QuitGame, "QuitGamePanel", "vsComp", "", false, -1, true, 0},
        {"QuitGame shared device", &PanelOpener2::QuitGame, "QuitGamePanel", "vsUser", "", false, -1, true, 0},
        {"QuitGame online", &PanelOpener2::QuitGame, "QuitGamePanel", "OMP", "", false, -1, true, 1},
        {"QuitGameAfterWinner", &PanelOpener2::QuitGameAfterWinner, "WinnerPanel", "PWF", "", false, -1, true, 1},
        {"QuitGameAfterWinner offline", &PanelOpener2::QuitGameAfterWinner, "WinnerPanel", "vsComp", "", false, -1,
         true, 0},
        {"CancelConnectingToServerPanelWithoutQuit", &PanelOpener2::CancelConnectingToServerPanelWithoutQuit,
         "ConnectingToServerPanel", "OMP", "", false, 0, false, 0},
        {"CancelConnectingToServerPanel", &PanelOpener2::CancelConnectingToServerPanel, "ConnectingToServerPanel",
         "OMP", "", false, -1, true, 1},
        {"CancelWaitingPanelWithoutQuit", &PanelOpener2::CancelWaitingPanelWithoutQuit, "WaitingModalPanel", "OMP", "",
         false, 0, false, 0},
        {"CancelWaitingPanel", &PanelOpener2::CancelWaitingPanel, "WaitingModalPanel", "vsComp", "", false, 0, false,
         1},
        {"CancelWaitingPanelAndQuitGame", &PanelOpener2::CancelWaitingPanelAndQuitGame, "WaitingModalPanel", "OMP", "",
         false, -1, true, 1},
        {"CancelWaitingPanelPWF", &PanelOpener2::CancelWaitingPanelPWF, "WaitingModalPanelPWF", "PWF", "", false, 0,
         false, 0},
        {"CancelWaitingPanelAndQuitGamePWF", &PanelOpener2::CancelWaitingPanelAndQuitGamePWF, "WaitingModalPanelPWF",
         "PWF", "joinRoom", false, -1, true, 0},
        {"CancelNoIntenetPanel joining", &PanelOpener2::CancelNoIntenetPanel, "NoInternetPanel", "PWF", "joinRoom",
         true, -1, true, 0},
        {"CancelNoIntenetPanel creating", &PanelOpener2::CancelNoIntenetPanel, "NoInternetPanel", "PWF", "createRoom",
         true, 0.2, false, 0},
        {"CancelDisconnectedPanelAndOpenMenu", &PanelOpener2::CancelDisconnectedPanelAndOpenMenu,
         "DisconnectedModalPanel", "OMP", "", true, -1, true, 0},
        {"CancelUnableToProceedPanel", &PanelOpener2::CancelUnableToProceedPanel, "UnableToProceedPanel", "OMP", "",
         true, -1, true, 0},
        {"CancelLeaveRoomPanel", &PanelOpener2::CancelLeaveRoomPanel, "LeaveRoomPanel", "OMP", "", true, 0.25, false,
         0},
        {"CancelLeaveRoomPanelAndQuit online", &PanelOpener2::CancelLeaveRoomPanelAndQuit, "LeaveRoomPanel", "PWF", "",
         true, -1, true, 1},
        {"CancelLeaveRoomPanelAndQuit offline", &PanelOpener2::CancelLeaveRoomPanelAndQuit, "LeaveRoomPanel", "vsUser",
         "", true, -1, true, 0},
        {"CancelCreditingPanel", &PanelOpener2::CancelCreditingPanel, "CreditingPanel", "OMP", "", false, 0.2, false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayScene p({}, Room::recorded);
        p.game.store().setString("gameType", c.gameType);
        p.game.store().setString("pwfGameType", c.pwfGameType);
        // The panel is activated directly, not through its opener, so no opening sound, animation
        // or refresh mixes with what the closer does.
        p.game.object(c.panel).setActive(true);
        const int before = p.clicks();
        (p.opener().*c.close)();
        EXPECT_EQ(p.clicks() - before, c.sound ? 1 : 0);
        EXPECT_EQ(p.room->leaves, c.leaves);
        // One frame is enough for the scene change. The row ends here because the panel belonged
        // to the scene that has gone, so its visibility can no longer be asked for.
        if (c.toMenus) {
            p.game.runFrames(1);
            EXPECT_EQ(p.sceneName(), "MainScene");
            // The menus are told where the player came from, with the same value for every closer
            // that leads there.
            EXPECT_EQ(game::CustomSceneManager::getParam(p.game.app(), "fromWhere"), "quitGame");
            continue;
        }
        if (c.closing == 0) {
            EXPECT_FALSE(p.shown(c.panel));
        } else {
            // The checks bracket the end of the wait by 0.01 s. For 0.25 the panel is still shown
            // at 0.24 s and hidden at 0.26 s, with the Animator switched off again by then.
            EXPECT_TRUE(p.game.component<engine::Animator>(c.panel).enabled);
            p.game.runFor(c.closing - 0.01);
            EXPECT_TRUE(p.shown(c.panel));
            p.game.runFor(0.02);
            EXPECT_FALSE(p.shown(c.panel));
            EXPECT_FALSE(p.game.component<engine::Animator>(c.panel).enabled);
        }
        // Two more frames give a wrongly requested scene change time to show itself.
        p.game.runFrames(2);
        EXPECT_EQ(p.sceneName(), "PlayScene");
    }
}

// Both steps happen within one handler call, so their order cannot be seen from the end state; the
// recorded room notes at the moment of leaving whether the menus had already been asked for.
TEST(PanelOpener2Closers, AnOnlineQuitLeavesTheRoomBeforeOrAfterAskingForTheMenus) {
    struct Case {
        const char* label;
        void (PanelOpener2::*close)();
        const char* panel;
        bool menusFirst;
    };
    // The order is not uniform: QuitGame and CancelConnectingToServerPanel leave the room first,
    // the other three ask for the menus first. Merging these handlers into one shared routine
    // would change one of the groups.
    const Case cases[] = {
        {"QuitGame", &PanelOpener2::QuitGame, "QuitGamePanel", false},
        {"QuitGameAfterWinner", &PanelOpener2::QuitGameAfterWinner, "WinnerPanel", true},
        {"CancelConnectingToServerPanel", &PanelOpener2::CancelConnectingToServerPanel, "ConnectingToServerPanel",
         false},
        {"CancelWaitingPanelAndQuitGame", &PanelOpener2::CancelWaitingPanelAndQuitGame, "WaitingModalPanel", true},
        {"CancelLeaveRoomPanelAndQuit", &PanelOpener2::CancelLeaveRoomPanelAndQuit, "LeaveRoomPanel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayScene p({}, Room::recorded);
        p.game.store().setString("gameType", "OMP");
        p.game.object(c.panel).setActive(true);
        (p.opener().*c.close)();
        // The order flag means something just when the room was left, so a missing or repeated
        // leave stops the row here.
        ASSERT_EQ(p.room->leaves, 1);
        EXPECT_EQ(p.room->menusAskedBeforeLeaving, c.menusFirst);
    }
}

// No time runs between the close and the check, so the menu button must appear within the
// CancelCreditingPanel call and not after its 0.2 s closing.
TEST(PanelOpener2Closers, CreditingCloseShowsTheMenuButtonAndExitQuits) {
    PlayScene p;
    EXPECT_FALSE(p.game.object("MenuButtonFromWinner").activeSelf());
    p.opener().OpenCreditingPanel("Crediting Coins..");
    p.opener().CancelCreditingPanel();
    EXPECT_TRUE(p.game.object("MenuButtonFromWinner").activeSelf());

    p.opener().OpenPanel();
    // ExitApp hides the popup at once and asks the application to quit. The request is just a flag
    // here, so the test goes on and can read it.
    p.opener().ExitApp();
    EXPECT_FALSE(p.shown("QuitGamePanel"));
    EXPECT_TRUE(p.game.app().application().quitRequested());
}

// Goes through the scene's buttons instead of calling handlers, so a button wired to the wrong
// handler, or to none, fails its row.
TEST(PanelOpener2Closers, SceneButtonsReachTheirHandlers) {
    struct Case {
        const char* button;
        const char* panel;  // shown before the click; "" for none
        bool toMenus;
        int leaves;
        const char* shownAfter;   // "" for none
        const char* hiddenAfter;  // "" for none
        // Defaulted so that ExitAppButton is the one row that has to state it.
        bool quits = false;  // the app asked to quit
    };
    // LeaveRoomButton is the one opener in the table, so its row shows no panel beforehand and
    // names the one expected afterwards.
    const Case cases[] = {
        {"CancelQuitButton", "QuitGamePanel", false, 0, "", "QuitGamePanel"},
        {"QuitGameButton", "QuitGamePanel", true, 1, "", ""},
        {"ExitAppButton", "QuitGamePanel", false, 0, "", "QuitGamePanel", true},
        {"CancelConnectingButton", "ConnectingToServerPanel", true, 1, "", ""},
        {"WaitingBackButton", "WaitingModalPanel", true, 1, "", ""},
        {"WaitingPWFBackButton", "WaitingModalPanelPWF", true, 0, "", ""},
        {"CancelNoInternetButton", "NoInternetPanel", true, 0, "", ""},
        {"DisconnectedMenuButton", "DisconnectedModalPanel", true, 0, "", ""},
        {"UnableToProceedButton", "UnableToProceedPanel", true, 0, "", ""},
        {"LeaveRoomButton", "", false, 0, "LeaveRoomPanel", ""},
        {"CancelLeaveRoomButton", "LeaveRoomPanel", false, 0, "", "LeaveRoomPanel"},
        {"LeaveRoomAndQuitButton", "LeaveRoomPanel", true, 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PlayScene p({}, Room::recorded);
        // One setup serves every row: OMP makes the online quits leave the room, and joinRoom
        // makes CancelNoInternetButton lead to the menus instead of just closing its panel.
        p.game.store().setString("gameType", "OMP");
        p.game.store().setString("pwfGameType", "joinRoom");
        if (*c.panel) p.game.object(c.panel).setActive(true);
        EXPECT_TRUE(p.game.click(c.button));
        // 0.3 s outlasts the longest closing, 0.25 s, so a panel that should hide has done so.
        p.game.runFor(0.3);
        EXPECT_EQ(p.sceneName(), c.toMenus ? "MainScene" : "PlayScene");
        EXPECT_EQ(p.room->leaves, c.leaves);
        EXPECT_EQ(p.game.app().application().quitRequested(), c.quits);
        if (*c.shownAfter) {
            EXPECT_TRUE(p.shown(c.shownAfter));
        }
        if (*c.hiddenAfter) {
            EXPECT_FALSE(p.shown(c.hiddenAfter));
        }
    }

    // The results panel's menu button, once shown, returns to the menus and leaves the room.
    PlayScene p({}, Room::recorded);
    p.game.store().setString("gameType", "PWF");
    p.opener().OpenWinnerPanel();
    // The button is inactive in a new scene; opening the results panel in a match that has no
    // coins being credited makes it available within a frame.
    p.game.runFrames(1);
    ASSERT_TRUE(p.game.object("MenuButtonFromWinner").activeSelf());
    EXPECT_TRUE(p.game.click("MenuButtonFromWinner"));
    p.game.runFrames(1);
    EXPECT_EQ(p.sceneName(), "MainScene");
    EXPECT_EQ(p.room->leaves, 1);
}

// An unset panel pointer must stop the handler before any of its effects, not just skip the
// hiding. QuitGame, for example, must neither leave the room nor load the menus when quitGamePanel
// is null.
TEST(PanelOpener2Closers, HandlersOfAnUnsetPanelDoNothing) {
    struct Case {
        const char* label;
        std::function<void(PanelOpener2&)> run;
        // A pointer to the data member, which lets the row clear exactly the panel its handler
        // depends on and leave the others set.
        engine::GameObject* PanelOpener2::*panel;
    };
    const Case cases[] = {
        {"OpenPanel", [](PanelOpener2& o) { o.OpenPanel(); }, &PanelOpener2::quitGamePanel},
        {"CancelPanel", [](PanelOpener2& o) { o.CancelPanel(); }, &PanelOpener2::quitGamePanel},
        {"QuitGame", [](PanelOpener2& o) { o.QuitGame(); }, &PanelOpener2::quitGamePanel},
        {"ExitApp", [](PanelOpener2& o) { o.ExitApp(); }, &PanelOpener2::quitGamePanel},
        {"OpenWinnerPanel", [](PanelOpener2& o) { o.OpenWinnerPanel(); }, &PanelOpener2::winnerPanel},
        {"QuitGameAfterWinner", [](PanelOpener2& o) { o.QuitGameAfterWinner(); }, &PanelOpener2::winnerPanel},
        {"CancelConnectingToServerPanel", [](PanelOpener2& o) { o.CancelConnectingToServerPanel(); },
         &PanelOpener2::ConnectingToServerPanel},
        {"CancelWaitingPanel", [](PanelOpener2& o) { o.CancelWaitingPanel(); }, &PanelOpener2::WaitingModalPanel},
        {"CancelWaitingPanelAndQuitGame", [](PanelOpener2& o) { o.CancelWaitingPanelAndQuitGame(); },
         &PanelOpener2::WaitingModalPanel},
        {"CancelWaitingPanelAndQuitGamePWF", [](PanelOpener2& o) { o.CancelWaitingPanelAndQuitGamePWF(); },
         &PanelOpener2::WaitingModalPanelPWF},
        {"OpenApiErrorPanelUsingNoInternet", [](PanelOpener2& o) { o.OpenApiErrorPanelUsingNoInternet("h"); },
         &PanelOpener2::NoInternetPanel},
        {"CancelNoIntenetPanel", [](PanelOpener2& o) { o.CancelNoIntenetPanel(); }, &PanelOpener2::NoInternetPanel},
        {"OpenDisconnectedPanel", [](PanelOpener2& o) { o.OpenDisconnectedPanel("h"); },
         &PanelOpener2::DisconnectedModalPanel},
        {"CancelDisconnectedPanelAndOpenMenu", [](PanelOpener2& o) { o.CancelDisconnectedPanelAndOpenMenu(); },
         &PanelOpener2::DisconnectedModalPanel},
        {"CancelUnableToProceedPanel", [](PanelOpener2& o) { o.CancelUnableToProceedPanel(); },
         &PanelOpener2::UnableToProceedPanel},
        {"OpenLeaveRoomPanel", [](PanelOpener2& o) { o.OpenLeaveRoomPanel(); }, &PanelOpener2::LeaveRoomPanel},
        {"CancelLeaveRoomPanelAndQuit", [](PanelOpener2& o) { o.CancelLeaveRoomPanelAndQuit(); },
         &PanelOpener2::LeaveRoomPanel},
        {"OpenCreditingPanel", [](PanelOpener2& o) { o.OpenCreditingPanel("h"); }, &PanelOpener2::CreditingPanel},
        {"CancelCreditingPanel", [](PanelOpener2& o) { o.CancelCreditingPanel(); }, &PanelOpener2::CreditingPanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayScene p({}, Room::recorded);
        // Chosen so that the quitting handlers would have visible effects if they got past the
        // null check: with the panel set, the same settings lead to the menus and, for most online
        // quits, to a room leave.
        p.game.store().setString("gameType", "OMP");
        p.game.store().setString("pwfGameType", "joinRoom");
        // Cleared after the scene is built and before the handler runs, so the null is what the
        // handler sees.
        p.opener().*c.panel = nullptr;
        c.run(p.opener());
        p.game.runFor(0.3);
        EXPECT_EQ(p.sceneName(), "PlayScene");
        EXPECT_EQ(p.room->leaves, 0);
        EXPECT_EQ(p.clicks(), 0);
        EXPECT_FALSE(p.game.app().application().quitRequested());
        EXPECT_FALSE(p.game.object("MenuButtonFromWinner").activeSelf());
        EXPECT_FALSE(p.game.log().contains("internet connection"));  // no refresh started
    }
}

TEST(PanelOpener2Openers, TheResultsPanelStopsTheTurnTimer) {
    PlayScene p;
    auto& c = p.controller();
    // Stands in for the real turn timer: a routine that just waits 14.4 s is sure to be pending
    // when the panel opens. The lambda captures nothing, which matters because it is a temporary
    // and its captures would be gone once the coroutine resumed.
    c.autoMoveTimerIE = engine::makeRoutine([]() -> engine::Routine { co_await engine::wait(14.4f); }(), "autoMoveTimer");
    c.startRoutine(c.autoMoveTimerIE);
    // Without this check the test could pass with a timer that had not been started at all.
    ASSERT_TRUE(c.autoMoveTimerIE->isScheduled());
    p.opener().OpenWinnerPanel();
    // Checked with no time run in between, so the timer must be stopped inside OpenWinnerPanel
    // itself.
    EXPECT_FALSE(c.autoMoveTimerIE->isScheduled());
    EXPECT_TRUE(p.shown("WinnerPanel"));
}

// ---- the user-record refresh behind the quit popup ----

std::string account(const std::string& coins, const std::string& d2, const std::string& d3, const std::string& d4) {
    // The deductions are sent as JSON strings, which lets a row pass malformed numbers such as x
    // or a leading blank. The arguments are pasted in unescaped, so they must not contain quotes
    // or backslashes.
    return R"({"res":"success","message":"ok","betAmountDeduction2P":")" + d2 + R"(","betAmountDeduction3P":")" + d3 +
           R"(","betAmountDeduction4P":")" + d4 + R"(","user_info":{"u_id":"42","coins":")" + coins +
           R"(","username":"ann"}})";
}

// Rows start from coins "5" and deductions of 1, values no reply contains, so a 5 or a 1 found
// afterwards means the old setting was kept.
TEST(PanelOpener2Refresh, StoresTheAccountAndTheDeductions) {
    struct Case {
        const char* label;
        int status;
        std::string body;
        const char* coins;  // stored afterwards
        int d2, d3, d4;
        std::vector<std::string> notNumbers;  // keys the log names
    };
    // Each deduction is judged by itself: a bad one keeps its old value while its neighbours and
    // the coins are stored. A minus sign and leading zeros are accepted, so "007" gives 7, but a
    // plus sign or a blank is not. 2147483648 is one above the largest 32-bit signed integer and
    // is refused rather than wrapped.
    const Case cases[] = {
        {"success", 200, account("900", "10", "15", "20"), "900", 10, 15, 20, {}},
        {"negative and leading zeros", 200, account("900", "-5", "007", "0"), "900", -5, 7, 0, {}},
        {"not a success", 200, R"({"res":"failed","message":"no","user_info":{"coins":"900"}})", "5", 1, 1, 1, {}},
        {"server error", 500, account("900", "10", "15", "20"), "5", 1, 1, 1, {}},
        {"not JSON", 200, "<html>", "5", 1, 1, 1, {}},
        {"a bad deduction keeps its own setting", 200, account("900", "10", "x", "20"), "900", 10, 1, 20,
         {"betAmountDeduction3P"}},
        {"signs and blanks are not numbers", 200, account("900", "+-5", " 15", "+20"), "900", 1, 1, 1,
         {"betAmountDeduction2P", "betAmountDeduction3P", "betAmountDeduction4P"}},
        {"beyond 32 bits", 200, account("900", "2147483648", "12", ""), "900", 1, 12, 1,
         {"betAmountDeduction2P", "betAmountDeduction4P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayScene p;
        // Declared before the popup opens, since the error line is logged while the reply is being
        // handled, and for this row alone because the other bodies are valid JSON.
        if (c.body == "<html>") p.game.expectErrors("UpdateUserinfo: the reply is not a JSON object");
        auto& s = p.game.store();
        s.setString("coins", "5");
        for (const char* k : {"betAmountDeduction2P", "betAmountDeduction3P", "betAmountDeduction4P"}) s.setInt(k, 1);
        // Registered before OpenPanel, which is what starts the refresh.
        p.backend.reply("checkGuestLoginNew.php", {c.status, c.body});
        p.opener().OpenPanel();
        auto& log = p.game.log();
        // The reply comes over a real loopback connection, so its arrival has no fixed time. The
        // three log texts cover the possible ends: a parsed reply, a failed request and a reply
        // that is not a JSON object.
        EXPECT_TRUE(p.waitFor([&] {
            return log.contains("UpdateUserinfo: res=") || log.contains("UpdateUserinfo: request failed") ||
                   log.contains("UpdateUserinfo: the reply");
        }));
        const auto posts = p.backend.requestsTo("checkGuestLoginNew.php");
        ASSERT_EQ(posts.size(), 1u);
        // The whole list of names is compared, so an additional field in the post would fail as
        // well as a missing one.
        EXPECT_EQ(posts[0].fieldNames(), std::vector<std::string>{"u_id"});
        EXPECT_EQ(posts[0].field("u_id"), "42");
        EXPECT_EQ(s.getString("coins"), c.coins);
        EXPECT_EQ(s.getInt("betAmountDeduction2P"), c.d2);
        EXPECT_EQ(s.getInt("betAmountDeduction3P"), c.d3);
        EXPECT_EQ(s.getInt("betAmountDeduction4P"), c.d4);
        for (const char* k : {"betAmountDeduction2P", "betAmountDeduction3P", "betAmountDeduction4P"}) {
            // Checked in both directions: a key in the row's list must be reported, and a key
            // outside it must not be.
            const bool named = std::find(c.notNumbers.begin(), c.notNumbers.end(), k) != c.notNumbers.end();
            EXPECT_EQ(log.contains(std::string(k) + " is not a number"), named) << k;
        }
        EXPECT_TRUE(p.shown("QuitGamePanel"));  // the popup never waits for the refresh
    }
}

TEST(PanelOpener2Refresh, NoConnectionPostsNothing) {
    PlayScene p;
    // With the service answering 503 the connection check fails, and the refresh has to end there
    // with its log line.
    p.backend.reply("", {503, "down"});
    p.opener().OpenPanel();
    EXPECT_TRUE(p.waitFor([&] { return p.game.log().contains("Error. Check internet connection!"); }));
    // Gives a post sent in spite of the failed check time to reach the backend before the list is
    // found empty.
    p.game.runFor(0.2);
    EXPECT_TRUE(p.backend.requestsTo("checkGuestLoginNew.php").empty());
}

// Replies can arrive in the opposite order to their requests. The two balances, 100 and 200, and
// the deductions 1 and 2 tell which reply was stored last.
TEST(PanelOpener2Refresh, AnOlderReplyNeverOverwritesANewerOne) {
    PlayScene p;
    // Atomic because the handler counts requests while the test polls the same counter, possibly
    // from another thread.
    std::atomic<int> served{0};
    p.backend.handle("checkGuestLoginNew.php", [&](const testing_support::ReceivedRequest&) {
        // The first refresh is answered late with the older balance.
        if (served++ == 0) return testing_support::Reply{200, account("100", "1", "1", "1"), 0.6};
        return testing_support::Reply{200, account("200", "2", "2", "2")};
    });
    p.opener().OpenPanel();  // opens, refresh 1
    // The first request must have reached the backend before the second starts; otherwise the
    // delayed reply with 100 could go to the newer request and the test would check the wrong
    // order.
    EXPECT_TRUE(p.waitFor([&] { return served.load() == 1; }));
    p.opener().OpenPanel();  // hides, refresh 2
    // The newer reply has no delay, so it is stored while the older one is still held back for 0.6
    // s.
    EXPECT_TRUE(p.waitFor([&] { return p.game.store().getString("coins") == "200"; }));
    // Waiting for this line proves that the older reply did arrive and was turned away. Without it
    // the last checks could pass just because that reply was still on its way.
    EXPECT_TRUE(p.waitFor([&] { return p.game.log().contains("the account from an older request is not stored"); }));
    EXPECT_TRUE(p.game.log().contains("the bet deductions from an older request are not stored"));
    EXPECT_EQ(p.game.store().getString("coins"), "200");
    EXPECT_EQ(p.game.store().getInt("betAmountDeduction4P"), 2);
}

}  // namespace
