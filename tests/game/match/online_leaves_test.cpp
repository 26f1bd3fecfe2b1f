/*
 * Checks what one device does when the room reports that a member has left. A Device seats its
 * local player at a chosen room position, puts the match in play and records outgoing messages;
 * tests then set winners and the turn, report leaves and compare seats, badges, store keys and
 * messages. Members are named by room index while the board is rotated so that the local player is
 * "user1", so many checks translate between the two. Three phases are told apart: before play
 * starts, during play and after the results have opened.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/match/online_leaves.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/stake_debit.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/seats.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;
using match_testing::RecordingRoom;
using Sent = std::vector<std::string>;
using testing_support::token;

// The digit in each id is the member's room index, which tests read back with id[1] - '0'. Rooms
// take the first entries, so "m3" is an outsider in a room of three.
const std::vector<std::string> kMembers = {"m0", "m1", "m2", "m3"};

// One device of a seated online room of `players` whose local player is member `position`,
// in play unless told otherwise. The room client records what the match sends.
struct Device : Match {
    explicit Device(int players, int position = 0, const std::string& gameType = "OMP")
        : Match({.gameType = gameType, .players = players}), players(players) {
        auto& c = controller();
        // The room list is cut to the room's size and must agree with myId, because local seats
        // are worked out from the member's place in it.
        game.app().state<game::AppState>().allUsers =
            std::vector<std::string>(kMembers.begin(), kMembers.begin() + players);
        c.m_orlaxo = &room;
        c.myId = kMembers[position];
        game.runFor(1.0);  // the connection is asked for
        // The connection request made while starting up is dropped, so tests can compare the whole
        // list with just the messages they cause.
        room.sent.clear();
        // The room client's seat fields, as its seat assignment writes them.
        if (players == 2) c.oppositeUser2Id = member(3);
        for (int seat = 2; seat <= 4 && players > 2; ++seat) {
            std::string& field = seat == 2 ? c.oppositeUser1Id : seat == 3 ? c.oppositeUser2Id : c.oppositeUser3Id;
            // In a room of three one seat has no member, and the field for that seat is left as it
            // was.
            if (!member(seat).empty()) field = member(seat);
        }
        // These flags put the match in play. Tests for the time before the start have to lower
        // them again after construction.
        c.isRoomSeated = true;
        c.isGamePlayStarted = true;
        turn("user1");
    }

    // The member id sitting at `seat` on this board ("" for the empty seat of three players).
    std::string member(int seat) {
        const std::string& self = controller().myId;
        // With two players the opponent sits at seat 3 whichever room position the local player
        // has; seats 2 and 4 give "".
        if (players == 2) return seat == 1 ? self : seat == 3 ? (self == kMembers[0] ? kMembers[1] : kMembers[0]) : "";
        // Finds the member by asking seatOf about each one until the seat matches, so the test
        // uses the game's own seating and cannot drift from it.
        for (int i = 0; i < players; ++i)
            if (game::OnlineSeats::seatOf(kMembers, self, kMembers[i], players) == game::Seats::name(seat))
                return kMembers[i];
        return "";
    }
    // A new OnlineLeaves handles every notice, so anything that must be remembered from one leave
    // to the next has to be kept outside that object.
    void leave(const std::string& id) { game::OnlineLeaves(controller()).onUserLeft(id); }
    void leaveSeat(int seat) { leave(member(seat)); }
    void turn(const std::string& seat) { game.store().setString("turnFor", seat); }
    void winners(const std::string& w, const std::string& w2 = "none") {
        game.store().setString("winningUser", w);
        game.store().setString("winningUser2", w2);
    }
    std::string key(const std::string& k) { return game.store().getString(k); }

    // Seat `seat` shows as gone: left mark on, dice area off, tokens and circles hidden, records fresh.
    bool gone(int seat) {
        auto& c = controller();
        engine::GameObject* leftImage[4] = {c.User1LeftImage, c.User2LeftImage, c.User3LeftImage, c.User4LeftImage};
        // The result is narrowed with each check, so a single token, circle or record that was
        // missed makes the seat count as not gone.
        bool all = leftImage[seat - 1]->activeSelf() && !c.diceContainer(seat)->activeSelf();
        for (int m = 1; m <= 4; ++m) {
            const game::Player& p = record(seat, m);
            all = all && !c.tokenButton(seat, m)->gameObject().activeSelf() && !shown(token(seat, m)) &&
                  !shown("q" + std::to_string(seat) + "Player" + std::to_string(m) + "CircleImage") &&
                  p.name == token(seat, m) && p.quadrant == 0 && !p.isRunning && p.currentPositionX == 0 &&
                  p.initialPositionX == 0;
        }
        return all;
    }
    // The rank badge of each seat that shows one.
    std::map<int, std::string> badges() {
        std::map<int, std::string> out;
        for (int seat = 1; seat <= 4; ++seat)
            if (game.object("User" + std::to_string(seat) + "WinnerImage").activeSelf())
                out[seat] = text("User" + std::to_string(seat) + "WinnerText");
        return out;
    }
    bool results() { return game.object("WinnerPanel").activeSelf(); }
    // Indexed by board seat minus one, so the same member can have a different slot on another
    // device.
    std::vector<bool> realLeft() {
        auto& c = controller();
        return {c.isRealUser1Left, c.isRealUser2Left, c.isRealUser3Left, c.isRealUser4Left};
    }
    // Indexed by the member's room index, unlike realLeft: when "m2" leaves, slot 2 is set
    // whatever seat that member has on this board.
    std::vector<bool> onlineLeft() {
        auto& c = controller();
        return {c.isOnlineUser1Left, c.isOnlineUser2Left, c.isOnlineUser3Left, c.isOnlineUser4Left};
    }
    // The tokens of every seat stand somewhere on the board, as in a match under way.
    void tokensOut() {
        for (int q = 1; q <= 4; ++q)
            for (int m = 1; m <= 4; ++m) {
                // Records get values that differ from fresh ones. Tokens still in their base would
                // have quadrant 0 already, and gone could not tell a reset from a record nobody
                // touched.
                auto& p = record(q, m);
                p.quadrant = q, p.quadrantLineNumber = 1, p.quadrantLinePosition = 2, p.isRunning = true;
                p.currentPositionX = 3;
            }
    }

    int players;
    RecordingRoom room;
};

// Plays a series of leaves against the winners so far. While nobody has won, a leaver's seat is
// cleared and the last player remaining takes first place. Once there is a winner, leavers keep
// their tokens on the board, and a leaver who holds a rank shows it on a badge.
TEST(OnlineLeaves, GoneSeatsRanksAndTheEndWhenNoOpponentIsLeft) {
    struct Case {
        const char* what;
        int players, position;
        std::string w, w2;
        std::vector<int> leavers;  // seats, in order
        std::vector<int> gone;
        std::map<int, std::string> badges;
        std::string winningUser, winningUserPlayer, winningUser2, winningUserPlayer2;
        bool results;
    };
    // In the third row seat 3 has already won, so when the last opponent goes the local player
    // gets badge "2" and is stored as winningUser2. If the local player was the first winner, the
    // results open without a second place.
    const Case cases[] = {
        {"four, nobody won, seat 3 leaves", 4, 0, "none", "none", {3}, {3}, {}, "none", "none", "none", "none", false},
        {"four, 2 and 4 gone, then 3: the local player wins", 4, 0, "none", "none", {2, 4, 3}, {2, 3, 4}, {{1, "1"}},
         "user1", "Player1", "none", "none", true},
        {"four, 3 won: 2 and 4 leave unmarked, 3 leaves: second place", 4, 1, "user3", "none", {2, 4, 3}, {},
         {{1, "2"}, {3, "1"}}, "user3", "none", "user1", "Player1", true},
        {"four, first and second winner leave with their ranks", 4, 0, "user2", "user3", {2, 3}, {},
         {{2, "1"}, {3, "2"}}, "user2", "none", "user3", "none", false},
        {"three at 0: opponents 2 and 3", 3, 0, "none", "none", {3, 2}, {2, 3}, {{1, "1"}}, "user1", "Player1",
         "none", "none", true},
        {"three at 1: seat 4 leaves", 3, 1, "none", "none", {4}, {4}, {}, "none", "none", "none", "none", false},
        {"three at 1: opponents 2 and 4", 3, 1, "none", "none", {4, 2}, {2, 4}, {{1, "1"}}, "user1", "Player1",
         "none", "none", true},
        {"three at 2: opponents 3 and 4", 3, 2, "none", "none", {4, 3}, {3, 4}, {{1, "1"}}, "user1", "Player1",
         "none", "none", true},
        {"three at 0: the second winner leaves", 3, 0, "user2", "user3", {3}, {}, {{3, "2"}}, "user2", "none",
         "user3", "none", false},
        {"three at 1: the second winner leaves", 3, 1, "user4", "user2", {2}, {}, {{2, "2"}}, "user4", "none",
         "user2", "none", false},
        {"three at 2: the second winner leaves", 3, 2, "user3", "user4", {4}, {}, {{4, "2"}}, "user3", "none",
         "user4", "none", false},
        // The local player won first; with every opponent gone nobody plays for second place.
        {"four, the local player won, every opponent leaves", 4, 2, "user1", "none", {3, 2, 4}, {}, {}, "user1",
         "none", "none", "none", true},
        {"three, the local player won, both opponents leave", 3, 1, "user1", "none", {2, 4}, {}, {}, "user1", "none",
         "none", "none", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Device d(k.players, k.position);
        // Winners are stored before any leave is reported, because the standing at that moment
        // decides whether a seat is cleared or ranked.
        d.winners(k.w, k.w2);
        d.game.store().setString("winningUserPlayer", "none");
        d.tokensOut();
        for (int seat : k.leavers) d.leaveSeat(seat);
        d.game.runFrames(1);
        for (int seat = 1; seat <= 4; ++seat) {
            const bool expected = std::find(k.gone.begin(), k.gone.end(), seat) != k.gone.end();
            EXPECT_EQ(d.gone(seat), expected) << "seat " << seat;
            // A seat that should not be cleared must still have the quadrant written by tokensOut.
            if (!expected) { EXPECT_EQ(d.record(seat, 1).quadrant, seat) << "seat " << seat << " keeps its tokens"; }
        }
        EXPECT_EQ(d.badges(), k.badges);
        EXPECT_EQ(d.key("winningUser"), k.winningUser);
        EXPECT_EQ(d.key("winningUserPlayer"), k.winningUserPlayer);
        EXPECT_EQ(d.key("winningUser2"), k.winningUser2);
        EXPECT_EQ(d.key("winningUserPlayer2"), k.winningUserPlayer2);
        EXPECT_EQ(d.results(), k.results);
        if (k.results) { EXPECT_EQ(d.key("winnerModalOpenedFrom"), "userLeft"); }
        // Each leaver's seat and room index are flagged.
        for (int seat : k.leavers) {
            EXPECT_TRUE(d.realLeft()[seat - 1]) << "seat " << seat;
            const std::string id = d.member(seat);
            EXPECT_TRUE(d.onlineLeft()[id[1] - '0']) << id;
        }
        // The local seat is never flagged, even when the departure of the others ends the match.
        EXPECT_FALSE(d.realLeft()[0]);
        // The turn was the local player's; the results leave the room.
        EXPECT_EQ(d.room.sent, k.results ? Sent{"leave"} : Sent{});
    }
}

// A second leave clears the seats that went earlier once more, giving them new records, while the
// remaining opponent is untouched.
TEST(OnlineLeaves, AGoneSeatIsMarkedAgainWhenAnotherOpponentLeaves) {
    Device d(4);
    d.leaveSeat(2);
    ASSERT_TRUE(d.gone(2));
    const auto* first = d.controller().allPlayers[5].get();
    d.leaveSeat(4);
    EXPECT_TRUE(d.gone(2));
    EXPECT_TRUE(d.gone(4));
    EXPECT_NE(d.controller().allPlayers[5].get(), first);
    // The named field and the list entry refer to one record, so a replacement has to reach both
    // or they would describe different tokens.
    EXPECT_EQ(d.controller().q2player1, d.controller().allPlayers[5]);  // the old record is dropped everywhere
    EXPECT_FALSE(d.gone(3));
    EXPECT_FALSE(d.results());
}

// With two players any leave settles the match at once. If the opponent goes, seat 1 wins as
// "Player1"; if the local player's own leave is reported, seat 3 wins as "Player2". No left flag
// is raised and no seat is cleared.
TEST(OnlineLeaves, TwoPlayersEndTheMatchWhoeverLeaves) {
    struct Case {
        const char* what;
        int position;
        bool own;
        std::string winner, player;
        int badgeSeat;
    };
    const Case cases[] = {
        {"the opponent leaves", 0, false, "user1", "Player1", 1},
        {"the opponent leaves, local second in the room", 1, false, "user1", "Player1", 1},
        {"the own leave is reported", 0, true, "user3", "Player2", 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Device d(2, k.position, "PWF");
        // The turn is given to the opponent so that a stray handover would show up, both in
        // turnFor and as an extra message.
        d.turn("user3");
        d.leave(k.own ? d.controller().myId : d.member(3));
        EXPECT_EQ(d.key("winningUser"), k.winner);
        EXPECT_EQ(d.key("winningUserPlayer"), k.player);
        EXPECT_EQ(d.badges(), (std::map<int, std::string>{{k.badgeSeat, "1"}}));
        EXPECT_TRUE(d.results());
        EXPECT_EQ(d.key("winnerModalOpenedFrom"), "userLeft");
        EXPECT_EQ(d.realLeft(), std::vector<bool>(4, false));
        EXPECT_EQ(d.onlineLeft(), std::vector<bool>(4, false));
        EXPECT_FALSE(d.gone(3));
        EXPECT_EQ(d.key("turnFor"), "user3");
        EXPECT_EQ(d.room.sent, Sent{"leave"});
    }
}

// The member a "turn_change" for `seat` names, as the room client's message builder reads
// the seat fields (with three players the seats after "user1" are the ring's next members).
std::string namedMember(Device& d, const std::string& seat) {
    auto& c = d.controller();
    // The local player's room index decides which fields a message refers to in a room of three.
    const int b = game::OnlineSeats::localIndex(d.game.app().state<game::AppState>().allUsers, c.myId);
    if (seat == "user1") return c.myId;
    if (d.players == 3 && b == 1) return seat == "user2" ? c.oppositeUser1Id : c.oppositeUser3Id;
    // For the last member of three, "user2" in a message means the player at board seat 3, because
    // seat 2 is empty on that device.
    if (d.players == 3 && b == 2) return seat == "user2" ? c.oppositeUser2Id : c.oppositeUser3Id;
    return seat == "user2" ? c.oppositeUser1Id : seat == "user3" ? c.oppositeUser2Id : c.oppositeUser3Id;
}

// Runs each leave on the device of every member still present and expects all of them to name the
// same successor. The search goes round the room order and steps over winners and earlier leavers:
// when "m2" goes with "m3" gone and "m0" a winner, "m1" is next.
TEST(OnlineLeaves, ALeaverOnTurnPassesItToTheSameMemberOnEveryDevice) {
    struct Case {
        const char* what;
        int players;
        std::vector<std::string> before;  // members who left earlier
        std::string leaver;               // on turn
        std::string winner, winner2;      // member ids
        std::string next;                 // "": nobody takes the turn
    };
    const Case cases[] = {
        {"four, the next member takes it", 4, {}, "m2", "", "", "m3"},
        {"four, wrapping to the first member", 4, {}, "m3", "", "", "m0"},
        {"four, the next member left earlier", 4, {"m3"}, "m2", "", "", "m0"},
        {"four, the next left earlier and the one after has won", 4, {"m3"}, "m2", "m0", "", "m1"},
        {"four, the next member has won", 4, {}, "m1", "m2", "", "m3"},
        {"four, the next has won and the one after left", 4, {"m0"}, "m2", "m3", "", "m1"},
        {"three, the next member takes it", 3, {}, "m0", "", "", "m1"},
        {"three, wrapping from the last to the first", 3, {}, "m2", "", "", "m0"},
        {"three, the next member has won", 3, {}, "m1", "m2", "", "m0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (int position = 0; position < k.players; ++position) {
            const std::string self = kMembers[position];
            // The leaver and those who left earlier have no device that still takes part.
            if (self == k.leaver || std::find(k.before.begin(), k.before.end(), self) != k.before.end()) continue;
            SCOPED_TRACE("device of " + self);
            Device d(k.players, position);
            auto seat = [&](const std::string& id) {
                return game::OnlineSeats::seatOf(kMembers, self, id, k.players);
            };
            // Winners are listed by member id but stored by board seat, so they are translated
            // anew for each device.
            if (!k.winner.empty()) d.winners(seat(k.winner), k.winner2.empty() ? "none" : seat(k.winner2));
            for (const auto& id : k.before) d.leave(id);
            d.room.sent.clear();
            // The turn is placed on the leaver only after the earlier leaves, and the messages are
            // cleared first, so the single entry below comes from this leave.
            d.turn(seat(k.leaver));
            d.leave(k.leaver);
            ASSERT_EQ(d.room.sent.size(), 1u);
            const std::string sent = d.room.sent[0];
            ASSERT_EQ(sent.rfind("turn_change:", 0), 0u) << sent;
            // The prefix "turn_change:" is 12 characters long, so the rest is the seat word. It is
            // resolved to a member first, because in a room of three that word need not be the
            // board seat kept in turnFor.
            EXPECT_EQ(namedMember(d, sent.substr(12)), k.next) << sent;
            EXPECT_EQ(d.key("turnFor"), seat(k.next));
        }
    }
}

// The local player's roll moves nothing after the first winner's neighbours have left:
// the turn passes over the winner and every gone seat, never resting on a seat nobody plays.
TEST(OnlineLeaves, ATurnPassedOnAfterLeavesSkipsTheWinnerAndEveryGoneSeat) {
    struct Case {
        const char* what;
        int players, position;
        std::string winner;
        std::vector<int> leavers;  // seats
        std::string next;
    };
    // When all other seats are gone or have won, the search comes back round to the local player,
    // as in the second row.
    const Case cases[] = {
        {"four, 2 won, 3 gone", 4, 0, "user2", {3}, "user4"},
        {"four, 2 won, 3 and 4 gone", 4, 0, "user2", {3, 4}, "user1"},
        {"three at 0, 2 won, 3 gone", 3, 0, "user2", {3}, "user1"},
        {"three at 1, 2 won, 4 gone", 3, 1, "user2", {4}, "user1"},
        {"three at 2, 3 won, 4 gone", 3, 2, "user3", {4}, "user1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Device d(k.players, k.position);
        d.winners(k.winner);
        for (int seat : k.leavers) d.leaveSeat(seat);
        d.game.store().setString("isFirstTurnUser1", "no");
        d.controller().updateTurn();  // the local turn shows
        d.game.runFrames(1);
        // Drawn values start at 0, so a 2 gives the face 3, as the diceScore check confirms. The
        // long run of equal values keeps the result the same however many draws the roll makes. A
        // three cannot bring a token out of the base, so the turn has to pass.
        d.game.random().script(std::vector<int>(24, 2));  // a three, all tokens in the base
        d.room.sent.clear();
        ASSERT_TRUE(d.game.click("DiceUser1"));
        d.game.runFor(1.0);
        EXPECT_EQ(d.game.store().getInt("diceScore"), 3);
        EXPECT_EQ(d.key("turnFor"), k.next);
        // Order matters here: the roll is announced before the handover.
        EXPECT_EQ(d.room.sent, (Sent{"dice_roll", "turn_change:" + k.next}));
    }
}

TEST(OnlineLeaves, TheOwnLeaveAndLeaversOffTurn) {
    // The own leave reported while the local player is on turn passes the turn on.
    for (int position : {0, 2}) {
        SCOPED_TRACE(position);
        Device d(3, position);
        d.leave(d.controller().myId);
        EXPECT_EQ(d.realLeft(), (std::vector<bool>{true, false, false, false}));
        const std::string next = kMembers[(position + 1) % 3];
        ASSERT_EQ(d.room.sent.size(), 1u);
        EXPECT_EQ(namedMember(d, d.room.sent[0].substr(12)), next);
        EXPECT_EQ(d.key("turnFor"), game::OnlineSeats::seatOf(kMembers, d.controller().myId, next, 3));
        // Two members are still playing, so the match goes on without the local player.
        EXPECT_FALSE(d.results());
    }
    // A leaver off turn leaves the turn where it is.
    Device d(4);
    d.turn("user2");
    d.leaveSeat(3);
    EXPECT_EQ(d.key("turnFor"), "user2");
    EXPECT_TRUE(d.room.sent.empty());
    // Once every opponent is gone the match is over: no turn is passed.
    d.leaveSeat(4);
    // The last opponent is on turn when leaving, which would normally cause a handover; the end of
    // the match has to come first.
    d.turn("user2");
    d.leaveSeat(2);
    EXPECT_TRUE(d.results());
    EXPECT_EQ(d.room.sent, Sent{"leave"});
}

TEST(OnlineLeaves, UnknownIdsAreIgnored) {
    for (int players : {2, 3, 4}) {
        SCOPED_TRACE(players);
        Device d(players);
        // The fourth member is outside a room of three; "" is no member id.
        for (const std::string id : {"zz", "", "m3"}) {
            // In a room of four "m3" is a genuine member, so it cannot serve as an unknown id
            // there.
            if (id == "m3" && players == 4) continue;
            d.leave(id);
        }
        EXPECT_EQ(d.realLeft(), std::vector<bool>(4, false));
        EXPECT_EQ(d.onlineLeft(), std::vector<bool>(4, false));
        EXPECT_EQ(d.key("winningUser"), "none");
        EXPECT_FALSE(d.results());
        EXPECT_TRUE(d.room.sent.empty());
        EXPECT_EQ(d.key("turnFor"), "user1");
    }
}

// A leave before play begins gives nobody a win and flags no seat. On a seated device it leaves
// the room and shows the disconnected panel; on a device not yet seated the notice has no effect.
TEST(OnlineLeaves, BeforePlayStartsALeaveDecidesNothing) {
    struct Case {
        const char* what;
        int players;
        bool seated;
    };
    const Case cases[] = {
        {"two, not yet seated", 2, false}, {"four, not yet seated", 4, false},
        {"two, seated", 2, true},          {"three, seated", 3, true},
        {"four, seated", 4, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Device d(k.players);
        auto& c = d.controller();
        // The Device starts out in play, so both flags are put back to the state before the start.
        c.isRoomSeated = k.seated;
        c.isGamePlayStarted = false;
        c.startRoutine(c.delayBeforePlayingGameIE);  // the start is on its way
        d.turn(d.players == 2 ? "user3" : "user2");
        d.leave("m1");
        d.leave("m1");  // the notice again, or another member: the device is out of the room already
        if (k.seated) {
            // A last profile or a "start_game" still on its way starts nothing.
            c.startDelayBeforePlayingGame();
            c.startPlayingGame();
        }
        // Two seconds give a pending start time to fire if it was not stopped.
        d.game.runFor(2.0);
        if (k.seated) {
            EXPECT_FALSE(c.isGamePlayStarted);
            EXPECT_EQ(c.gameObject().get<game::StakeDebit>(), nullptr);  // no debit begun
        }
        EXPECT_EQ(d.realLeft(), std::vector<bool>(4, false));
        EXPECT_EQ(d.onlineLeft(), std::vector<bool>(4, false));
        EXPECT_EQ(d.key("winningUser"), "none");
        EXPECT_TRUE(d.badges().empty());
        EXPECT_FALSE(d.results());
        for (int seat = 2; seat <= 4; ++seat) EXPECT_FALSE(d.gone(seat));
        EXPECT_EQ(d.shown("DisconnectedModalPanel"), k.seated);
        EXPECT_EQ(d.room.sent, k.seated ? Sent{"leave"} : Sent{});
        // An unseated device lets the start routine run to its end, whereas leaving the room stops
        // it, so there it never reports done.
        EXPECT_EQ(c.delayBeforePlayingGameIE->done(), !k.seated);  // no start after leaving
        if (k.seated) { EXPECT_EQ(d.text("DisconnectedModalHeading"), "A Player Left Before The Game Started!"); }
    }
}

// Once the results are open, later notices must not alter the winner, the reason shown, the flags
// or the badges.
TEST(OnlineLeaves, AfterTheEndNothingChanges) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(players);
        Device d(players);
        d.winners(players == 2 ? "user3" : "user2", players == 2 ? "none" : "user3");
        // Opening the results sends the one "leave" expected at the end; the two notices that
        // follow must add no second one.
        d.controller().OpenWinnerModal("userLost");
        ASSERT_TRUE(d.results());
        d.leave(d.member(3));
        d.leave(d.controller().myId);
        EXPECT_TRUE(d.results());  // not toggled away
        EXPECT_EQ(d.key("winningUser"), players == 2 ? "user3" : "user2");
        EXPECT_EQ(d.key("winnerModalOpenedFrom"), "userLost");
        EXPECT_EQ(d.realLeft(), std::vector<bool>(4, false));
        EXPECT_TRUE(d.badges().empty());
        EXPECT_EQ(d.room.sent, Sent{"leave"}) << "the results' own leave only";
    }
    // The match that ended by a leave ends once: a later notice leaves the results up.
    Device d(3);
    // The local player is first in a room of three, so seats 2 and 3 hold both opponents and the
    // second leave ends the match.
    d.leaveSeat(2);
    d.leaveSeat(3);
    ASSERT_TRUE(d.results());
    d.leave(d.controller().myId);
    EXPECT_TRUE(d.results());
    EXPECT_FALSE(d.realLeft()[0]);
}

}  // namespace

namespace {

// Tokens enabled before the match ended stay clickable in the test, so the click itself has to be
// ignored after the results open.
TEST(OnlineLeaves, ATokenOfferedWhenTheLastOpponentLeftCanNoLongerBeMoved) {
    Device d(2);
    d.put(token(1, 1), {1, 2, 2});
    d.put(token(1, 2), {1, 2, 4});
    // Both tokens can use the 3, as 2 + 3 = 5 stays in the column and 4 + 3 = 7 is home, so the
    // match waits for a tap.
    d.rolled("user1", 3);
    ASSERT_EQ(d.enabled(1), (std::vector<int>{1, 2}));
    d.room.sent.clear();
    d.leaveSeat(3);
    ASSERT_TRUE(d.results());
    d.button(token(1, 1)).userClick();
    // Time passes after the click so that a move started with a delay would also be caught.
    d.game.runFor(1);
    EXPECT_TRUE(d.moves.empty());
    EXPECT_EQ(d.room.sent, Sent{"leave"});
}

}  // namespace
