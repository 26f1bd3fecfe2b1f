/*
 * Checks how online play turns a room's member list into seats and how a turn passes between them.
 * A member's place in the list, counted from the local member's place, gives the seat, so the same
 * player sits at different seats on different devices. The controller tests then feed a candidate
 * seat to changeTurn, which passes over seats that cannot play, stores the result under turnFor
 * and hands one message to the room client. RecordingRoom stands in for that client, and offline
 * cases expect it to stay untouched.
 */
#include <gtest/gtest.h>

#include "engine/key_value_store.hpp"
#include "game/board/player_controller.hpp"
#include "game/match/online_seats.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/seats.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;
using match_testing::RecordingRoom;

// The order matters: a member's index here is what the seats are worked out from. With three
// players "d" serves as a name outside the match.
const std::vector<std::string> kRoom = {"a", "b", "c", "d"};

// The expected seat is ((i - p + 4) % 4) + 1, with p the local index and i the member's. For p =
// 1, "a" gives (0 - 1 + 4) % 4 = 3, so user4, and "b" itself gives user1.
TEST(OnlineSeatRule, MembersSitRoundTheLocalPlayer) {
    // Rows are the local player, columns the member looked up; the diagonal is user1 because
    // everybody sees themselves there.
    const char* four[4][4] = {{"user1", "user2", "user3", "user4"},
                              {"user4", "user1", "user2", "user3"},
                              {"user3", "user4", "user1", "user2"},
                              {"user2", "user3", "user4", "user1"}};
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(game::OnlineSeats::seatOf(kRoom, kRoom[p], kRoom[i], 4), four[p][i]);
    // Three players still turn round four seats, so one seat stays empty and which one depends on
    // the device: user4 for the first member, user3 for the second, user2 for the third.
    const char* three[3][3] = {{"user1", "user2", "user3"}, {"user4", "user1", "user2"}, {"user3", "user4", "user1"}};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(game::OnlineSeats::seatOf(kRoom, kRoom[p], kRoom[i], 3), three[p][i]);
    // Only the first three members count with three players.
    EXPECT_EQ(game::OnlineSeats::seatOf(kRoom, "d", "b", 3), "user2");
    // "d" lies past the first three, so it is treated like an unknown name and falls back to
    // user1.
    EXPECT_EQ(game::OnlineSeats::seatOf(kRoom, "a", "d", 3), "user1");
    EXPECT_EQ(game::OnlineSeats::seatOf(kRoom, "zz", "c", 4), "user3");  // own name missing: p = 0
    EXPECT_EQ(game::OnlineSeats::seatOf(kRoom, "b", "zz", 4), "user1");  // unknown member
    EXPECT_EQ(game::OnlineSeats::localIndex(kRoom, "c"), 2);
    // The fourth member gives 0, not 3, which is also the first member's index, so a result of 0
    // does not prove that the name is first.
    EXPECT_EQ(game::OnlineSeats::localIndex(kRoom, "d"), 0);
}

// Ids are found only when every byte matches, wherever the first difference lies and
// whatever their length, including lengths that are not whole words.
TEST(OnlineSeatRule, AMemberIdIsFoundOnlyByItsExactBytes) {
    const std::string id = "1766790000123_player2";  // 21 bytes: two words and a part
    struct Case {
        std::string other;
        bool same;
    };
    const Case cases[] = {
        {id, true},
        {"1766790000123_player1", false},   // last byte
        {"2766790000123_player2", false},   // first byte
        {"1766790000124_player2", false},   // in the second word
        {"1766790000123_plaYer2", false},   // in the overlap of the last two words
        {"1766790000123_player2x", false},  // longer
        {"1766790000123_player", false},    // shorter
        {"", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.other);
        EXPECT_EQ(game::OnlineSeats::sameId(id, k.other), k.same);
        // Asked both ways round, because a longer and a shorter id must differ whichever comes
        // first.
        EXPECT_EQ(game::OnlineSeats::sameId(k.other, id), k.same);
        // The first entry differs from the id only in its last byte, so the search has to pass
        // over a near match before it reaches the real one.
        const std::vector<std::string> room = {"1766790000123_player9", k.other, id};
        // When the id is in the room twice, the first match wins: index 1 rather than 2.
        EXPECT_EQ(game::OnlineSeats::indexIn(room, id, 3), k.same ? 1 : 2);
    }
    // Lengths 0 to 17 cover the empty id, parts of a word, exactly one and two words of 8 bytes,
    // and one byte beyond each.
    for (std::size_t n = 0; n <= 17; ++n) {
        const std::string a(n, 'a');
        EXPECT_TRUE(game::OnlineSeats::sameId(a, std::string(n, 'a'))) << n;
        // One changed byte at each position in turn, so a comparison that skips any byte of any of
        // these lengths fails here. The empty id has no position to change.
        for (std::size_t at = 0; at < n; ++at) {
            std::string b = a;
            b[at] = 'b';
            EXPECT_FALSE(game::OnlineSeats::sameId(a, b)) << n << " " << at;
        }
    }
}

TEST(OnlineSeatRule, ControllerSeatsByTheRoomMembersWhileItHasARoomClient) {
    Match m({.gameType = "OMP", .players = 4});
    auto& c = m.controller();
    m.game.app().state<game::AppState>().allUsers = kRoom;
    c.myId = "b";
    c.m_orlaxo = nullptr;
    EXPECT_EQ(c.getOnlineTurnForUser4Players("c"), "user1");  // no room client: nobody is found
    RecordingRoom room;
    c.m_orlaxo = &room;
    EXPECT_EQ(c.getOnlineTurnForUser4Players("a"), "user4");
    EXPECT_EQ(c.getOnlineTurnForUser4Players("d"), "user3");
    EXPECT_EQ(c.getOnlineTurnForUser3Players("a"), "user4");
    EXPECT_EQ(c.getOnlineTurnForUser3Players("c"), "user2");
    // The room client is still set, but the game type is no longer an online one, so the lookup
    // falls back to user1 where it gave user4 before.
    m.game.store().setString("gameType", "vsUser");
    EXPECT_EQ(c.getOnlineTurnForUser4Players("a"), "user1");
}

// One turn change: who has won or left, the seat proposed, and the seat expected in the store.
// Entry 0 of left is user1, entry 3 is user4.
struct TurnCase {
    const char* what;
    int players;
    std::string myId;  // the local member: its index in the room decides with three players
    std::string winner;
    std::array<bool, 4> left;
    std::string candidate, stored;
    std::string sent = "";  // the seat the message names, when not the stored one
};

TEST(OnlineTurn, PassesOverLeaversAndTheWinner) {
    const bool N = false, Y = true;
    // A seat is passed over when its player has won or left, or when it is empty with three
    // players. For the second member user3 is empty, so with user2 gone the turn goes from user2
    // past user3 to user4. When all others have left, the candidate stays. For the third member,
    // candidate user2 is stored as user3, yet the message still says user2.
    const TurnCase cases[] = {
        {"winner user2", 4, "a", "user2", {N, N, N, N}, "user2", "user3"},
        {"winner user2, user3 left", 4, "a", "user2", {N, N, Y, N}, "user2", "user4"},
        {"winner user3", 4, "a", "user3", {N, N, N, N}, "user3", "user4"},
        {"winner user3, user4 left", 4, "a", "user3", {N, N, N, Y}, "user3", "user1"},
        {"winner user4", 4, "a", "user4", {N, N, N, N}, "user4", "user1"},
        {"winner user4, user1 left", 4, "a", "user4", {Y, N, N, N}, "user4", "user2"},
        {"user2 left", 4, "a", "none", {N, Y, N, N}, "user2", "user3"},
        {"user2 and user3 left", 4, "a", "none", {N, Y, Y, N}, "user2", "user4"},
        {"user2 and user4 left", 4, "a", "none", {N, Y, N, Y}, "user2", "user3"},
        {"user3 left", 4, "a", "none", {N, N, Y, N}, "user3", "user4"},
        {"user3 and user4 left", 4, "a", "none", {N, N, Y, Y}, "user3", "user1"},
        {"user4 left", 4, "a", "none", {N, N, N, Y}, "user4", "user1"},
        {"everybody else left", 4, "a", "none", {N, Y, Y, Y}, "user3", "user3"},
        {"user1 and user4 left", 4, "a", "none", {Y, N, N, Y}, "user4", "user2"},
        {"user3 still playing", 4, "a", "none", {N, N, N, N}, "user3", "user3"},
        {"the local seat stays", 4, "a", "user1", {N, N, N, N}, "user1", "user1"},
        {"leaver after a winner is passed over", 4, "a", "user2", {N, N, Y, N}, "user3", "user4"},
        {"leaver after a winner, winner next", 4, "a", "user4", {N, N, Y, N}, "user3", "user1"},
        {"three, first: winner user2", 3, "a", "user2", {N, N, N, N}, "user2", "user3"},
        {"three, first: user2 left", 3, "a", "none", {N, Y, N, N}, "user2", "user3"},
        {"three, first: both left", 3, "a", "none", {N, Y, Y, N}, "user2", "user2"},
        {"three, first: user2 left after a winner", 3, "a", "user3", {N, Y, N, N}, "user2", "user2"},
        {"three, first: winner user3", 3, "a", "user3", {N, N, N, N}, "user3", "user1"},
        {"three, first: user3 left", 3, "a", "none", {N, N, Y, N}, "user3", "user1"},
        {"three, second: winner user2", 3, "b", "user2", {N, N, N, N}, "user2", "user4"},
        {"three, second: user2 left", 3, "b", "none", {N, Y, N, N}, "user2", "user4"},
        {"three, second: winner user4", 3, "b", "user4", {N, N, N, N}, "user3", "user1"},
        {"three, second: user4 left", 3, "b", "none", {N, N, N, Y}, "user4", "user1"},
        {"three, second: still playing", 3, "b", "none", {N, N, N, N}, "user4", "user4"},
        {"three, third: first member playing, at user3 here", 3, "c", "none", {N, N, N, N}, "user2", "user3", "user2"},
        {"three, third: first member won", 3, "c", "user3", {N, N, N, N}, "user2", "user4"},
        {"three, third: first member left", 3, "c", "none", {N, N, Y, N}, "user2", "user4"},
        {"three, third: winner user4", 3, "c", "user4", {N, N, N, N}, "user4", "user1"},
        {"two players keep the candidate", 2, "a", "user3", {N, N, Y, N}, "user3", "user3"},
    };
    for (const auto& k : cases) {
        // A new match for each row, so that winners, leaver flags and sent messages do not carry
        // over.
        Match m({.gameType = "OMP", .players = k.players});
        auto& c = m.controller();
        RecordingRoom room;
        m.game.app().state<game::AppState>().allUsers = {"a", "b", "c"};
        c.m_orlaxo = &room;
        c.myId = k.myId;
        m.game.store().setString("winningUser", k.winner);
        c.isRealUser1Left = k.left[0], c.isRealUser2Left = k.left[1];
        c.isRealUser3Left = k.left[2], c.isRealUser4Left = k.left[3];
        c.commands().changeTurn(game::Seats::number(k.candidate), game::Origin::Computer);
        EXPECT_EQ(m.game.store().getString("turnFor"), k.stored) << k.what;
        // The whole list is compared, so a second message fails the row as surely as a missing
        // one.
        EXPECT_EQ(room.sent, std::vector<std::string>{"turn_change:" + (k.sent.empty() ? k.stored : k.sent)}) << k.what;
    }
}

TEST(OnlineTurn, OfflineTheCandidateIsStoredAndNothingSent) {
    Match m({.gameType = "vsComp", .players = 4});
    auto& c = m.controller();
    RecordingRoom room;
    c.m_orlaxo = &room;
    // Online, this flag would move candidate user2 on to user3; offline it must have no effect.
    c.isRealUser2Left = true;
    c.commands().changeTurn(2, game::Origin::Computer);
    EXPECT_EQ(m.game.store().getString("turnFor"), "user2");
    EXPECT_TRUE(room.sent.empty());
}

TEST(OnlineTurn, LocalRollsAndTurnsGoToTheRoomClient) {
    Match m({.gameType = "PWF", .players = 2});
    auto& c = m.controller();
    RecordingRoom room;
    c.m_orlaxo = &room;
    m.game.runFor(1.0);  // the connection is asked for a second after the start
    EXPECT_EQ(room.sent, std::vector<std::string>{"connect:0"});
    // Cleared so that the next check sees only what the roll sends.
    room.sent.clear();
    m.game.store().setInt("diceScorePrev", 4);
    m.rolled("user1", 3);  // nothing on the board: the turn passes
    // With two players the opponent sits at user3, so the turn goes from user1 straight there.
    EXPECT_EQ(room.sent, (std::vector<std::string>{"dice_roll", "turn_change:user3"}));
    auto& mover = m.game.component<game::PlayerController>("q1player2");
    c.commands().move(mover, m.button(1, 2), game::TokenMove::outOfBase(), game::Origin::LocalUser);
    EXPECT_EQ(room.sent.back(), "initial_movement:q1player2:0");
    // A peer's seat on turn: no move choice on this device.
    room.sent.clear();
    m.rolled("user3", 3);
    // The roll is still handed on, but no turn_change follows it, unlike the same value rolled by
    // user1 above.
    EXPECT_EQ(room.sent, std::vector<std::string>{"dice_roll"});
    EXPECT_EQ(m.game.store().getString("turnFor"), "user3");
}

}  // namespace
