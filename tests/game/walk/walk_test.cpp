/*
 * Checks how tokens walk the board: the squares they pass, the moment of each jump and landing,
 * the sounds, and what the store and the room client learn of a move. A test builds a fresh Match,
 * usually puts a token on a square, and moves it with tap as a local player or with replay or
 * peerMove as a peer. After replay the walk has landed; after tap and peerMove the test runs the
 * clock itself. The expected squares come from pathFrom or are written out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/shared/match_room_client.hpp"
#include "tests/game/walk/walk_fixture.hpp"

namespace {

using namespace walk_testing;

// Quadrants 1 to 4 form a ring, so the arm after 4 is 1 again. Quadrant 5 stands for home in
// addresses and has no next arm.
int next(int q) { return q == 4 ? 1 : q + 1; }

// The 56 squares a token of quadrant q passes from its start square to home.
std::vector<BoardAddress> pathFrom(int q) {
    std::vector<BoardAddress> path;
    for (int p = 3; p <= 6; ++p) path.push_back({q, 1, p});
    int arm = q;
    for (int k = 0; k < 3; ++k) {
        arm = next(arm);
        for (int p = 6; p >= 1; --p) path.push_back({arm, 3, p});
        path.push_back({arm, 2, 1});
        for (int p = 1; p <= 6; ++p) path.push_back({arm, 1, p});
    }
    for (int p = 6; p >= 1; --p) path.push_back({q, 3, p});
    for (int p = 1; p <= 6; ++p) path.push_back({q, 2, p});
    path.push_back({5, 0, 0});
    return path;
}

// One token makes all the steps in one match, so a wrong step would carry into those after it. The
// assertions therefore stop at the first mismatch, and the step number in the message tells where.
TEST(TokenWalk, FromEachStartSquareFiftySixStepsLeadHome) {
    for (int q = 1; q <= 4; ++q) {
        SCOPED_TRACE("quadrant " + std::to_string(q));
        Match match;
        const std::string name = token(q, 1);
        match.put(name, {q, 1, 2});
        const auto path = pathFrom(q);
        ASSERT_EQ(path.size(), 56u);
        for (size_t i = 0; i < path.size(); ++i) {
            match.replay(name, 1);
            ASSERT_EQ(match.addressOf(name), path[i]) << "step " << i + 1;
            // All four quadrants share the home address {5, 0, 0}, so the address alone does not
            // tell whose home is meant and the quadrant is passed too.
            const auto at = pointOf(path[i], q);
            // Every step lands exactly on its square.
            ASSERT_EQ(match.drawn(name).x, at.x) << "step " << i + 1;
            ASSERT_EQ(match.drawn(name).y, at.y) << "step " << i + 1;
            // The flag must stay false for the first 55 steps and turn true with the 56th, when i
            // is 55.
            ASSERT_EQ(match.record(name).isCompeleted, i == path.size() - 1) << "step " << i + 1;
        }
        EXPECT_FALSE(match.record(name).isRunning);
    }
}

// Starts walks in the middle of the path and takes several steps at once, where the test above
// goes one by one. Which way a token turns depends on its own quadrant as well as on the square:
// from {2, 3, 1} two steps bring a quadrant 2 token to {2, 2, 2} but a quadrant 1 token to {2, 1,
// 1}.
TEST(TokenWalk, TurnsAndCornersOfThePath) {
    struct Case {
        std::string name;
        BoardAddress from;
        int steps;
        BoardAddress to;
    };
    const Case cases[] = {
        {"q1player1", {1, 1, 6}, 1, {2, 3, 6}},  // diagonally onto the next arm
        {"q4player2", {4, 1, 6}, 1, {1, 3, 6}},  // quadrant 4 continues in quadrant 1
        {"q2player1", {2, 3, 1}, 2, {2, 2, 2}},  // own entry arrow: into the home column
        {"q1player3", {2, 3, 1}, 2, {2, 1, 1}},  // another quadrant's arrow: on along the track
        {"q3player1", {2, 3, 1}, 1, {2, 2, 1}},  // standing on the arrow of another arm
        {"q3player2", {3, 2, 1}, 6, {5, 0, 0}},  // own line 2 position p with 7 - p: home
        {"q2player4", {2, 2, 4}, 3, {5, 0, 0}},
        {"q4player1", {4, 2, 6}, 1, {5, 0, 0}},
        {"q1player2", {1, 2, 2}, 3, {1, 2, 5}},
        {"q2player2", {1, 3, 3}, 6, {1, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Match match;
        match.put(c.name, c.from);
        match.replay(c.name, c.steps);
        EXPECT_EQ(match.addressOf(c.name), c.to);
        // The second character of a token name is its quadrant digit, so "q3player2" gives 3.
        const auto at = pointOf(c.to, c.name[1] - '0');
        EXPECT_EQ(match.drawn(c.name).x, at.x);
        EXPECT_EQ(match.drawn(c.name).y, at.y);
        // The record keeps its own copy of the position, which has to agree with the drawn one
        // after the landing.
        EXPECT_EQ(match.record(c.name).currentPositionX, at.x);
        EXPECT_EQ(match.record(c.name).currentPositionY, at.y);
        EXPECT_EQ(match.record(c.name).isCompeleted, c.to.quadrant == 5);
    }
}

TEST(TokenWalk, StepsBeyondHomeAreDropped) {
    Match match;
    match.put("q1player1", {1, 2, 5});
    match.peerMove("q1player1", game::TokenMove::walk(4));
    // From {1, 2, 5} only two of the four steps exist, to position 6 and then home. The jumps come
    // at 0 and 0.4 s and the landing at 0.8 s, so the move must be over by now and not after the
    // 1.6 s of a full walk.
    match.game.runFor(0.81);
    EXPECT_EQ(match.addressOf("q1player1"), kHome);
    EXPECT_EQ(match.game.store().getString("lastMovedPlayerName"), "q1player1");
    // The extra time would show a dropped step that was merely postponed.
    match.game.runFor(2.0);
    const auto home = pointOf(kHome, 1);
    EXPECT_EQ(match.drawn("q1player1").x, home.x);
    EXPECT_EQ(match.drawn("q1player1").y, home.y);
}

TEST(TokenWalk, StepTimingAndSounds) {
    Match match;
    match.game.audio().clear();
    match.put("q1player1", {1, 1, 3});
    match.game.store().setString("turnFor", "user1");
    match.tap("q1player1", 6);
    // First jump at once, then one every 0.4 s; the walk lands 0.4 s after the last.
    for (int jump = 1; jump <= 6; ++jump) {
        SCOPED_TRACE("jump " + std::to_string(jump));
        // The token starts on {1, 1, 3}, which is element 0 of the path, so jump n leads to
        // element n: jump 3 to {1, 1, 6} and jump 4 round the corner to {2, 3, 6}.
        const auto expected = pathFrom(1)[jump];
        EXPECT_EQ(match.addressOf("q1player1"), expected);
        EXPECT_EQ(match.game.audio().count("Audio/Shoot2"), jump);
        // The name is written by the landing and not by the jumps, so it stays "none" until the
        // whole walk is over.
        EXPECT_EQ(match.game.store().getString("lastMovedPlayerName"), "none");
        match.game.runFor(0.4);
    }
    // 2.4 s after the start: landed.
    EXPECT_EQ(match.game.store().getString("lastMovedPlayerName"), "q1player1");
    EXPECT_EQ(match.game.audio().count("Audio/Shoot2"), 6);
    EXPECT_FALSE(match.game.component<engine::AudioSource>("q1player1").isPlaying());
}

TEST(TokenWalk, TheStepHomeSoundsDifferentlyAndMutedWalksAreSilent) {
    {
        Match match;
        match.game.audio().clear();
        match.put("q2player1", {2, 2, 5});
        // The first step, to position 6, makes the ordinary sound and the second, into home, the
        // other one. One of each shows that the home sound replaces the step sound and is not
        // added to it.
        match.replay("q2player1", 2);
        EXPECT_EQ(match.game.audio().count("Audio/Shoot2"), 1);
        EXPECT_EQ(match.game.audio().count("Audio/BloopDownPitch1"), 1);
    }
    {
        Match match({.gameType = "vsUser", .teams = "single", .soundMuted = "true"});
        match.game.audio().clear();
        match.put("q2player1", {2, 2, 5});
        match.replay("q2player1", 2);
        EXPECT_TRUE(match.game.audio().played().empty());
    }
}

TEST(TokenWalk, LeavingTheBase) {
    Match match;
    match.game.store().setInt("diceScore", 4);  // whatever the roll, the base move is onto the start square
    match.tap("q3player2", 4);
    // The jump is at once; the record is settled at the end of the frame.
    const auto start = BoardLayout::square(3, 1, 2);
    EXPECT_EQ(match.drawn("q3player2").x, start.x);
    EXPECT_EQ(match.drawn("q3player2").y, start.y);
    // Before this frame only the drawn position may be relied on; the address, the flags and the
    // last moved name are checked after it.
    match.game.runFrames(1);
    const Player& p = match.record("q3player2");
    EXPECT_EQ(match.addressOf("q3player2"), (BoardAddress{3, 1, 2}));
    EXPECT_TRUE(p.isRunning);
    EXPECT_TRUE(p.isAtSafePoint);
    EXPECT_EQ(p.currentPositionX, start.x);
    EXPECT_EQ(p.currentPositionY, start.y);
    EXPECT_EQ(match.game.store().getString("lastMovedPlayerName"), "q3player2");
    EXPECT_EQ(match.game.store().getString("isLastPlayerDied"), "false");
}

TEST(TokenWalk, SafeSquaresAreTheStartAndStarSquaresOfEveryArm) {
    struct Case {
        BoardAddress to;
        bool safe;
    };
    // The unsafe targets include direct neighbours of safe ones, such as {2, 1, 3} beside {2, 1,
    // 2}, so a check that is off by one position would show.
    const Case cases[] = {{{2, 1, 2}, true}, {{2, 3, 3}, true}, {{3, 1, 2}, true}, {{4, 3, 3}, true},
                          {{2, 1, 3}, false}, {{2, 3, 4}, false}, {{2, 2, 1}, false}, {{1, 1, 6}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.quadrant) + "," + std::to_string(c.to.line) + "," + std::to_string(c.to.position));
        Match match;
        // One step back along the path from the target, then one step.
        const auto path = pathFrom(1);
        // The search has no end check, so each target must be one of the 56 squares on quadrant
        // 1's path. The start square {1, 1, 2} is not among them.
        size_t at = 0;
        while (!(path[at] == c.to)) ++at;
        // The flag is set by a landing, so the token has to arrive by a real step. For {2, 1, 2}
        // it is put on {2, 1, 1}; a target at element 0 would be reached from the start square.
        match.put("q1player1", at == 0 ? BoardAddress{1, 1, 2} : path[at - 1]);
        match.replay("q1player1", 1);
        ASSERT_EQ(match.addressOf("q1player1"), c.to);
        EXPECT_EQ(match.record("q1player1").isAtSafePoint, c.safe);
    }
}

TEST(TokenWalk, ACompletedTokenIsNotMoved) {
    Match match;
    match.put("q1player1", kHome);
    // Enabled beforehand so that the later check can tell that the tap switched it off, even
    // though no walk follows.
    match.button("q1player2").interactable = true;
    match.tap("q1player1", 3);
    match.game.runFor(1.0);
    EXPECT_FALSE(match.button("q1player2").interactable);
    EXPECT_EQ(match.game.store().getString("lastMovedPlayerName"), "none");
    EXPECT_EQ(match.addressOf("q1player1"), kHome);
}

TEST(TokenWalk, AMoverServesTheTokenOnItsBody) {
    Match match;
    match.put("q2player3", {2, 1, 2});
    auto& mover = match.mover("q1player1");
    // The mover belongs to q1player1, but its body now points at another token. MovePlayer must
    // follow the body and take its step count from diceScore.
    mover.rigidbody2D = &match.game.object("q2player3");
    match.game.store().setInt("diceScore", 2);
    mover.MovePlayer();
    match.game.runFor(0.81);
    EXPECT_EQ(match.addressOf("q2player3"), (BoardAddress{2, 1, 4}));
    // A button that is no token moves the token this mover moved last, and only that token.
    auto& die = match.game.component<engine::Button>("DiceUser1");
    const auto dieAt = die.transform().position;
    // The die has no token record, so the mover falls back on q2player3 from the walk before. This
    // call depends on that earlier walk having landed.
    match.controller().commands().move(mover, die, game::TokenMove::walk(1), game::Origin::Peer);
    match.game.runFor(0.41);
    EXPECT_EQ(match.addressOf("q2player3"), (BoardAddress{2, 1, 5}));
    EXPECT_EQ(match.drawn("q2player3").x, BoardLayout::square(2, 1, 5).x);
    EXPECT_EQ(match.drawn("q2player3").y, BoardLayout::square(2, 1, 5).y);
    EXPECT_EQ(die.transform().position, dieAt);
}

TEST(TokenWalk, ALocalMoveChangesTheTurnAndAReplayDoesNot) {
    {
        Match match;
        match.game.store().setString("turnFor", "user1");
        match.put("q1player1", {1, 1, 3});
        match.tap("q1player1", 2);
        match.game.runFor(0.81);
        // The turn passes when the walk lands, and the seat that just played is kept in
        // turnForPrev. The replay below lands the same walk and must leave both keys alone.
        EXPECT_EQ(match.game.store().getString("turnFor"), "user2");
        EXPECT_EQ(match.game.store().getString("turnForPrev"), "user1");
    }
    {
        Match match;
        match.game.store().setString("turnFor", "user1");
        match.put("q1player1", {1, 1, 3});
        match.replay("q1player1", 2);
        EXPECT_EQ(match.addressOf("q1player1"), (BoardAddress{1, 1, 5}));
        EXPECT_EQ(match.game.store().getString("turnFor"), "user1");
        EXPECT_EQ(match.game.store().getString("turnForPrev"), "none");
    }
}

// Records the moves handed to the room client, with the token's square at that moment.
class RecordingRoom : public game::MatchRoomClient {
public:
    void startRetryConnect(bool) override {}
    void SendInitialDataMessage() override { sent.push_back("initial_data"); }
    void SendStartGameMessage() override { sent.push_back("start_game"); }
    void SendWinnerModalRealTimeMessage(const std::string& user) override { sent.push_back("winner_modal:" + user); }
    void SendMessageDiecRoll() override { sent.push_back("dice_roll"); }
    void SendRealTimeChangeTurnUpdates(const std::string& user) override { sent.push_back("turn_change:" + user); }
    // Stores type, name, steps and the square as three digits, so a token on {1, 1, 3} is written
    // as "at 113" and one in its base as "at 000". The text is built during the call because the
    // record changes once the walk begins.
    void SendMessagePlayerMovement(const Player& p, int steps, const std::string& type) override {
        sent.push_back(type + ":" + p.name + ":" + std::to_string(steps) + " at " + std::to_string(p.quadrant) +
                       std::to_string(p.quadrantLineNumber) + std::to_string(p.quadrantLinePosition));
    }
    void leaveRoom() override {}
    // Holds all kinds of message in one list, so comparing it also checks their order.
    std::vector<std::string> sent;
};

// The first jump comes at once, so a message naming the old square proves that it was sent before
// the move. The turn change has to follow it. With two players the seats are user1 and user3,
// hence "turn_change:user3".
TEST(TokenWalk, OnlineLocalMovesAreSentBeforeTheyStartAndReplaysSendNothing) {
    struct Case {
        std::string what;
        std::string name;
        BoardAddress from;  // quadrant 0: in its base
        bool replay;
        int roll;
        std::vector<std::string> sent;
        BoardAddress to;
    };
    const Case cases[] = {
        {"out of the base, whatever the roll", "q1player2", {0, 0, 0}, false, 4,
         {"initial_movement:q1player2:0 at 000", "turn_change:user3"}, {1, 1, 2}},
        {"a step walk", "q1player1", {1, 1, 3}, false, 3, {"step_movement:q1player1:3 at 113", "turn_change:user3"},
         {1, 1, 6}},
        {"a peer's walk", "q3player1", {3, 1, 3}, true, 3, {}, {3, 1, 6}},
        {"a peer's token out of its base", "q3player2", {0, 0, 0}, true, 6, {}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Match match({.gameType = "PWF", .players = 2, .teams = "none"});
        RecordingRoom room;
        match.controller().m_orlaxo = &room;
        auto& s = match.game.store();
        s.setString("turnFor", "user1");
        s.setInt("diceScore", c.roll);
        if (c.from.quadrant != 0) match.put(c.name, c.from);
        if (!c.replay) match.tap(c.name, c.roll);
        else if (c.from.quadrant == 0) match.peerMove(c.name, game::TokenMove::outOfBase());
        else match.peerMove(c.name, game::TokenMove::walk(c.roll));
        // Long enough for all jumps and the landing: a roll of 3 lands at 1.2 s and the check
        // comes at 1.21 s.
        match.game.runFor(0.4 * c.roll + 0.01);
        EXPECT_EQ(room.sent, c.sent);
        EXPECT_EQ(match.addressOf(c.name), c.to);
        EXPECT_EQ(s.getString("lastMovedPlayerName"), c.name);
        // "turn_change:" has 12 characters, so the rest is the seat. A replay sends nothing, and
        // the condition keeps back() from being called on an empty list.
        EXPECT_EQ(s.getString("turnFor"), c.replay ? "user1" : room.sent.back().substr(12));
        // The room is destroyed before the match, so the controller must let go of the pointer
        // first.
        match.controller().m_orlaxo = nullptr;
    }
}

TEST(TokenWalk, PositionsDoNotDriftWithShortFrames) {
    testing_support::Harness::Options fast;
    fast.step = 0.0001;  // frames too short for a jump to cover a square at the walk's speed
    Match match(kSharedDevice, fast);
    match.put("q1player1", {1, 1, 2});
    match.replay("q1player1", 6);
    match.replay("q1player1", 6);
    EXPECT_EQ(match.addressOf("q1player1"), (BoardAddress{2, 1, 1}));
    const auto at = BoardLayout::square(2, 1, 1);
    EXPECT_EQ(match.drawn("q1player1").x, at.x);
    EXPECT_EQ(match.drawn("q1player1").y, at.y);
}

}  // namespace
