/*
 * Drives the two online menu entries from the tap to the panel the player ends on. An entry first
 * probes the connection, then signs in if the player is not signed in yet, then checks mobile
 * verification, and only then opens its first panel. Each case builds a fresh Online and sets the
 * sign-in state, outcome and probe reply before tapping, then advances game time and reads the
 * result from panels, service counters and stored keys. The later tests put other taps or a scene
 * change in the middle of that path.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;
using Outcome = platform::LocalGameServices::Outcome;

// A menu button and the panel a fully successful entry ends on.
struct Entry {
    const char* menu;
    const char* panel;
};
constexpr Entry kEntries[] = {{"menu3", "OMPPanel1"}, {"menu4", "PWFPanel1"}};

struct Online : Menus {
    platform::LocalGameServices& services() { return platform::LocalGameServices::of(game.app()); }
    // The entry tapped and its probe answered.
    void enter(const Entry& e) {
        // A marker value, so a test can tell a key that was reset to "false" from one that was not
        // written at all.
        store().setString("isOrlaxoConnected", "untouched");
        tap(e.menu);
        // Waits for the probe only. A delayed sign-in is still pending when this returns, which
        // lets tests look at the connecting overlay.
        answered();
    }
    // Counts the account refresh by its posts to the server.
    size_t refreshes() { return posts("guest_login_new.php"); }
};

TEST(OnlineEntry, WithoutAConnectionShowsTheMessageAndAsksNothing) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.menu);
        Online m;
        m.server.reply("probe", {503, ""});
        m.enter(e);
        EXPECT_EQ(m.panels(), "NoInternetPanel");
        EXPECT_EQ(m.message(), "Oops, no Internet Connection!");
        EXPECT_EQ(m.services().authentications(), 0);
        // The tap alone is not counted: clicks stays 0 when the probe fails and becomes 1 when the
        // entry goes through.
        EXPECT_EQ(m.clicks(), 0);
    }
}

TEST(OnlineEntry, AlreadySignedInAndVerifiedOpensTheFirstPanelAtOnce) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.menu);
        Online m;
        // is_mobile_verified is left as the fixture starts it, and that value has to pass as
        // verified for the panel to open.
        m.services().setSignedIn(true);
        m.enter(e);
        EXPECT_EQ(m.panels(), e.panel);
        EXPECT_EQ(m.clicks(), 1);
        EXPECT_TRUE(m.services().initialized().empty());
        EXPECT_EQ(m.services().authentications(), 0);
        EXPECT_EQ(m.store().getString("isOrlaxoConnected"), "untouched");
        EXPECT_EQ(m.refreshes(), 0u);
    }
}

// Not signed in: the connecting overlay until the answer, the full set-up on every entry,
// then the first panel, the failure popup or the verification screen.
TEST(OnlineEntry, SignsInFirstAndFollowsTheAnswer) {
    // An empty shows means the entry's own first panel, which differs between the two entries and
    // is filled in inside the loop.
    struct Case {
        Outcome outcome;
        const char* verified;
        const char* shows;
        bool flagReset, refreshed;
    };
    // A success that brings no player counts as a failure. The stored flag is reset by any real
    // sign-in, verified or not, while the refresh needs both the sign-in and verification "1"; an
    // empty value counts as unverified.
    const Case cases[] = {
        {Outcome::Success, "1", "", true, true},
        {Outcome::Failure, "1", "UnableToProceedPanel", false, false},
        {Outcome::SuccessWithoutPlayer, "1", "UnableToProceedPanel", false, false},
        {Outcome::Success, "0", "VerifyMobilePanel", true, false},
        {Outcome::Success, "", "VerifyMobilePanel", true, false},
    };
    for (const Entry& e : kEntries)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.menu) + " outcome " + std::to_string(static_cast<int>(c.outcome)) + " verified '" +
                         c.verified + "'");
            Online m;
            m.store().setString("is_mobile_verified", c.verified);
            m.services().setOutcome(c.outcome, 1.0);
            m.enter(e);
            EXPECT_EQ(m.panels(), "ConnectingToServerPanel");
            ASSERT_EQ(m.services().initialized().size(), 1u);
            EXPECT_EQ(m.services().initialized()[0], (platform::GameServicesConfig{true, true, false, true}));
            EXPECT_EQ(m.services().debugLog(), std::vector<bool>{true});
            EXPECT_EQ(m.services().activations(), 1);
            EXPECT_EQ(m.services().authentications(), 1);
            // The answer is due 1.0 s after the request, so the overlay must still show at 0.9 s,
            // and the next 0.1 s brings the answer.
            m.game.runFor(0.9);
            EXPECT_EQ(m.panels(), "ConnectingToServerPanel") << "until the answer";
            m.game.runFor(0.1);
            const std::string expected = *c.shows ? c.shows : e.panel;
            // The verification screen is left out of this immediate check; it is only expected
            // after the extra 0.25 s below.
            if (expected != "VerifyMobilePanel") {
                EXPECT_EQ(m.panels(), expected) << "at once, the refresh not awaited";
            }
            m.settle();
            m.game.runFor(0.25);
            EXPECT_EQ(m.panels(), expected);
            EXPECT_EQ(m.store().getString("isOrlaxoConnected"), c.flagReset ? "false" : "untouched");
            EXPECT_EQ(m.refreshes(), c.refreshed ? 1u : 0u);

            // Cases that reached the entry's panel end here; only the failed and unverified ones
            // try a second entry.
            if (expected == std::string(e.panel)) continue;
            // A second entry: the whole set-up again while not signed in, the verification
            // screen again while signed in but unverified.
            m.game.object(expected).setActive(false);
            // Read before entering again, because the expected counts depend on the state that
            // entry starts from: not signed in, set-ups and activations go from 1 to 2; signed in,
            // they stay at 1.
            const bool signedIn = m.services().isSignedIn();
            m.enter(e);
            m.game.runFor(0.25);
            EXPECT_EQ(m.services().initialized().size(), signedIn ? 1u : 2u);
            EXPECT_EQ(m.services().activations(), signedIn ? 1 : 2);
            // Not checked for the other cases: their second sign-in takes 1.0 s and only 0.25 s
            // has run.
            if (signedIn) {
                EXPECT_EQ(m.panels(), "VerifyMobilePanel");
            }
        }
}

// Verification holds on every online entry, also for a player signed in earlier.
TEST(OnlineEntry, AnUnverifiedPlayerSignedInEarlierGetsTheVerificationScreen) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.menu);
        Online m;
        m.services().setSignedIn(true);
        m.store().setString("is_mobile_verified", "0");
        m.enter(e);
        m.settle();
        m.game.runFor(0.25);
        EXPECT_EQ(m.panels(), "VerifyMobilePanel");
        EXPECT_EQ(m.services().authentications(), 0);
        EXPECT_EQ(m.refreshes(), 0u);

        // Cancelling leads back to the bare menu, not on to the entry's panel.
        m.tap("CancelVerifyMobileButton");
        m.game.runFor(0.2);
        EXPECT_EQ(m.panels(), "");
    }
}

TEST(OnlineEntry, AnAnswerAfterTheSceneWasLeftReachesNobody) {
    Online m;
    // Long enough for the scene to be replaced while the sign-in is still pending.
    m.services().setOutcome(Outcome::Success, 2.0);
    m.enter(kEntries[0]);
    EXPECT_EQ(m.panels(), "ConnectingToServerPanel");
    // Loading the same scene again gives panels with the same names, so an answer that wrongly
    // reached the new scene would show up in the checks below.
    m.game.app().scenes().load("MainScene");
    m.game.runFrames(2);
    m.game.runFor(2.5);
    EXPECT_EQ(m.services().pending(), 0u);
    // The service still takes in the answer and keeps the player signed in; only the menu's
    // reaction is dropped.
    EXPECT_TRUE(m.services().isSignedIn());
    for (const char* p : {"OMPPanel1", "UnableToProceedPanel", "VerifyMobilePanel", "ConnectingToServerPanel"})
        EXPECT_FALSE(m.shown(p)) << p;
    EXPECT_EQ(m.refreshes(), 0u);
}

}  // namespace

namespace {

// Taps on the online entries while the first one's probe is under way (no overlay covers the
// menu then) start nothing more: one sign-in, one account refresh, one panel.
TEST(OnlineEntry, TapsWhileAnEntrysProbeIsUnderWayStartNothingMore) {
    struct Case {
        const char* first;
        const char* second;
        const char* panel;
        bool signedIn;
    };
    const Case cases[] = {
        {"menu3", "menu3", "OMPPanel1", false}, {"menu4", "menu4", "PWFPanel1", false},
        {"menu3", "menu4", "OMPPanel1", false}, {"menu4", "menu3", "PWFPanel1", false},
        {"menu3", "menu4", "OMPPanel1", true},  {"menu4", "menu3", "PWFPanel1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second + (c.signedIn ? " signed in" : ""));
        Online m;
        m.services().setSignedIn(c.signedIn);
        m.services().setOutcome(Outcome::Success, 1.0);
        // The 0.3 s delay keeps the probe open while the second tap arrives.
        m.server.reply("probe", {200, "ok", 0.3});
        m.tap(c.first);
        m.tap(c.second);
        m.answered();
        m.game.runFor(1.0);
        m.settle();
        m.game.runFor(0.25);
        // A player already signed in needs no authentication and gets no refresh, so both counts
        // are 0 there and exactly 1 otherwise, despite two taps.
        EXPECT_EQ(m.services().authentications(), c.signedIn ? 0 : 1);
        EXPECT_EQ(m.refreshes(), c.signedIn ? 0u : 1u);
        EXPECT_EQ(m.panels(), c.panel);
        EXPECT_EQ(m.clicks(), 1);

        // Once the entry has ended, the menu's entries answer again.
        m.game.object(c.panel).setActive(false);
        // The player is signed in by now in each case, so this entry needs only its probe. After
        // menu3 then menu4, the menu4 tap that was ignored before now opens PWFPanel1.
        m.tap(c.second);
        m.answered();
        m.game.runFor(1.0);
        m.settle();
        m.game.runFor(0.25);
        EXPECT_EQ(m.panels(), std::string(c.second) == "menu3" ? "OMPPanel1" : "PWFPanel1");
    }
}

// An offline mode's panel opened by a tap while an online entry's probe is under way: the
// probe's answer opens no online panel over it and signs nobody in.
TEST(OnlineEntry, AnOfflinePanelOpenedWhileTheProbeRunsKeepsTheScreen) {
    struct Case {
        const char* online;
        const char* offline;
        const char* panel;
        bool signedIn;
    };
    // Both sign-in states are covered: a signed-in player would otherwise get the online panel
    // straight away, the other one the sign-in.
    const Case cases[] = {
        {"menu3", "menu1", "vsCompPanel1", true},
        {"menu4", "menu2", "LocalMultiPlayerGameType", true},
        {"menu3", "menu2", "LocalMultiPlayerGameType", false},
        {"menu4", "menu1", "vsCompPanel1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.online) + " then " + c.offline + (c.signedIn ? " signed in" : ""));
        Online m;
        m.services().setSignedIn(c.signedIn);
        m.services().setOutcome(Outcome::Success, 1.0);
        m.server.reply("probe", {200, "ok", 0.3});
        m.tap(c.online);
        m.tap(c.offline);
        m.answered();
        // Together with the 0.25 s below this outlasts the 1.0 s sign-in delay, so a sign-in
        // started by mistake would have been answered before the checks.
        m.game.runFor(1.0);
        m.settle();
        m.game.runFor(0.25);
        EXPECT_EQ(m.panels(), c.panel);
        EXPECT_EQ(m.services().authentications(), 0);
        EXPECT_EQ(m.refreshes(), 0u);
    }
}

// A screen the player has just gone back from is still closing when the entry's probe
// answers: the menu shows again, so the entry's first panel opens.
TEST(OnlineEntry, AScreenClosingWhenTheProbeAnswersLeavesTheWayIn) {
    struct Case {
        const char* open;
        const char* back;
        Entry entry;
        bool signedIn;
    };
    // The screens are two offline panels and two side screens. Only the last case signs in on the
    // way, so only there does the 0.5 s outcome delay matter.
    const Case cases[] = {
        {"menu1", "vsCompBackButton1", kEntries[0], true},
        {"menu2", "LMGameTypeBackButton", kEntries[1], true},
        {"SettingsButton", "CancelSettingsButton", kEntries[0], true},
        {"StatisticsButton", "CancelStatisticsButton", kEntries[1], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.back) + " then " + c.entry.menu);
        Online m;
        m.services().setSignedIn(c.signedIn);
        m.services().setOutcome(Outcome::Success, 0.5);
        m.tap(c.open);
        m.game.runFor(0.3);
        m.tap(c.back);
        // Tapped right after going back, with no game time run in between, so the closing overlaps
        // the probe. A screen that is open and staying blocks the entry, as the test above shows;
        // one on its way out must not.
        m.tap(c.entry.menu);
        m.answered();
        m.game.runFor(1.0);
        m.settle();
        m.game.runFor(0.25);
        EXPECT_EQ(m.panels(), c.entry.panel);
    }
}

}  // namespace
