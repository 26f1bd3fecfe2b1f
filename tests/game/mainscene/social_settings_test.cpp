/*
 * Drives the menus' settings, sound, web page and social sign-in entries through taps, and the
 * spinning loader through frames. The menu cases build a fresh Menus, put values in its store or
 * replies on its server, then tap, let game time run and read back panels, sprites, clicks, opened
 * pages and messages. Time matters throughout: a check just before and just after a delay pins how
 * long a panel or animation lasts. Where a probe is involved, its reply is set before the tap that
 * sends it, and m.answered() comes before the checks that need the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/social/circular_loader.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

using mainscene_testing::Menus;

// False stands both for a disabled animator and for an object without one, so a false result alone
// does not prove that an animation ended.
bool animating(Menus& m, const std::string& object) {
    auto* a = m.game.object(object).get<engine::Animator>();
    return a && a->enabled;
}

std::string soundSprite(Menus& m) { return m.game.component<engine::Image>("soundStatusButton").sprite; }

// Counts one clip from one source, which tells apart the click of the tapped button and the click
// played through "PanelOpener". The played list keeps growing until it is cleared, so callers
// clear it or expect a running total.
int clicksFrom(Menus& m, const std::string& source) {
    int n = 0;
    for (const auto& p : m.game.audio().played())
        if (p.source == source && p.clip == "Audio/buttonclick1") ++n;
    return n;
}

TEST(SettingsPanel, OpeningShowsTheStoredSoundStateAndClicksOnlyWithSoundsOn) {
    struct Case {
        std::string stored, sprite;
        int clicks;
    };
    // The stored text is compared exactly: "True" is neither "true" nor "false", so it leaves the
    // sprite alone and plays no click.
    const Case cases[] = {{"true", "Sprites/mute", 0}, {"false", "Sprites/unmute", 1}, {"True", "Sprites/kept", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Menus m;
        // A sprite name that neither state uses, so an untouched image can be told from one that
        // was set again.
        m.game.component<engine::Image>("soundStatusButton").sprite = "Sprites/kept";
        m.store().setString("soundMuted", c.stored);
        m.tap("SettingsButton");
        EXPECT_TRUE(m.shown("settingsPanel"));
        EXPECT_EQ(soundSprite(m), c.sprite);
        EXPECT_EQ(m.clicks(), c.clicks);
        EXPECT_TRUE(animating(m, "settingsPanel"));
        // The opening animation is on right after the tap and off once 0.2 s have passed, while
        // the panel itself stays.
        m.game.runFor(0.2);
        EXPECT_FALSE(animating(m, "settingsPanel"));
        EXPECT_TRUE(m.shown("settingsPanel"));
        EXPECT_EQ(m.store().getString("soundMuted"), c.stored) << "opening never repairs the value";
    }
}

TEST(SettingsPanel, CancelClicksAndClosesIn02SecondsAndTheLogoutHidesItAtOnce) {
    Menus m;
    m.tap("SettingsButton");
    m.game.runFor(0.2);
    m.tap("CancelSettingsButton");
    // One click for the opening and one for the cancel.
    EXPECT_EQ(m.clicks(), 2);
    // The panel is still up at 0.18 s and gone at 0.18 + 0.02 = 0.2 s, which holds the closing
    // time between those two points.
    m.game.runFor(0.18);
    EXPECT_TRUE(m.shown("settingsPanel"));
    m.game.runFor(0.02);
    EXPECT_FALSE(m.shown("settingsPanel"));

    m.tap("SettingsButton");
    // Taken after the reopening's own click, so an equal count later means the logout's closing
    // played nothing. No time runs before that check either, so this closing has to hide the panel
    // within the call.
    const int before = m.clicks();
    m.game.component<game::PanelOpener>("PanelOpener").CancelSettingsPanelForLogout();
    EXPECT_FALSE(m.shown("settingsPanel"));
    EXPECT_EQ(m.clicks(), before);
}

TEST(SocialScreens, AScreenOpenedAgainWhileItClosesStaysOpenAndClosesLater) {
    struct Case {
        std::string open, cancel, panel;
        double closing;
    };
    const Case cases[] = {
        {"SettingsButton", "CancelSettingsButton", "settingsPanel", 0.2},
        {"StatisticsButton", "CancelStatisticsButton", "StatisticsPanel", 0.25},
        {"LeaderboardButton", "CancelLeaderboardButton", "LeaderboardPanel", 0.2},
    };
    for (const Case& c : cases) {
        // Two cancels in a row could leave two closings pending, and the reopening has to overrule
        // both.
        for (int cancels : {1, 2}) {
            SCOPED_TRACE(c.panel + " cancelled " + std::to_string(cancels) + "x");
            Menus m;
            m.server.reply("leaderboard_users.php", {200, R"({"res":"success","message":"ok","users":[]})"});
            m.tap(c.open);
            m.answered();
            m.game.runFor(0.3);
            ASSERT_TRUE(m.shown(c.panel));
            for (int i = 0; i < cancels; ++i) m.tap(c.cancel);
            m.tap(c.open);
            m.answered();
            // 0.3 s is longer than the slowest closing here, 0.25 s, so a closing left over from
            // before the reopening would have hidden the panel by now.
            m.game.runFor(0.3);
            EXPECT_TRUE(m.shown(c.panel)) << "the earlier closing does not hide it";
            EXPECT_FALSE(animating(m, c.panel));
            // A normal cancel must still work after the overruled one, in the panel's usual time.
            m.tap(c.cancel);
            m.game.runFor(c.closing);
            EXPECT_FALSE(m.shown(c.panel));
        }
    }
}

TEST(SoundToggle, FlipsFromEachStoredValueAndClicksOnlyOnTheWayToSoundsOn) {
    struct Case {
        std::string stored, after, sprite;
        int clicks;
    };
    // Only the exact texts "true" and "false" flip. An empty or unknown value stays as stored,
    // with no new sprite, click or animation.
    const Case cases[] = {{"true", "false", "Sprites/unmute", 1},
                          {"false", "true", "Sprites/mute", 0},
                          {"", "", "Sprites/kept", 0},
                          {"yes", "yes", "Sprites/kept", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Menus m;
        m.tap("SettingsButton");
        m.game.runFor(0.2);
        // Opening the panel has already clicked, so the list is emptied to leave only what the
        // toggle plays.
        m.game.audio().clear();
        // Set after the opening, because the opening draws the sprite from the stored value. The
        // marker sprite below then shows whether the toggle itself drew anything.
        m.store().setString("soundMuted", c.stored);
        m.game.component<engine::Image>("soundStatusButton").sprite = "Sprites/kept";
        m.tap("soundStatusButton");
        EXPECT_EQ(m.store().getString("soundMuted"), c.after);
        EXPECT_EQ(soundSprite(m), c.sprite);
        EXPECT_EQ(clicksFrom(m, "soundStatusButton"), c.clicks);
        EXPECT_EQ(m.clicks(), c.clicks) << "no click through any other source";
        // The button animates in the same case in which it clicks, when sounds come back on.
        // Turning them off is silent and still.
        EXPECT_EQ(animating(m, "soundStatusButton"), c.clicks == 1);
        // Still animating at 0.23 s and stopped at 0.23 + 0.02 = 0.25 s.
        m.game.runFor(0.23);
        EXPECT_EQ(animating(m, "soundStatusButton"), c.clicks == 1);
        m.game.runFor(0.02);
        EXPECT_FALSE(animating(m, "soundStatusButton"));
    }
}

TEST(SoundToggle, TwoTogglesTurnSoundsOffThenOnAndOnlyTheSecondClicks) {
    Menus m;
    m.tap("SettingsButton");
    m.game.runFor(0.2);
    m.game.audio().clear();
    m.tap("soundStatusButton");
    // The test stores no value itself, so this also shows that a fresh Menus starts with sounds
    // on.
    EXPECT_EQ(m.store().getString("soundMuted"), "true");
    EXPECT_FALSE(animating(m, "soundStatusButton"));
    m.tap("soundStatusButton");
    EXPECT_EQ(m.store().getString("soundMuted"), "false");
    EXPECT_EQ(soundSprite(m), "Sprites/unmute");
    EXPECT_EQ(clicksFrom(m, "soundStatusButton"), 1);
    EXPECT_TRUE(animating(m, "soundStatusButton"));

    // The cancel's click comes from another source than the toggle's, so a count of 1 shows that
    // the panel code reads the stored value again at each click.
    m.tap("CancelSettingsButton");
    EXPECT_EQ(clicksFrom(m, "PanelOpener"), 1) << "the next click obeys the new value";
}

TEST(SoundToggle, SoundsTurnedOnAgainWithinTheQuarterSecondAnimateTheButtonAFullQuarterSecond) {
    Menus m;
    m.store().setString("soundMuted", "true");
    m.tap("SettingsButton");
    m.game.runFor(0.2);
    m.tap("soundStatusButton");
    // Sounds come on at 0 s, go off and on again at 0.1 s. The check at 0.1 + 0.2 = 0.3 s lies
    // past the first animation's end at 0.25 s, and the second ends at 0.1 + 0.25 = 0.35 s.
    m.game.runFor(0.1);
    m.tap("soundStatusButton");
    m.tap("soundStatusButton");
    EXPECT_EQ(m.store().getString("soundMuted"), "false");
    EXPECT_EQ(clicksFrom(m, "soundStatusButton"), 2);
    m.game.runFor(0.2);
    EXPECT_TRUE(animating(m, "soundStatusButton")) << "the first turn-on's quarter second does not end it";
    m.game.runFor(0.05);
    EXPECT_FALSE(animating(m, "soundStatusButton"));
}

TEST(SoundToggle, TheButtonsAnimationStopsEvenWhenThePanelGoesWithinItsQuarterSecond) {
    struct Case {
        std::string what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*close)(Menus&);
    };
    const Case cases[] = {
        {"closed", [](Menus& m) { m.tap("CancelSettingsButton"); }},
        {"hidden by the logout",
         [](Menus& m) { m.game.component<game::PanelOpener>("PanelOpener").CancelSettingsPanelForLogout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menus m;
        m.store().setString("soundMuted", "true");
        m.tap("SettingsButton");
        m.game.runFor(0.2);
        m.tap("soundStatusButton");
        // An assertion, since the later checks for a still button would mean nothing if the
        // animation had never begun.
        ASSERT_TRUE(animating(m, "soundStatusButton"));
        c.close(m);
        // Covers both the panel's 0.2 s closing and the button's 0.25 s animation, so each has had
        // time to end even though the panel was hidden first.
        m.game.runFor(0.3);
        EXPECT_FALSE(m.shown("settingsPanel"));
        EXPECT_FALSE(animating(m, "soundStatusButton"));
        m.tap("SettingsButton");
        m.game.runFor(0.3);
        EXPECT_FALSE(animating(m, "soundStatusButton")) << "the next opening shows a still button";
    }
}

TEST(WebPages, EachEntryProbesBehindTheSharedOverlayAndOpensItsPageWhenConnected) {
    struct Case {
        std::string button;
        bool connected;
        std::vector<std::string> urls;
        std::string message;
    };
    const std::string root = "https://pages.example/ludo/";
    // The policy and terms pages are the stored server path with a file name added. The other two
    // entries probe as well, but open no page and give no message when connected.
    const Case cases[] = {
        {"PolicyButton", true, {root + "policy.php"}, ""},
        {"TermsButton", true, {root + "terms_conditions.php"}, ""},
        {"AboutUsButton", true, {}, ""},
        {"ContactUsButton", true, {}, ""},
        {"PolicyButton", false, {}, "Oops, no Internet Connection!"},
        {"TermsButton", false, {}, "Oops, no Internet Connection!"},
        {"AboutUsButton", false, {}, "Oops, no Internet Connection!"},
        {"ContactUsButton", false, {}, "Oops, no Internet Connection!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + (c.connected ? " connected" : " offline"));
        Menus m;
        m.store().setString("SERVER_PATH", root);
        // A 503 answer plays the part of a lost connection. The delay leaves time to see the
        // overlay before the answer comes.
        m.server.reply("probe", {c.connected ? 200 : 503, "", 0.1});
        m.tap("SettingsButton");
        m.game.runFor(0.2);
        m.tap(c.button);
        EXPECT_TRUE(m.shown("SharedCheckingConnectionPanel"));
        EXPECT_TRUE(m.game.application().openedUrls().empty()) << "nothing opens before the probe answers";
        m.answered();
        EXPECT_EQ(m.game.application().openedUrls(), c.urls);
        EXPECT_EQ(m.message(), c.message);
        m.game.runFor(0.2);
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
    }
}

TEST(WebPages, ATapWhileTheEntrysProbeRunsIsIgnoredAndOneAfterItsAnswerCounts) {
    struct Case {
        std::string button;
        bool inSettings;
        size_t urls;  // pages opened per counted tap
        int clicks;   // clicks per counted tap
    };
    // The counts are for one counted tap: two quick taps on the policy entry must open 1 page, and
    // one more tap after the answer makes 2 × 1 = 2.
    const Case cases[] = {{"PolicyButton", true, 1, 0}, {"TermsButton", true, 1, 0}, {"LeaderboardButton", false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Menus m;
        m.server.reply("leaderboard_users.php", {200, R"({"res":"success","message":"ok","users":[]})"});
        m.server.reply("probe", {200, "", 0.1});
        if (c.inSettings) {
            m.tap("SettingsButton");
            m.game.runFor(0.2);
        }
        m.game.audio().clear();
        m.tap(c.button);
        m.tap(c.button);
        m.answered();
        m.game.runFor(0.2);
        m.answered();
        EXPECT_EQ(m.game.application().openedUrls().size(), c.urls);
        EXPECT_EQ(m.clicks(), c.clicks);
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));

        // Hides the leaderboard directly, because its cancel button would add a click to the total
        // checked below.
        m.game.object("LeaderboardPanel").setActive(false);
        m.tap(c.button);
        m.answered();
        m.game.runFor(0.2);
        EXPECT_EQ(m.game.application().openedUrls().size(), 2 * c.urls);
        EXPECT_EQ(m.clicks(), 2 * c.clicks);
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
    }
}

TEST(WebPages, SettingsClosedWhileAPagesProbeRunsOpenNoPageAndCloseItsOverlay) {
    struct Case {
        std::string button;
        int probeStatus;
    };
    // The 503 case shows that a failed probe also stays silent once the settings are closed: no
    // message about the connection appears.
    const Case cases[] = {{"PolicyButton", 200}, {"TermsButton", 200}, {"PolicyButton", 503}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + " " + std::to_string(c.probeStatus));
        Menus m;
        m.store().setString("SERVER_PATH", "https://pages.example/ludo/");
        // The slow answer lets the cancel be tapped while the probe is still under way.
        m.server.reply("probe", {c.probeStatus, "", 0.3});
        m.tap("SettingsButton");
        m.game.runFor(0.2);
        m.tap(c.button);
        m.tap("CancelSettingsButton");
        m.answered();
        m.game.runFor(0.5);
        m.answered();
        EXPECT_FALSE(m.shown("settingsPanel"));
        EXPECT_TRUE(m.game.application().openedUrls().empty()) << "the player went back to the menu";
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
        EXPECT_EQ(m.message(), "");

        m.server.reply("probe", {200, ""});
        m.tap("SettingsButton");
        m.game.runFor(0.2);
        m.tap(c.button);
        m.answered();
        // Opened pages add up over both visits, so exactly one means that the first visit's late
        // answer opened nothing.
        EXPECT_EQ(m.game.application().openedUrls().size(), 1u) << "the next visit opens it";
    }
}

TEST(SocialSignIn, EntriesRecordWhereTheyCameFromAndCloseTheirOverlay) {
    struct Case {
        std::string button, code;
        bool connected;
        std::string from, message;
        size_t probes;
    };
    // An empty referral code on the login canvas is refused before any probe, yet the origin
    // "main" is still recorded. The settings entry needs no code.
    const Case cases[] = {
        {"fbLoginButton", "", true, "settings", "", 1},
        {"fbLoginButton", "", false, "settings", "Oops, no Internet Connection!", 1},
        {"FbLoginMainButton", "R42", true, "main", "", 1},
        {"FbLoginMainButton", "R42", false, "main", "Oops, no Internet Connection!", 1},
        {"FbLoginMainButton", "", true, "main", "Referral Code cannnot Be Empty!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + " '" + c.code + "'");
        Menus m;
        m.server.reply("probe", {c.connected ? 200 : 503, ""});
        // Only probes sent after this point count, so earlier ones do not disturb the expected
        // number.
        const size_t probesBefore = m.server.requestsTo("probe").size();
        if (c.button == "fbLoginButton") {
            m.tap("SettingsButton");
            m.game.runFor(0.2);
        } else {
            // Swaps the canvases by hand to reach the login screen without going through a logout.
            m.game.object("MainCanvas").setActive(false);
            m.game.object("LoginCanvas").setActive(true);
            m.game.component<engine::InputField>("referralCodeTextLogin").setText(c.code);
        }
        m.tap(c.button);
        m.answered();
        m.game.runFor(0.2);
        EXPECT_EQ(m.store().getString("fb_login_from"), c.from);
        EXPECT_EQ(m.message(), c.message);
        EXPECT_EQ(m.server.requestsTo("probe").size() - probesBefore, c.probes);
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel")) << "the overlay never stays up";
        EXPECT_EQ(m.game.component<game::PanelOpener>("PanelOpener").sponsor_id, c.code);
    }
}

TEST(CircularLoader, TurnsAboutZByItsSpeedTimesTheFrameTime) {
    struct Case {
        float speed;  // 0: the default
        int frames;
        // At the default speed 12 frames give 12 × 5 = 60 degrees, and 72 frames give 360, a full
        // turn that reads as 0. At 90 degrees a second a frame is 1.5 degrees, so 10 frames give
        // 15.
        float angle;  // after the first frame
    };
    // Frames of 1/60 s: 300 degrees a second is 5 degrees a frame.
    const Case cases[] = {{0, 12, 60}, {0, 72, 0}, {90, 10, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        testing_support::Harness::Options options;
        options.step = 1.0 / 60;
        testing_support::Harness game(options);
        game::CircularLoader* loader = nullptr;
        game.addScene("Spinner", [&](engine::Scene& s) {
            engine::GameObject& o = s.create("loader");
            loader = &o.add<game::CircularLoader>();
            if (c.speed != 0) loader->rotateSpeed = c.speed;
        });
        game.load("Spinner");
        // The first frame also holds the turn made at start, so the angle is measured from its
        // end.
        game.runFrames(1);
        const engine::Vec3 first = game.object("loader").rect().localEulerAngles;
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        game.runFrames(c.frames);
        const engine::Vec3 later = game.object("loader").rect().localEulerAngles;
        float turned = later.z - first.z;
        if (turned < 0) turned += 360;
        EXPECT_NEAR(turned, c.angle, 1e-2);
        EXPECT_EQ(later.x, 0);
        EXPECT_EQ(later.y, 0);
    }
}

// Pins the starting angle that the test above subtracts out.
TEST(CircularLoader, TurnsOnceWhenItFirstBecomesActive) {
    testing_support::Harness::Options options;
    options.step = 1.0 / 60;
    testing_support::Harness game(options);
    game.addScene("Spinner", [](engine::Scene& s) { s.create("loader").add<game::CircularLoader>(); });
    game.load("Spinner");
    game.runFrames(1);
    // start and the first frame's update: two turns of 5 degrees
    EXPECT_NEAR(game.object("loader").rect().localEulerAngles.z, 10, 1e-3);
}

}  // namespace
