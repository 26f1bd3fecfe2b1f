/*
 * Plays single moves on a prepared board and checks captures, turn changes and the drawing of
 * tokens that share a square. Each case builds a fresh Match, puts tokens at board addresses, then
 * moves one by tap, replay or peerMove, and compares the token records, the drawn positions and
 * the key-value store. A tapped move needs the clock run before its landing can be checked, while
 * the tests that only replay read the result straight away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/key_value_store.hpp"
#include "tests/game/walk/walk_fixture.hpp"

namespace {

using namespace walk_testing;

// A token and the address it is put on before the move.
struct Placed {
    std::string name;
    BoardAddress at;
};

// A token is in its base only when its record is cleared and it is also drawn at its initial
// position, so a reset of just the record or just the picture fails. Quadrant 0 marks a token off
// the board's squares.
bool inBase(Match& match, const std::string& name) {
    const Player& p = match.record(name);
    const auto base = match.drawn(name);
    return p.quadrant == 0 && p.quadrantLineNumber == 0 && p.quadrantLinePosition == 0 && !p.isRunning &&
           !p.isAtSafePoint && p.currentPositionX == 0 && p.currentPositionY == 0 && base.x == p.initialPositionX &&
           base.y == p.initialPositionY;
}

// The digit at index 1 of the name is the token's quadrant, 3 for q3player1, which pointOf needs
// beside the address. The comparison is exact: a token still shifted aside for a neighbour fails.
bool atFullSize(Match& match, const std::string& name, const BoardAddress& a) {
    const auto at = pointOf(a, name[1] - '0');
    const auto d = match.drawn(name);
    return d.x == at.x && d.y == at.y && match.scale(name).x == 1.0f;
}

// Only a lone opponent on an ordinary square is sent back. Safe and start squares, a teammate, a
// block of two, and two tokens of different quadrants all leave everyone in place, with the mover
// sharing the square.
TEST(Captures, LandingOnASquare) {
    struct Case {
        std::string what;
        std::string team;
        std::vector<Placed> placed;
        std::string mover;
        BoardAddress from;
        int roll;
        std::vector<std::string> captured;  // sent back to their bases
        std::string byUser, diedUser;       // the seats the landing writes ("none": not written)
        std::string nextTurn;
        bool replay = false;  // a peer's move: the same capture, no turn change here
    };
    const BoardAddress square{1, 1, 5};
    const Case cases[] = {
        {"one opponent on an ordinary square", "single", {{"q2player1", square}}, "q1player1", {1, 1, 3}, 2,
         {"q2player1"}, "user1", "user2", "user1"},
        {"one opponent on a safe square", "single", {{"q2player1", {2, 3, 3}}}, "q1player1", {2, 3, 5}, 2, {},
         "user1", "user2", "user2"},
        {"one opponent on a start square", "single", {{"q4player1", {3, 1, 2}}}, "q1player1", {3, 1, 1}, 1, {},
         "user1", "user4", "user2"},
        {"a teammate", "team", {{"q3player1", square}}, "q1player1", {1, 1, 3}, 2, {}, "user1", "user3", "user2"},
        {"a block of two of one quadrant", "single", {{"q2player1", square}, {"q2player2", square}}, "q1player1",
         {1, 1, 3}, 2, {}, "none", "none", "user2"},
        {"one token each of two quadrants", "single", {{"q2player1", square}, {"q3player1", square}}, "q1player1",
         {1, 1, 3}, 2, {}, "none", "none", "user2"},
        {"a token of its own quadrant", "single", {{"q1player2", square}}, "q1player1", {1, 1, 3}, 2, {}, "none",
         "none", "user2"},
        {"an opponent that captures back", "single", {{"q1player2", square}}, "q2player1", {1, 1, 4}, 1,
         {"q1player2"}, "user2", "user1", "user2"},
        {"a peer's capture", "single", {{"q1player2", square}}, "q4player1", {1, 1, 3}, 2, {"q1player2"}, "user4",
         "user1", "user4", true},
        {"a peer's landing beside an opponent on a safe square", "single", {{"q2player1", {2, 3, 3}}}, "q3player1",
         {2, 3, 5}, 2, {}, "user3", "user2", "user3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Match match({.gameType = "vsUser", .teams = c.team});
        for (const auto& p : c.placed) match.put(p.name, p.at);
        match.put(c.mover, c.from);
        // The turn is given to the mover's own seat, so q4player1 plays as user4.
        match.game.store().setString("turnFor", "user" + std::string(1, c.mover[1]));
        if (c.replay) match.replay(c.mover, c.roll);
        else match.tap(c.mover, c.roll);
        // A tapped move takes 0.4 seconds a square; a roll of 2 runs for 0.81, the extra 0.01
        // carrying the clock past the last step.
        match.game.runFor(0.4 * c.roll + 0.01);
        auto& s = match.game.store();
        // A local move decides the turn; a replay leaves it to the peer.
        EXPECT_EQ(s.getString("turnForPrev"), c.replay ? "none" : "user" + std::string(1, c.mover[1]));
        // These two seats are also written when the mover joins a lone opponent on a safe square
        // or a lone teammate, so they do not prove a capture; isLastPlayerDied does.
        EXPECT_EQ(s.getString("lastPlayerDiedByUser"), c.byUser);
        EXPECT_EQ(s.getString("lastDiedPlayerUser"), c.diedUser);
        EXPECT_EQ(s.getString("isLastPlayerDied"), c.captured.empty() ? "false" : "true");
        // After a capture this key names the token sent back, not the one that moved.
        EXPECT_EQ(s.getString("lastMovedPlayerName"), c.captured.empty() ? c.mover : c.captured.front());
        // A local capture keeps the turn with the mover's seat; a local landing without one passes
        // it to the next seat.
        EXPECT_EQ(s.getString("turnFor"), c.nextTurn);
        for (const auto& p : c.placed) {
            const bool sentBack = std::find(c.captured.begin(), c.captured.end(), p.name) != c.captured.end();
            EXPECT_EQ(inBase(match, p.name), sentBack) << p.name;
            // In team play seats 3 and 4 join teams 1 and 2, so q3player1 is in team 3 - 2 = 1;
            // otherwise the team is the seat number. Being captured must not change it.
            EXPECT_EQ(match.record(p.name).team, p.name[1] - '0' - (c.team == "team" && p.name[1] > '2' ? 2 : 0));
        }
        // A capture leaves the mover alone on its square, hence full size.
        const BoardAddress landed = match.addressOf(c.mover);
        if (!c.captured.empty()) EXPECT_TRUE(atFullSize(match, c.mover, landed));
        else EXPECT_LT(match.scale(c.mover).x, 1.0f);  // shares its square
    }
}

TEST(Captures, ACapturedTokenSoundsAndIsBackBeforeTheTurnIsDecided) {
    Match match;
    // Drops sounds from setting up the match, so the count below belongs to this capture.
    match.game.audio().clear();
    match.put("q3player2", {1, 1, 5});
    match.put("q1player1", {1, 1, 4});
    match.game.store().setString("turnFor", "user1");
    bool seen = false;
    // Reset before the tap, so that user1 found here afterwards can only come from this move.
    match.game.store().setString("turnForPrev", "none");
    match.tap("q1player1", 1);
    match.game.runFor(0.41);
    seen = match.game.store().getString("turnForPrev") == "user1";  // the turn was decided
    EXPECT_TRUE(seen);
    EXPECT_TRUE(inBase(match, "q3player2"));
    EXPECT_EQ(match.game.audio().count("Audio/Crash2"), 1);
    // The shifted position is cleared with the rest of the record, while the team stays.
    EXPECT_EQ(match.record("q3player2").realignedPositionX, 0);
    EXPECT_EQ(match.record("q3player2").team, 3);
    // The capture gives another turn.
    EXPECT_EQ(match.game.store().getString("turnFor"), "user1");
}

// Leaving can cost the mover's side a token: if its partner, of its own quadrant or its team, is
// left alone with an opponent on an ordinary square, the partner goes back to base. When an
// opponent or an uninvolved third quadrant leaves, nobody is sent back.
TEST(Captures, LeavingASquare) {
    struct Case {
        std::string what;
        std::string team;
        std::vector<Placed> placed;
        std::string mover;
        std::vector<std::string> sentBack;
        std::vector<std::string> alone;    // drawn alone at full size
        std::vector<std::string> shared;   // drawn smaller, sharing the square
    };
    const BoardAddress square{1, 1, 5};
    const BoardAddress safe{2, 3, 3};
    const Case cases[] = {
        {"a block breaks up beside an opponent", "single",
         {{"q1player1", square}, {"q1player2", square}, {"q2player1", square}}, "q1player1", {"q1player2"},
         {"q2player1"}, {}},
        {"the same on a safe square", "single", {{"q1player1", safe}, {"q1player2", safe}, {"q2player1", safe}},
         "q1player1", {}, {}, {"q1player2", "q2player1"}},
        {"the opponent leaves the block", "single",
         {{"q1player1", square}, {"q1player2", square}, {"q2player1", square}}, "q2player1", {}, {},
         {"q1player1", "q1player2"}},
        {"a third quadrant leaves two opponents", "single",
         {{"q1player1", square}, {"q2player1", square}, {"q3player1", square}}, "q3player1", {}, {},
         {"q1player1", "q2player1"}},
        {"a teammate's token is left with an opponent", "team",
         {{"q1player1", square}, {"q2player1", square}, {"q3player1", square}}, "q3player1", {"q1player1"},
         {"q2player1"}, {}},
        {"two teammates stay", "team", {{"q1player1", square}, {"q2player1", square}, {"q3player1", square}},
         "q2player1", {}, {}, {"q1player1", "q3player1"}},
        {"the last token leaves", "single", {{"q1player1", square}}, "q1player1", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Match match({.gameType = "vsUser", .teams = c.team});
        for (const auto& p : c.placed) match.put(p.name, p.at);
        // No clock is run afterwards: the checks read the state as replay leaves it.
        match.replay(c.mover, 1);
        // A token lost this way is credited to no seat, although the store still says that one
        // died.
        EXPECT_EQ(match.game.store().getString("lastPlayerDiedByUser"), "none");
        EXPECT_EQ(match.game.store().getString("isLastPlayerDied"), c.sentBack.empty() ? "false" : "true");
        for (const auto& p : c.placed) {
            // The mover has left the square and is checked on its own at the end.
            if (p.name == c.mover) continue;
            const bool back = std::find(c.sentBack.begin(), c.sentBack.end(), p.name) != c.sentBack.end();
            EXPECT_EQ(inBase(match, p.name), back) << p.name;
        }
        // All tokens of a case start on one square, so the first one's address serves for those
        // left behind.
        for (const auto& name : c.alone) EXPECT_TRUE(atFullSize(match, name, c.placed.front().at)) << name;
        for (const auto& name : c.shared) {
            EXPECT_FLOAT_EQ(match.scale(name).x, 0.7f) << name;
            // Each case lists either no sharing tokens or two, the left one first.
            EXPECT_EQ(match.record(name).shiftDirection, name == c.shared.front() ? "left" : "right");
        }
        // The mover is drawn at full size wherever it landed.
        EXPECT_TRUE(atFullSize(match, c.mover, match.addressOf(c.mover)));
    }
}

TEST(Captures, ATokenLostOnLeavingGivesNoExtraTurn) {
    // The block breaks up (q1player2 goes back), then q1player1 lands beside one opponent on
    // a safe square: that is no capture, so the turn moves on.
    Match match;
    const BoardAddress square{1, 1, 5};
    match.put("q1player1", square);
    match.put("q1player2", square);
    match.put("q2player1", square);
    // This is the safe square that a roll of 5 from {1, 1, 5} ends on.
    match.put("q2player2", {2, 3, 3});
    match.game.store().setString("turnFor", "user1");
    match.tap("q1player1", 5);
    // Five squares at 0.4 seconds make 2.0, plus the same small margin.
    match.game.runFor(2.01);
    EXPECT_TRUE(inBase(match, "q1player2"));
    EXPECT_EQ(match.addressOf("q2player2"), (BoardAddress{2, 3, 3}));
    // Written by the landing beside q2player2, not by the loss of q1player2 on leaving.
    EXPECT_EQ(match.game.store().getString("lastPlayerDiedByUser"), "user1");
    EXPECT_EQ(match.game.store().getString("turnFor"), "user2");
}

// Checks the scale, the shift and the stored positions for two to five tokens on one square.
// Places follow table order, not arrival: q1player1 arrives last in the second case and still
// stands leftmost.
TEST(StackDisplay, TokensSharingASquare) {
    struct Place {
        std::string name;
        std::string direction;
        float dx, dy;  // in units of the shift
    };
    struct Case {
        std::vector<Place> places;  // in table order; the last one to arrive is `mover`
        std::string mover;
        float scale, divisor;
    };
    // Up to three tokens are drawn at 0.7 with a shift of 1/6, four or five at 0.6 with 1/8. With
    // four, the second token stands 0.8 * 0.125 = 0.1 left of the centre. In the last case the q2
    // token takes a bottom row alone and the four of q1 move up.
    const Case cases[] = {
        {{{"q1player1", "left", -1, 0}, {"q1player2", "right", 1, 0}}, "q1player2", 0.7f, 6},
        {{{"q1player1", "left", -1, 0}, {"q1player2", "none", 0, 0}, {"q1player3", "right", 1, 0}}, "q1player1", 0.7f, 6},
        {{{"q1player1", "left", -2, 0}, {"q1player2", "left", -0.8f, 0}, {"q1player3", "right", 0.8f, 0},
          {"q1player4", "right", 2, 0}}, "q1player3", 0.6f, 8},
        {{{"q1player1", "top_left", -2, 2}, {"q1player2", "top_left", -0.8f, 2}, {"q1player3", "top_right", 0.8f, 2},
          {"q1player4", "top_right", 2, 2}, {"q2player1", "bottom_none", 0, -2}}, "q2player1", 0.6f, 8},
    };
    const BoardAddress square{2, 3, 4};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.places.size()) + " tokens");
        Match match;
        for (const auto& p : c.places) match.put(p.name, p.name == c.mover ? BoardAddress{2, 3, 5} : square);
        match.replay(c.mover, 1);
        const auto point = BoardLayout::square(2, 3, 4);
        const float s = 1.0f / c.divisor;  // the step length of the board is one unit
        for (const auto& p : c.places) {
            SCOPED_TRACE(p.name);
            const Player& r = match.record(p.name);
            EXPECT_EQ(r.shiftDirection, p.direction);
            EXPECT_FLOAT_EQ(r.shiftDistance, s);
            EXPECT_TRUE(r.isScaledDown);
            EXPECT_TRUE(r.isRealigned);
            // The shifted point has its own fields and must agree with what is drawn.
            EXPECT_FLOAT_EQ(r.realignedPositionX, point.x + p.dx * s);
            EXPECT_FLOAT_EQ(r.realignedPositionY, point.y + p.dy * s);
            EXPECT_FLOAT_EQ(match.drawn(p.name).x, point.x + p.dx * s);
            EXPECT_FLOAT_EQ(match.drawn(p.name).y, point.y + p.dy * s);
            EXPECT_FLOAT_EQ(match.scale(p.name).x, c.scale);
            // The stored square stays the square's point.
            EXPECT_EQ(r.currentPositionX, point.x);
            EXPECT_EQ(r.currentPositionY, point.y);
        }
    }
}

TEST(StackDisplay, AWalkStartsAtFullSizeOnItsSquare) {
    Match match;
    const BoardAddress square{2, 3, 4};
    match.put("q1player1", square);
    match.put("q1player2", {2, 3, 5});
    match.replay("q1player2", 1);
    // Makes sure the token really was shrunk first; otherwise the full size checked below would
    // prove nothing.
    ASSERT_FLOAT_EQ(match.scale("q1player2").x, 0.7f);
    // The scale is read without running the clock, so full size must be restored as the walk
    // begins, not when it ends.
    match.peerMove("q1player2", game::TokenMove::walk(2));
    EXPECT_EQ(match.scale("q1player2").x, 1.0f);
    // The token that stays is drawn alone again.
    EXPECT_TRUE(atFullSize(match, "q1player1", square));
    EXPECT_EQ(match.record("q1player1").shiftDirection, "none");
}

}  // namespace
