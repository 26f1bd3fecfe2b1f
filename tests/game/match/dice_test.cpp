/*
 * Drives the dice through virtual time and checks the stored score, the sprite, the scale, the
 * sound and the timer bars. A local roll starts with a click on the die and takes twelve steps of
 * 0.055 s, 0.66 s in all; a peer's roll is replayed through the controller's commands in twelve
 * steps of 0.07 s, 0.84 s in all. Scripted random draws fix the outcome and must be set before the
 * roll starts. The waits stop just short of or just past those ends, so a change to the step
 * length or count breaks them.
 */
#include <gtest/gtest.h>

#include "engine/key_value_store.hpp"
#include "game/board/dice.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;

// A "vsUser" match with seat 1's die up.
struct DiceMatch : Match {
    DiceMatch() : Match({.gameType = "vsUser", .players = 4}) {
        // Requests to move a token end here, so a finished roll leaves the board alone and the
        // tests see the die's own effects.
        controller().moveRequest = [](game::MatchTokenMover*, engine::Button&) {};
        game.runFrames(1);
    }
    engine::Button& die(int seat) { return *controller().dice(seat); }
    std::string face(int seat) { return die(seat).gameObject().get<engine::Image>()->sprite; }
};

// The draw stands for a 3, yet the first roll gives 6 because the seat's first-turn flag is still
// "yes". The roll turns only seat 1's flag to "no", so the same draw counts the second time.
TEST(Dice, FirstRollOfEachSeatIsASixThenTheDrawDecides) {
    DiceMatch m;
    auto& s = m.game.store();
    EXPECT_EQ(m.face(1), "Numbers/Side1");
    m.game.random().script(Match::rollDraws(2));  // drawn: a 3
    ASSERT_TRUE(m.game.click("DiceUser1"));
    EXPECT_FALSE(m.die(1).interactable);
    // At 0.65 s the twelfth step, due at 0.66 s, has not come, so no score is stored yet.
    m.game.runFor(0.65);
    EXPECT_EQ(s.getInt("diceScore"), 0);
    m.game.runFor(0.01);
    EXPECT_EQ(s.getInt("diceScore"), 6);
    EXPECT_EQ(s.getString("isFirstTurnUser1"), "no");
    EXPECT_EQ(s.getString("isFirstTurnUser2"), "yes");
    EXPECT_EQ(s.getString("diceType"), "none");
    EXPECT_EQ(m.face(1), "Numbers/Side6");

    // Hands the turn back to seat 1 without playing a move, and unlocks the die that the first
    // click locked.
    s.setString("turnFor", "user1");
    s.setInt("diceScorePrev", 0);
    m.controller().DiceUser1->interactable = true;
    m.rollFor("user1", 3);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFor(0.66);
    EXPECT_EQ(s.getInt("diceScore"), 3);
    EXPECT_EQ(m.face(1), "Numbers/Side3");
}

TEST(Dice, OneToFiveAfterTwoSixesInTheHistory) {
    // The two earlier scores choose the table: after 6 and 6 it has five faces, so index 5 is
    // clamped to 4 and gives 5, while after 6 and 3 index 5 gives 6. A first turn overrides both,
    // so index 2 gives 6 there instead of 3.
    struct Case {
        int prev, prevToPrev;
        std::string firstTurn;
        int scriptedIndex, result;
    };
    // The scripted index is clamped to the table drawn from: index 5 is a six only from the
    // table of six faces.
    const Case cases[] = {{6, 6, "no", 5, 5}, {6, 3, "no", 5, 6}, {3, 6, "no", 5, 6},
                          {6, 6, "yes", 2, 6}, {6, 6, "no", 0, 1}};
    for (const auto& k : cases) {
        DiceMatch m;
        auto& s = m.game.store();
        s.setInt("diceScorePrev", k.prev);
        s.setInt("diceScorePrevToPrev", k.prevToPrev);
        s.setString("isFirstTurnUser1", k.firstTurn);
        m.game.random().script(Match::rollDraws(k.scriptedIndex));
        ASSERT_TRUE(m.game.click("DiceUser1"));
        m.game.runFor(0.66);
        EXPECT_EQ(s.getInt("diceScore"), k.result) << k.prev << "," << k.prevToPrev << " first " << k.firstTurn;
    }
}

TEST(Dice, EachFrameDrawsTheResultThenTheFaceAndScalesTheDie) {
    DiceMatch m;
    m.game.store().setString("isFirstTurnUser1", "no");
    std::vector<int> draws;
    // Each step takes two draws, result first, so step f uses entries 2f and 2f + 1. Step 7 draws
    // 1 and then 4, and shows face 4 + 1 = dice5, which is the 6 - 7 % 6 expected below.
    for (int frame = 0; frame < 12; ++frame) draws.push_back(frame % 6), draws.push_back(5 - frame % 6);
    draws[22] = 2;  // the last result: 3
    // A rolling face of dice6 on the last step differs from the result, so the check for Side3
    // proves that the result replaces it.
    draws[23] = 5;  // the last face
    m.game.random().script(draws);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    auto scale = [&] { return m.die(1).transform().localScale.x; };
    const float expected[12] = {1.2f, 1.2f, 1.2f, 1.2f, 1.5f, 1.5f, 1.5f, 1.5f, 1.2f, 1.2f, 1.0f, 1.0f};
    EXPECT_EQ(scale(), 1.0f);
    for (int frame = 0; frame < 11; ++frame) {
        m.game.runFor(0.055);
        EXPECT_FLOAT_EQ(scale(), expected[frame]) << frame;
        EXPECT_EQ(m.face(1), "DiceSides/dice" + std::to_string(6 - frame % 6)) << frame;
    }
    m.game.runFor(0.055);
    EXPECT_EQ(m.game.store().getInt("diceScore"), 3);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(m.face(1), "Numbers/Side3");
    // All 24 draws are used up: twelve steps of two, with none skipped at the end.
    EXPECT_EQ(m.game.random().scriptedLeft(), 0u);
}

TEST(Dice, AClickForAnObjectThatNamesNoSeatRollsNothing) {
    DiceMatch m;
    // The component belongs to seat 1's die but is handed the canvas, so the seat has to come from
    // the object passed in. The roll must stop before it locks the die, plays the sound or changes
    // the first-turn flag.
    m.game.component<game::Dice>("DiceUser1").StartRoll(m.game.object("Canvas"));
    m.game.runFor(0.66);
    EXPECT_EQ(m.game.store().getInt("diceScore"), 0);
    EXPECT_EQ(m.game.store().getString("isFirstTurnUser1"), "yes");
    EXPECT_EQ(m.game.audio().count("Audio/dicesound1"), 0);
    EXPECT_TRUE(m.die(1).interactable);
}

TEST(Dice, SoundOnlyWhileNotMutedAndTheRollIsReported) {
    for (const char* muted : {"false", "true", ""}) {
        DiceMatch m;
        m.game.store().setString("soundMuted", muted);
        ASSERT_TRUE(m.game.click("DiceUser1"));
        // Read before any time runs, since the sound starts with the click and is stopped by the
        // end of the roll.
        const bool playing = m.die(1).gameObject().get<engine::AudioSource>()->isPlaying();
        m.game.runFor(0.66);
        EXPECT_EQ(m.game.audio().count("Audio/dicesound1"), std::string(muted) == "false" ? 1 : 0) << muted;
        EXPECT_EQ(playing, std::string(muted) == "false");
        EXPECT_FALSE(m.die(1).gameObject().get<engine::AudioSource>()->isPlaying());
        ASSERT_EQ(m.rolls.size(), 1u);
        // No draws are scripted, but the result is certain: the first-turn flag makes it a 6.
        EXPECT_EQ(m.rolls[0], (std::pair<std::string, int>{"user1", 6}));
    }
}

TEST(Dice, ReplayShowsThePeersScoreOnItsSeatsDieAndStoresNothing) {
    struct Case {
        int score;
        std::string face;
    };
    // Scores outside 1 to 6 fall back to the first face, as 0 and 7 show.
    const Case cases[] = {{4, "Numbers/Side4"}, {6, "Numbers/Side6"}, {0, "Numbers/Side1"}, {7, "Numbers/Side1"}};
    for (const auto& k : cases) {
        DiceMatch m;
        auto& s = m.game.store();
        // A value unlike any replayed score, so that a replay writing to the store would be
        // noticed.
        s.setInt("diceScore", 2);
        m.controller().commands().roll(3, game::Origin::Peer, k.score);
        // Seat 1's die is locked although the replay runs on seat 3's.
        EXPECT_FALSE(m.die(1).interactable);
        // Four steps of 0.07 s end at 0.28 s with the scale at 1.2; the fifth, at 0.35 s, brings
        // 1.5. The waits then add up to 0.83 s, just before the end at 0.84 s, where the
        // first-turn flag changes.
        m.game.runFor(0.28);
        EXPECT_FLOAT_EQ(m.die(3).transform().localScale.x, 1.2f);
        m.game.runFor(0.07);
        EXPECT_FLOAT_EQ(m.die(3).transform().localScale.x, 1.5f);
        EXPECT_EQ(m.die(1).transform().localScale.x, 1.0f);
        m.game.runFor(0.48);
        EXPECT_EQ(s.getString("isFirstTurnUser3"), "yes");
        m.game.runFor(0.01);
        EXPECT_EQ(m.face(3), k.face) << k.score;
        EXPECT_EQ(m.face(1), "Numbers/Side1");
        EXPECT_EQ(m.die(3).transform().localScale.x, 1.0f);
        EXPECT_EQ(s.getString("isFirstTurnUser3"), "no");
        EXPECT_EQ(s.getInt("diceScore"), 2);
        EXPECT_EQ(s.getString("diceType"), "DiceUser1");
    }
}

TEST(Dice, EachReplayFrameShowsTheDrawnRollingFaceOnTheSeatsDie) {
    DiceMatch m;
    std::vector<int> draws;
    // A replay takes one draw per step, as its result is already known. Going up by 5 modulo 6
    // gives 0, 5, 4, 3 and so on, so the face changes on every step and a missed one shows.
    for (int frame = 0; frame < 12; ++frame) draws.push_back((frame * 5) % 6);
    m.game.random().script(draws);
    m.controller().commands().roll(2, game::Origin::Peer, 5);
    for (int frame = 0; frame < 11; ++frame) {
        m.game.runFor(0.07);
        EXPECT_EQ(m.face(2), "DiceSides/dice" + std::to_string((frame * 5) % 6 + 1)) << frame;
        EXPECT_EQ(m.face(1), "Numbers/Side1") << frame;
    }
    m.game.runFor(0.08);
    EXPECT_EQ(m.face(2), "Numbers/Side5");
    EXPECT_EQ(m.game.random().scriptedLeft(), 0u);
}

// A replay takes the seats' dice from the board: they are the scene's dice by tag.
TEST(Dice, TheBoardsDiceAreTheTaggedOnes) {
    DiceMatch m;
    // The expected list has one entry, so a second object with the same tag fails as well as a
    // wrong one.
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(m.game.scene().findGameObjectsWithTag("diceUser" + std::to_string(seat)),
                  std::vector<engine::GameObject*>{&m.die(seat).gameObject()}) << seat;
}

// As a replay ends it stops the sounds of the dice that were up when it started, not a hidden seat's.
TEST(Dice, AReplayStopsTheSoundsOfTheSeatsDiceThatAreUp) {
    DiceMatch m;
    m.game.store().setString("soundMuted", "false");
    auto& c = m.controller();
    auto sound = [&](int seat) { return c.dice(seat)->gameObject().get<engine::AudioSource>(); };
    for (int seat = 1; seat <= 4; ++seat) sound(seat)->playClip("Audio/dicesound1");
    c.diceContainer(4)->setActive(false);
    c.commands().roll(2, game::Origin::Peer, 3);
    // 0.8 s is still inside the replay's 0.84 s, so the sounds must go on; the next 0.1 s passes
    // its end.
    m.game.runFor(0.8);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_TRUE(sound(seat)->isPlaying()) << seat;
    m.game.runFor(0.1);
    for (int seat = 1; seat <= 3; ++seat) EXPECT_FALSE(sound(seat)->isPlaying()) << seat;
    EXPECT_TRUE(sound(4)->isPlaying());
    EXPECT_EQ(m.face(2), "Numbers/Side3");
}

// The local player's tap hides the running countdown's bar for the whole roll.
TEST(Dice, ALocalRollHidesTheTimerBarAsItStarts) {
    Match m({.gameType = "PWF", .players = 4});
    auto& c = m.controller();
    auto& s = m.game.store();
    s.setString("isUpdateTurnCalledFromTurnChange", "true");
    s.setString("turnFor", "user1");
    c.updateTurn();
    // The turn display's routine starts the timer on the next frame, so the bar is not up before
    // this.
    m.game.runFrames(1);
    ASSERT_TRUE(c.autoMoveBarUser1->activeSelf());
    m.rollFor("user1", 3);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFrames(1);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_FALSE(c.autoMoveBar(seat)->activeSelf()) << seat;
    m.game.runFor(0.6);
    EXPECT_FALSE(c.autoMoveBarUser1->activeSelf());
}

// The turn timer's bars go as a replay starts, whether or not the seat's die can run it.
TEST(Dice, AReplayClearsTheTimerBarsAlsoOnAHiddenSeat) {
    for (const bool hidden : {false, true}) {
        DiceMatch m;
        auto& c = m.controller();
        for (int seat = 1; seat <= 4; ++seat) c.autoMoveBar(seat)->setActive(true);
        if (hidden) {
            c.diceContainer(3)->setActive(false);
            // The hidden die cannot run the replay, and the engine logs this error. It has to be
            // announced before the roll that causes it.
            m.game.expectErrors("the game object 'DiceUser3' is inactive");
        }
        c.commands().roll(3, game::Origin::Peer, 4);
        // Checked before any frame runs, so the bars must go within the call itself and not in the
        // replay's steps.
        for (int seat = 1; seat <= 4; ++seat) EXPECT_FALSE(c.autoMoveBar(seat)->activeSelf()) << hidden << " " << seat;
        m.game.runFor(0.9);
        EXPECT_EQ(m.face(3), hidden ? "Numbers/Side1" : "Numbers/Side4") << hidden;
    }
}

}  // namespace
