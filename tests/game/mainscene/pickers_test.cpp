/*
 * Checks what the menu pickers and the stake stepper write to the key-value store and show on
 * screen. Picker tests first fill the four choice keys with marker values, act, and compare all
 * four at once, so a write to a key that belongs to another picker is caught as well as a missing
 * one. Defaults are written on the first update after a panel shows, which is why showing a panel
 * is followed by a frame. The stepper tests store their count and deductions before the stake
 * panel first opens, because the deductions are copied at that moment and later changes are
 * ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/colour_picker.hpp"
#include "game/mainscene/menus/count_picker.hpp"
#include "game/mainscene/menus/local_multiplayer_game_type.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

// Keys a picker must not touch keep these values.
void poison(engine::KeyValueStore& s) {
    // None of these markers is a value the pickers write, so a marker still present afterwards
    // proves that the key was left alone.
    s.setString("gameType", "?");
    s.setInt("numOfPlayers", 9);
    s.setString("playingUserColor", "?");
    s.setString("singleOrTeamGameType", "?");
}

void showPanel(Menus& m, const std::string& panel) {
    m.game.object(panel).setActive(true);
    // Activation alone does not write the defaults; they come with the first update, so a frame
    // has to run before the keys are read.
    m.game.runFrames(1);
}

// Each picker class writes its default on its first update after its panel first shows,
// with the ticks on the default, and never again in that scene load.
TEST(Pickers, EachClassWritesItsDefaultOnceWithItsTicks) {
    struct Case {
        const char* panel;
        // A question mark or a 9 is a marker left untouched. For vsCompPanel1, the expected text
        // says that the count became 2 and the team choice none, while game type and colour were
        // not written.
        const char* choices;  // gameType/numOfPlayers/colour/team choice after the default
        std::vector<const char*> ticked, unticked;
    };
    const Case cases[] = {
        {"vsCompPanel1", "?/2/?/none", {"checkImage2PvsComp"}, {"checkImage3PvsComp", "checkImage4PvsComp"}},
        {"vsCompPanel2", "vsComp/9/red/?", {"checkImageRedvsComp"},
         {"checkImageBluevsComp", "checkImageGreenvsComp", "checkImageYellowvsComp"}},
        {"LocalMultiPlayerGameType", "vsUser/4/red/single", {"checkImageSingleGameType"}, {"checkImageTeamGameType"}},
        {"LocalMultiPlayerPanel1", "?/2/?/?", {"checkImage2P"}, {"checkImage3P", "checkImage4P"}},
        {"LocalMultiPlayerPanel2", "vsUser/9/red/?", {"checkImageRedLM"},
         {"checkImageBlueLM", "checkImageGreenLM", "checkImageYellowLM"}},
        {"LocalMultiPlayerTeamPanel", "vsUser/9/red/?", {"checkImageRedLMTeam"}, {"checkImageBlueLMTeam"}},
        {"OMPPanel1", "OMP/2/red/none", {"checkImage2POMP", "checkImageRedOMP"},
         {"checkImage3POMP", "checkImage4POMP", "checkImageBlueOMP", "checkImageGreenOMP", "checkImageYellowOMP"}},
        {"PWFPanel1", "PWF/2/red/none", {"checkImage2PPWF", "checkImageRedPWF"},
         {"checkImage3PPWF", "checkImage4PPWF", "checkImageBluePWF", "checkImageGreenPWF", "checkImageYellowPWF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Menus m;
        poison(m.store());
        showPanel(m, c.panel);
        EXPECT_EQ(m.choices(), c.choices);
        for (const char* t : c.ticked) EXPECT_TRUE(m.ticked(t)) << t;
        for (const char* t : c.unticked) EXPECT_FALSE(m.ticked(t)) << t;

        // Shown again in the same load: nothing is written again.
        poison(m.store());
        // A frame runs while the panel is hidden, so that the picker goes through a real hide and
        // show before the check.
        m.game.object(c.panel).setActive(false);
        m.game.runFrames(1);
        showPanel(m, c.panel);
        m.game.runFrames(3);
        // All four markers survive the second showing, so a choice the player has made is not
        // overwritten by going back to a panel.
        EXPECT_EQ(m.choices(), "?/9/?/?");
    }
}

// Activation and first update are told apart here: single is stored at once on activation, while
// game type, count and colour wait for the frame. The buttons then follow the choice, with the
// chosen side interactable and the other side not.
TEST(Pickers, SingleOrTeamPickerWritesSingleWhenFirstActiveAndShowsTheChoiceOnItsButtons) {
    Menus m;
    poison(m.store());
    m.game.object("LocalMultiPlayerGameType").setActive(true);
    EXPECT_EQ(m.choices(), "?/9/?/single") << "found its objects, default not yet written";
    m.game.runFrames(1);
    auto interactable = [&](const char* name) { return m.game.component<engine::Button>(name).interactable; };
    EXPECT_TRUE(interactable("singleGameTypeButtonImage"));
    EXPECT_TRUE(interactable("singleGameTypeText"));
    EXPECT_FALSE(interactable("teamGameTypeButtonImage"));
    EXPECT_FALSE(interactable("teamGameTypeText"));

    m.tap("teamsType");
    EXPECT_EQ(m.choices(), "vsUser/4/red/team");
    EXPECT_TRUE(m.ticked("checkImageTeamGameType"));
    EXPECT_FALSE(m.ticked("checkImageSingleGameType"));
    EXPECT_FALSE(interactable("singleGameTypeButtonImage"));
    EXPECT_FALSE(interactable("singleGameTypeText"));
    EXPECT_TRUE(interactable("teamGameTypeButtonImage"));
    EXPECT_TRUE(interactable("teamGameTypeText"));

    // Marked again to isolate what this tap writes. Game type, count and team choice come back but
    // the colour stays a question mark, so choosing single leaves the colour alone, unlike the
    // default written on the first update.
    poison(m.store());
    m.tap("singleType");
    EXPECT_EQ(m.choices(), "vsUser/4/?/single");
    EXPECT_TRUE(m.ticked("checkImageSingleGameType"));
    EXPECT_FALSE(m.ticked("checkImageTeamGameType"));
    EXPECT_TRUE(interactable("singleGameTypeButtonImage"));
    EXPECT_FALSE(interactable("teamGameTypeText"));
}

// A tap on each option: exactly its tick, its keys; the keys of other pickers untouched.
TEST(Pickers, EachOptionTicksItselfAndWritesItsKeys) {
    struct Case {
        const char* panel;
        const char* option;
        const char* choices;
        const char* tick;
        // Ticks that must be off afterwards. Not every row lists all the remaining options.
        std::vector<const char*> others;
    };
    const Case cases[] = {
        {"vsCompPanel1", "3PvsComp", "?/3/?/?", "checkImage3PvsComp", {"checkImage2PvsComp", "checkImage4PvsComp"}},
        {"vsCompPanel1", "4PvsComp", "?/4/?/?", "checkImage4PvsComp", {"checkImage2PvsComp", "checkImage3PvsComp"}},
        {"vsCompPanel1", "2PvsComp", "?/2/?/?", "checkImage2PvsComp", {"checkImage3PvsComp", "checkImage4PvsComp"}},
        {"LocalMultiPlayerPanel1", "3P", "?/3/?/?", "checkImage3P", {"checkImage2P", "checkImage4P"}},
        {"LocalMultiPlayerPanel1", "4P", "?/4/?/?", "checkImage4P", {"checkImage2P", "checkImage3P"}},
        {"OMPPanel1", "3POMP", "?/3/?/?", "checkImage3POMP", {"checkImage2POMP", "checkImage4POMP"}},
        {"OMPPanel1", "4POMP", "?/4/?/?", "checkImage4POMP", {"checkImage3POMP"}},
        {"PWFPanel1", "3PPWF", "?/3/?/?", "checkImage3PPWF", {"checkImage2PPWF", "checkImage4PPWF"}},
        {"PWFPanel1", "4PPWF", "?/4/?/?", "checkImage4PPWF", {"checkImage2PPWF"}},
        {"vsCompPanel2", "bluevsComp", "vsComp/9/blue/?", "checkImageBluevsComp",
         {"checkImageRedvsComp", "checkImageGreenvsComp", "checkImageYellowvsComp"}},
        {"vsCompPanel2", "greenvsComp", "vsComp/9/green/?", "checkImageGreenvsComp", {"checkImageRedvsComp"}},
        {"vsCompPanel2", "yellowvsComp", "vsComp/9/yellow/?", "checkImageYellowvsComp", {"checkImageRedvsComp"}},
        {"vsCompPanel2", "redvsComp", "vsComp/9/red/?", "checkImageRedvsComp", {"checkImageBluevsComp"}},
        {"LocalMultiPlayerPanel2", "greenLM", "vsUser/9/green/?", "checkImageGreenLM", {"checkImageRedLM"}},
        {"LocalMultiPlayerTeamPanel", "yellowLMTeam", "vsUser/9/yellow/?", "checkImageYellowLMTeam",
         {"checkImageRedLMTeam"}},
        {"OMPPanel1", "blueOMP", "OMP/9/blue/?", "checkImageBlueOMP", {"checkImageRedOMP", "checkImageYellowOMP"}},
        {"PWFPanel1", "yellowPWF", "PWF/9/yellow/?", "checkImageYellowPWF", {"checkImageRedPWF", "checkImageBluePWF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Menus m;
        showPanel(m, c.panel);
        // The default tick is already on 2PvsComp, so that row moves to 3PvsComp first and has a
        // change to show. The other rows tap their own option twice, which means a repeated tap
        // must write its keys again. The std::string makes the comparison go by text and not by
        // pointer.
        m.tap(c.option == std::string("2PvsComp") ? "3PvsComp" : c.option);  // off the default first
        // Placed between the two taps so that only the writes of the second one are compared.
        poison(m.store());
        m.tap(c.option);
        EXPECT_EQ(m.choices(), c.choices);
        EXPECT_TRUE(m.ticked(c.tick));
        for (const char* t : c.others) EXPECT_FALSE(m.ticked(t)) << t;
    }
}

// A tapped object whose tag names none of the picker's options.
TEST(Pickers, OtherTagsWriteOnlyWhatEachKindAlwaysWrites) {
    Menus m;
    // All four panels stay active together, so each picker has already written its default and set
    // its ticks before the markers go in.
    for (const char* p : {"vsCompPanel1", "vsCompPanel2", "LocalMultiPlayerGameType", "OMPPanel1"}) showPanel(m, p);
    engine::GameObject& stranger = m.game.object("vsCompPlayButton");  // untagged
    auto& scene = m.game.scene();
    poison(m.store());
    // The picker is called directly with the object, since a tap on that object would not reach
    // it. The tick must stay on the default as well.
    m.game.object("VsCompSelectPlayers").get<game::VsCompSelectPlayers>()->selectCurrentCheckbox(stranger);
    EXPECT_EQ(m.choices(), "?/9/?/?") << "a count picker does nothing";
    EXPECT_TRUE(m.ticked("checkImage2PvsComp"));
    m.game.object("OMPSelectPlayer").get<game::OMPSelectPlayer>()->selectCurrentCheckbox(m.game.object("2PvsComp"));
    EXPECT_EQ(m.choices(), "?/9/?/?") << "another mode's option is another tag";
    // A colour picker stores its game type before or apart from matching the tag, so vsComp is
    // written while the colour keeps its marker.
    m.game.object("VsCompSelectColor").get<game::VsCompSelectColor>()->selectCurrentCheckbox(stranger);
    EXPECT_EQ(m.choices(), "vsComp/9/?/?");
    EXPECT_TRUE(m.ticked("checkImageRedvsComp"));
    poison(m.store());
    scene.findObjectOfType<game::LocalMultiplayerGameType>()->selectCurrentCheckbox(stranger);
    // This picker stores both the game type and the count of 4 whatever the tag says; only the
    // team choice depends on the tag.
    EXPECT_EQ(m.choices(), "vsUser/4/?/?");
    EXPECT_TRUE(m.ticked("checkImageSingleGameType"));
}

// ---- the stake stepper ----

struct StakePanel : Menus {
    // Everything is stored before the panel is shown, because the stake scripts take their
    // deduction copies when they first become active. Setting the keys after construction would
    // have no effect on the prize.
    explicit StakePanel(int players, std::vector<std::pair<const char*, int>> deductions = {}) {
        store().setInt("numOfPlayers", players);
        for (auto& [key, value] : deductions) store().setInt(key, value);
        // Amount and position agree with each other, 5000 being step 5 of the ladder, so this is a
        // valid leftover state that the first opening has to reset to 100 at step 0.
        store().setInt("betAmount", 5000);  // left by an earlier visit
        store().setInt("betAmountNumber", 5);
        showPanel(*this, "OMPPanel2");
    }
    std::string shows() { return text("EntryAmountText") + " -> " + text("WinnerAmountText"); }
    // The stored amount and ladder position joined as one text, so that a check fails if the two
    // ever fall out of step.
    std::string keys() {
        return std::to_string(store().getInt("betAmount")) + "@" + std::to_string(store().getInt("betAmountNumber"));
    }
};

// With four players and 10 percent deducted, a stake of 100 makes a pot of 400 and a prize of 360.
// The same sum at the top gives 2000000 less 200000, which is 1800000. Pressing past either end
// leaves position, amount and prize as they were.
TEST(StakeStepper, WalksTheLadderAndStopsAtBothEnds) {
    StakePanel m(4, {{"betAmountDeduction4P", 10}});
    EXPECT_EQ(m.keys(), "100@0") << "reset when the controller first becomes active";
    EXPECT_EQ(m.shows(), "100 -> 360");

    m.tap("deccreaseAmountOMP");
    EXPECT_EQ(m.keys(), "100@0");
    EXPECT_EQ(m.shows(), "100 -> 360");

    // The steps after the starting 100, so entry i belongs to position i + 1 and the last position
    // is 11.
    const char* ladder[] = {"200", "500", "1000", "2000", "5000", "10000", "20000", "50000", "100000", "200000", "500000"};
    for (int i = 0; i < 11; ++i) {
        m.tap("increaseAmountOMP");
        EXPECT_EQ(m.text("EntryAmountText"), ladder[i]);
        EXPECT_EQ(m.store().getInt("betAmountNumber"), i + 1);
    }
    EXPECT_EQ(m.keys(), "500000@11");
    EXPECT_EQ(m.shows(), "500000 -> 1800000");
    m.tap("increaseAmountOMP");
    EXPECT_EQ(m.keys(), "500000@11");
    EXPECT_EQ(m.shows(), "500000 -> 1800000");
    m.tap("deccreaseAmountOMP");
    EXPECT_EQ(m.keys(), "200000@10");
    EXPECT_EQ(m.shows(), "200000 -> 720000");

    // A position stored off the ladder steps onto its nearest end.
    m.store().setInt("betAmountNumber", 40);
    m.tap("deccreaseAmountOMP");
    EXPECT_EQ(m.keys(), "500000@11");
    m.store().setInt("betAmountNumber", -7);
    // One step up from -7 is still below the ladder, so the result is held at position 0.
    // Likewise, a step down from 40 above ends at 11.
    m.tap("increaseAmountOMP");
    EXPECT_EQ(m.keys(), "100@0");
}

TEST(StakeStepper, ResetsWhenTheStakePanelOpensAndWhenItIsCancelled) {
    StakePanel m(2);
    auto& o = m.game.component<game::PanelOpener>("PanelOpener");
    // Member function pointers let both operations share one body. The stake is first raised to
    // 500, two steps up, so the reset has something to undo.
    for (auto reset : {&game::PanelOpener::CancelOMPPanel2, &game::PanelOpener::OpenOMPPanel2}) {
        m.game.object("OMPPanel2").setActive(true);
        m.tap("increaseAmountOMP");
        m.tap("increaseAmountOMP");
        EXPECT_EQ(m.shows(), "500 -> 1000");
        (o.*reset)();
        // Read straight after the call with no frame in between, so the reset and the refreshed
        // amounts must happen inside it.
        EXPECT_EQ(m.keys(), "100@0");
        EXPECT_EQ(m.shows(), "100 -> 200");
        // Lets anything the call left waiting finish before the next pass shows the panel again.
        m.game.runFor(0.3);
    }
}

// The prize for each count, with the deduction copies taken when the stake scripts first
// became active; a count outside 2..4 shows 0, and any stored percentage is safe.
TEST(StakeStepper, ShowsThePrizeForTheCountWithTheDeductionCopies) {
    struct Case {
        // The count selects which one of the three deductions applies; the other two have no
        // influence on the prize.
        int players;
        int d2, d3, d4;
        int steps;  // presses of plus from 100
        const char* prize;
    };
    // The prize is stake times players, less the percentage: 200 for four is 800, and 12 percent
    // of that is 96, leaving 704. The product of pot and percentage wraps at 32 bits. In the last
    // row, 2000000 times 2147483647 wraps to -2000000, a hundredth of that is -20000, and
    // subtracting it gives 2020000. In the row with the smallest integer the product wraps to 0,
    // so the whole pot of 1000000 remains.
    const Case cases[] = {
        {2, 10, 0, 0, 2, "900"},        {3, 0, 15, 0, 0, "255"},     {4, 0, 0, 12, 1, "704"},
        {2, 0, 0, 0, 0, "200"},         {3, 0, 0, 0, 0, "300"},      {4, 0, 0, 100, 0, "0"},
        {4, 0, 0, 0, 11, "2000000"},    {4, 0, 0, 1, 11, "1980000"}, {5, 10, 10, 10, 3, "0"},
        {0, 10, 10, 10, 0, "0"},        {-2, 0, 0, 0, 0, "0"},       {2, -2147483647 - 1, 0, 0, 11, "1000000"},  // 32-bit wrap, defined
        {4, 0, 0, 2147483647, 11, "2020000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, " + std::to_string(c.steps) + " steps, " + c.prize);
        StakePanel m(c.players, {{"betAmountDeduction2P", c.d2}, {"betAmountDeduction3P", c.d3},
                                 {"betAmountDeduction4P", c.d4}});
        for (int i = 0; i < c.steps; ++i) m.tap("increaseAmountOMP");
        EXPECT_EQ(m.text("WinnerAmountText"), c.prize);
    }

    // Keys stored after the copies were taken change nothing until the next scene load.
    StakePanel m(2, {{"betAmountDeduction2P", 10}});
    // With the copied 10 percent, a stake of 200 for two players gives 400 less 40, which is 360.
    // Had the new 50 percent been read, the prize would be 200.
    m.store().setInt("betAmountDeduction2P", 50);
    m.tap("increaseAmountOMP");
    EXPECT_EQ(m.shows(), "200 -> 360");
}

}  // namespace
