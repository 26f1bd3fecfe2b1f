/*
 * Walks the main scene's mode panels forward and back by tapping their buttons, or by calling
 * PanelOpener directly where a stored choice or a toggle is under test. Simulated time is moved on
 * by runFor, so a step can be checked just before and just after the moment its old panel is
 * hidden. The panels() string joins the active panels with "+", which makes an overlap of old and
 * new panel visible, while clicks() is a running total. Tests that loop over table rows or modes
 * build a new Menus each time, so no panel, stored choice or count carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

// False means either a disabled Animator or a panel without one, so it shows that an animation has
// ended only where an earlier check saw true.
bool animating(Menus& m, const std::string& panel) {
    auto* a = m.game.object(panel).get<engine::Animator>();
    return a && a->enabled;
}

game::PanelOpener& opener(Menus& m) { return m.game.component<game::PanelOpener>("PanelOpener"); }

TEST(VsCompFlow, OpensStepsAndGoesBackWithItsTimingsAndClicks) {
    Menus m;
    m.tap("menu1");
    EXPECT_EQ(m.panels(), "vsCompPanel1");
    EXPECT_EQ(m.clicks(), 1);
    EXPECT_TRUE(animating(m, "vsCompPanel1"));
    m.game.runFor(0.2);
    EXPECT_FALSE(animating(m, "vsCompPanel1"));

    m.tap("vsCompNextButton");
    EXPECT_EQ(m.panels(), "vsCompPanel1+vsCompPanel2");
    EXPECT_EQ(m.clicks(), 2);
    // At 0.23 s a step of 0.2 s would be over and one of 0.25 s is not; the further 0.02 s below
    // reaches 0.25 s.
    m.game.runFor(0.23);
    EXPECT_EQ(m.panels(), "vsCompPanel1+vsCompPanel2") << "0.25 s, not 0.2";
    EXPECT_TRUE(animating(m, "vsCompPanel2"));
    m.game.runFor(0.02);
    EXPECT_EQ(m.panels(), "vsCompPanel2");
    EXPECT_FALSE(animating(m, "vsCompPanel2"));

    // The tap brings the total to 3 at once, and by the end of the closing a second click has made
    // it 4. The first panel stays hidden until the second has gone.
    m.tap("vsCompBackButton2");
    EXPECT_EQ(m.clicks(), 3);
    EXPECT_TRUE(animating(m, "vsCompPanel2"));
    m.game.runFor(0.23);
    EXPECT_EQ(m.panels(), "vsCompPanel2");
    m.game.runFor(0.02);
    EXPECT_EQ(m.panels(), "vsCompPanel1");
    EXPECT_EQ(m.clicks(), 4) << "the second panel's back clicks twice";

    m.tap("vsCompBackButton1");
    EXPECT_EQ(m.clicks(), 5);
    m.game.runFor(0.23);
    EXPECT_EQ(m.panels(), "vsCompPanel1");
    m.game.runFor(0.02);
    EXPECT_EQ(m.panels(), "");
}

// A flow's first panel opened again from the menu while its back closing is under way stays
// open: the closing that ends afterwards does not hide it.
TEST(ModeFlows, AFirstPanelOpenedAgainDuringItsClosingStaysOpen) {
    struct Case {
        const char* menu;
        const char* back;
        const char* panel;
    };
    const Case cases[] = {
        {"menu1", "vsCompBackButton1", "vsCompPanel1"},
        {"menu2", "LMGameTypeBackButton", "LocalMultiPlayerGameType"},
        {"menu3", "OMP1BackButton", "OMPPanel1"},
        {"menu4", "PWF1BackButton", "PWFPanel1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Menus m;
        platform::LocalGameServices::of(m.game.app()).setSignedIn(true);
        m.tap(c.menu);
        m.answered();
        m.game.runFor(0.3);
        ASSERT_EQ(m.panels(), c.panel);
        m.tap(c.back);
        // The second tap comes 0.1 s into a closing of 0.25 s, so that closing would end about
        // 0.15 s later. The 0.5 s run below passes that point and the end of the new opening.
        m.game.runFor(0.1);
        m.tap(c.menu);
        m.answered();
        m.game.runFor(0.5);
        EXPECT_EQ(m.panels(), c.panel);
        EXPECT_FALSE(animating(m, c.panel));
    }
}

TEST(PassAndPlayFlow, SinglePlayAndTeamPlayStepsAndEveryBackStep) {
    Menus m;
    m.tap("menu2");
    EXPECT_EQ(m.panels(), "LocalMultiPlayerGameType");
    m.game.runFor(0.2);
    m.tap("LMGameTypeNextButton");  // "single" from the picker
    EXPECT_EQ(m.panels(), "LocalMultiPlayerGameType+LocalMultiPlayerPanel1");
    m.game.runFor(0.25);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerPanel1");
    EXPECT_FALSE(animating(m, "LocalMultiPlayerPanel1"));
    m.tap("LM1NextButton");
    m.game.runFor(0.25);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerPanel2");
    EXPECT_EQ(m.clicks(), 3);

    // Unlike the vsComp back step, which shows its first panel when the closing ends, this one
    // overlaps both panels for the length of the closing.
    m.tap("LM2BackButton");
    EXPECT_EQ(m.panels(), "LocalMultiPlayerPanel1+LocalMultiPlayerPanel2") << "panel 1 at once";
    m.game.runFor(0.25);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerPanel1");
    EXPECT_EQ(m.clicks(), 4) << "back from the second single-play panel clicks once";

    m.tap("LM1BackButton");
    m.game.runFor(0.23);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerPanel1");
    m.game.runFor(0.02);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerGameType");
    EXPECT_EQ(m.clicks(), 5);

    // Picking the type adds no click: the total goes from 5 to 7 through the next button and the
    // team panel's back button alone.
    m.tap("teamsType");
    m.tap("LMGameTypeNextButton");
    m.game.runFor(0.25);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerTeamPanel");
    EXPECT_FALSE(animating(m, "LocalMultiPlayerTeamPanel"));
    m.tap("LMTeamBackButton");
    m.game.runFor(0.25);
    EXPECT_EQ(m.panels(), "LocalMultiPlayerGameType");
    EXPECT_EQ(m.clicks(), 7);

    m.tap("LMGameTypeBackButton");
    m.game.runFor(0.25);
    EXPECT_EQ(m.panels(), "");
    EXPECT_EQ(m.clicks(), 8);
}

// Back from the second single-play panel shows the first at once; its next tapped before the
// back has ended opens the second panel again, and it stays.
TEST(PassAndPlayFlow, NextTappedWhileTheSecondPanelsBackEndsOpensItAgain) {
    Menus m;
    for (const char* t : {"menu2", "LMGameTypeNextButton", "LM1NextButton"}) {
        m.tap(t);
        m.game.runFor(0.25);
    }
    ASSERT_EQ(m.panels(), "LocalMultiPlayerPanel2");

    // Back is left 0.1 s into its 0.25 s closing. The 0.5 s after next covers the rest of that
    // closing, which must not hide the panel again, and the new opening.
    for (const auto& [t, seconds] : {std::pair{"LM2BackButton", 0.1}, std::pair{"LM1NextButton", 0.5}}) {
        m.tap(t);
        m.game.runFor(seconds);
    }
    EXPECT_EQ(m.panels(), "LocalMultiPlayerPanel2");
    EXPECT_FALSE(animating(m, "LocalMultiPlayerPanel2"));
    m.tap("LM2PlayButton");
    EXPECT_EQ(m.game.app().scenes().currentName(), "PlayScene");
}

// What the choice panel's next button opens, and which back steps act, by the stored choice.
TEST(PassAndPlayFlow, NextAndBackFollowTheStoredTeamChoice) {
    struct Case {
        const char* choice;  // nullptr: key absent
        const char* opens;
        bool panel1Back, teamBack;
    };
    // "none" counts as "single". The match is exact, so "Single" behaves like an absent key:
    // nothing opens and neither back step acts.
    const Case cases[] = {
        {"single", "LocalMultiPlayerGameType+LocalMultiPlayerPanel1", true, false},
        {"none", "LocalMultiPlayerGameType+LocalMultiPlayerPanel1", true, false},
        {"team", "LocalMultiPlayerGameType+LocalMultiPlayerTeamPanel", false, true},
        {nullptr, "LocalMultiPlayerGameType", false, false},
        {"Single", "LocalMultiPlayerGameType", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice ? c.choice : "(absent)");
        Menus m;
        m.tap("menu2");
        m.game.runFor(0.2);
        // The choice is written after the choice panel has opened, so the value under test is the
        // one in the store when the opener is called.
        if (c.choice) m.store().setString("singleOrTeamGameType", c.choice);
        else m.store().deleteKey("singleOrTeamGameType");
        const int before = m.clicks();
        opener(m).OpenLocalMultiPlayerPanel1orPanel2();
        EXPECT_EQ(m.panels(), c.opens);
        // A "+" in the expected panels means that a second panel opened, which costs one click; a
        // choice that opens nothing makes no click either.
        EXPECT_EQ(m.clicks() - before, std::string(c.opens).find('+') != std::string::npos ? 1 : 0);
        m.game.runFor(0.3);

        // Both back steps, each only under its own choice.
        m.game.object("LocalMultiPlayerPanel1").setActive(true);
        m.game.object("LocalMultiPlayerTeamPanel").setActive(true);
        // With both step panels showing and the choice panel hidden, a back step that acts is
        // visible in two ways: its own panel goes and the choice panel returns.
        m.game.object("LocalMultiPlayerGameType").setActive(false);
        const int clicks = m.clicks();
        opener(m).CancelLocalMultiPlayerPanel1();
        opener(m).CancelLocalMultiPlayerTeamPanel();
        // For "team" this is 0 + 1, for "none" 1 + 0, and for the absent key 0, although both back
        // steps are called for each row.
        EXPECT_EQ(m.clicks() - clicks, (c.panel1Back ? 1 : 0) + (c.teamBack ? 1 : 0));
        m.game.runFor(0.25);
        EXPECT_EQ(m.shown("LocalMultiPlayerPanel1"), !c.panel1Back);
        EXPECT_EQ(m.shown("LocalMultiPlayerTeamPanel"), !c.teamBack);
        EXPECT_EQ(m.shown("LocalMultiPlayerGameType"), c.panel1Back || c.teamBack);
    }
}

TEST(PassAndPlayFlow, OpenPanel1TogglesTheFirstSinglePlayPanel) {
    Menus m;
    opener(m).OpenLocalMultiPlayerPanel1();
    EXPECT_TRUE(m.shown("LocalMultiPlayerPanel1"));
    EXPECT_TRUE(animating(m, "LocalMultiPlayerPanel1"));
    m.game.runFor(0.2);
    EXPECT_FALSE(animating(m, "LocalMultiPlayerPanel1"));
    // The second call hides the panel at once, with no closing time to wait for, and still counts
    // a click.
    opener(m).OpenLocalMultiPlayerPanel1();
    EXPECT_FALSE(m.shown("LocalMultiPlayerPanel1"));
    EXPECT_EQ(m.clicks(), 2);
}

// The second online panels: the stake panel and the create/join panel, in and back.
TEST(OnlineFlows, SecondPanelsOpenAfterPointTwoAndGoBackWithTwoClicks) {
    for (const char* mode : {"OMP", "PWF"}) {
        SCOPED_TRACE(mode);
        const std::string p1 = std::string(mode) + "Panel1", p2 = std::string(mode) + "Panel2";
        Menus m;
        // The first panel is switched on directly, without its menu entry, so the click total is
        // still 0 when next is tapped.
        m.game.object(p1).setActive(true);
        m.game.runFrames(1);
        m.tap(std::string(mode) + "1NextButton");
        EXPECT_EQ(m.panels(), p1 + "+" + p2);
        m.game.runFor(0.19);
        EXPECT_EQ(m.panels(), p1 + "+" + p2);
        // Both panels still show after 0.19 s and the first is gone a moment later, so this step
        // is quicker than the 0.25 s ones of the other flows.
        m.game.runFor(0.005);
        EXPECT_EQ(m.panels(), p2);
        EXPECT_EQ(m.clicks(), 1);

        // The total rises from 1 to 3 over this back step, while the first panel's own back step
        // below adds just one.
        m.tap(std::string(mode) + "2BackButton");
        m.game.runFor(0.19);
        EXPECT_EQ(m.panels(), p2);
        m.game.runFor(0.005);
        EXPECT_EQ(m.panels(), p1);
        EXPECT_EQ(m.clicks(), 3);

        m.tap(std::string(mode) + "1BackButton");
        m.game.runFor(0.25);
        EXPECT_EQ(m.panels(), "");
        EXPECT_EQ(m.clicks(), 4);
    }
}

}  // namespace
