/*
 * Settles what a departure means for an online match. onUserLeft filters the notice by the state
 * of the match, then either calls the match off before play has started or applies the rule for
 * the number of players. With two players the match ends at once; with three or four the leaver is
 * flagged, the remaining opponents and earlier winners decide whether the match ends, and a turn
 * held by the leaver is passed on. The controller holds the shared flags, records and widgets, and
 * the store holds turn and winners.
 */
#include "game/match/online_leaves.hpp"

#include <algorithm>
#include <memory>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/match_commands.hpp"
#include "game/match/match_keys.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"

namespace game {

using namespace fields;

namespace {

// Indexed by position in the room list, whereas kRealUserLeft and the image tables below are
// indexed by seat on this device's board. The two differ from device to device, so an index of one
// must not be used for the other.
constexpr bool C::*kOnlineUserLeft[4] = {&C::isOnlineUser1Left, &C::isOnlineUser2Left, &C::isOnlineUser3Left,
                                         &C::isOnlineUser4Left};
constexpr engine::GameObject* C::*kLeftImages[4] = {&C::User1LeftImage, &C::User2LeftImage, &C::User3LeftImage,
                                                    &C::User4LeftImage};
constexpr engine::GameObject* C::*kWinnerImages[4] = {&C::User1WinnerImage, &C::User2WinnerImage,
                                                      &C::User3WinnerImage, &C::User4WinnerImage};
constexpr engine::GameObject* C::*kWinnerTexts[4] = {&C::User1WinnerText, &C::User2WinnerText, &C::User3WinnerText,
                                                     &C::User4WinnerText};

// Tolerates widgets that the scene has not assigned.
void setActive(engine::GameObject* o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

void OnlineLeaves::write(const std::string& line) const { c_.log().write("OnlineLeaves: " + line); }

// The order of the checks matters: a finished match or an incomplete room must be ruled out before
// a departure can call the match off or name a winner.
void OnlineLeaves::onUserLeft(const std::string& userLeftId) {
    auto& s = c_.store();
    const MatchKeys& k = c_.keys();
    const int n = s.getInt(k.numOfPlayers);
    write("onUserLeft " + userLeftId + " numOfPlayers=" + std::to_string(n));
    if (!GameType::isOnline(s.view(k.gameType))) {
        write("not an online match, nothing to do");
        return;
    }
    if (c_.isWinnerModalOpened) {
        write("the match has ended on this device, nothing to do");
        return;
    }
    if (!c_.isRoomSeated) {
        write("the room is not complete yet: the place is free again");
        return;
    }
    // The index is negative for an id outside the room list. Such a notice is dropped unless it
    // names this device's own player, so the steps below must cope with a negative index.
    const int index = OnlineSeats::indexIn(c_.app().state<AppState>().allUsers, userLeftId, n);
    if (userLeftId.empty() || (userLeftId != c_.myId && index < 0)) {
        write("'" + userLeftId + "' is no member of this match, ignored");
        return;
    }
    if (!c_.isGamePlayStarted) {
        leaveBeforeStart();
        return;
    }
    if (n == 2) twoPlayers(userLeftId);
    else if (n == 3 || n == 4) threeOrFourPlayers(userLeftId, index, n);
    else write("no rule for " + std::to_string(n) + " players");
}

void OnlineLeaves::leaveBeforeStart() {
    write("a player left before the game started: leaving the room");
    // The start that may be pending would debit the stake of a match that never begins.
    if (c_.delayBeforePlayingGameIE) c_.stopRoutine(c_.delayBeforePlayingGameIE);
    c_.leaveRoom();
    // This device is out of the room now: later notices find no seated room, and a start
    // still on its way begins nothing.
    c_.isRoomSeated = false;
    c_.isMatchCalledOff = true;
    if (auto* overlays = c_.scene().findObjectOfType<PanelOpener2>()) overlays->OpenDisconnectedPanel(kLeftBeforeStart);
}

// The local player sits at seat 1 and the opponent at seat 3, the two seats of a two-player ring.
// The winner keys are written before the modal opens, so that it finds the result in place.
void OnlineLeaves::twoPlayers(const std::string& userLeftId) {
    auto& s = c_.store();
    const MatchKeys& k = c_.keys();
    if (userLeftId == c_.myId) {
        write("own leave reported: the opponent wins");
        s.setString(k.winningUser, "user3");
        s.setString(k.winningUserPlayer, "Player2");
        rankBadge(3, "1");
    } else {
        write("the opponent left: the local player wins");
        s.setString(k.winningUser, "user1");
        s.setString(k.winningUserPlayer, "Player1");
        rankBadge(1, "1");
    }
    c_.OpenWinnerModal("userLeft");
}

std::string OnlineLeaves::seatOf(const std::string& member, int n) const {
    return n == 4 ? c_.getOnlineTurnForUser4Players(member) : c_.getOnlineTurnForUser3Players(member);
}

// Which seats the opponents fill with three players depends on this device's place in the room:
// the member at index 1 sees them at seats 2 and 4, the one at index 2 at seats 3 and 4.
std::vector<int> OnlineLeaves::opponentSeats(int n) const {
    if (n == 4) return {2, 3, 4};
    switch (OnlineSeats::localIndex(c_.app().state<AppState>().allUsers, c_.myId)) {
        case 1: return {2, 4};
        case 2: return {3, 4};
        default: return {2, 3};
    }
}

// Here k is the leaver's index in the room list, possibly negative, and n the number of players.
// The leaver is flagged twice, by room index and by board seat, before the opponents are counted,
// so that the count includes this departure.
void OnlineLeaves::threeOrFourPlayers(const std::string& userLeftId, int k, int n) {
    auto& s = c_.store();
    const MatchKeys& keys = c_.keys();
    if (k >= 0) {
        c_.*kOnlineUserLeft[k] = true;
        write("isOnlineUser" + std::to_string(k + 1) + "Left");
    }
    const std::string leaverSeat = seatOf(userLeftId, n);
    const int S = Seats::number(leaverSeat);
    c_.*kRealUserLeft[S - 1] = true;
    write("isRealUser" + std::to_string(S) + "Left (" + userLeftId + ")");

    const std::vector<int> opponents = opponentSeats(n);
    std::vector<int> gone;
    for (int seat : opponents)
        if (c_.realUserLeft(seat)) gone.push_back(seat);
    // Read before the branches below write a winner: they must judge by the result as it stood
    // when the player left.
    const std::string w = s.getString(keys.winningUser), w2 = s.getString(keys.winningUser2);
    const bool noWinner = w == "none" && w2 == "none";
    const int wSeat = Seats::number(w);
    const bool wIsOpponent = std::find(opponents.begin(), opponents.end(), wSeat) != opponents.end();

    // With four players, the third opponent to go brings this branch; after the first or second
    // the match continues for those who remain.
    if (gone.size() == opponents.size()) {
        if (noWinner) {
            write("every opponent left: the local player wins");
            for (int seat : gone) markGone(seat);
            s.setString(keys.winningUser, "user1");
            s.setString(keys.winningUserPlayer, "Player1");
            rankBadge(1, "1");
            c_.OpenWinnerModal("userLeft");
        } else if (wIsOpponent) {
            write("every opponent left after " + w + " won: the local player is second");
            s.setString(keys.winningUser2, "user1");
            s.setString(keys.winningUserPlayer2, "Player1");
            rankBadge(1, "2");
            c_.OpenWinnerModal("userLeft");
            rankBadge(wSeat, "1");
        } else if (w == "user1") {
            // The local player won first and the match went on for second place: nobody is
            // left to play for it, so the match ends with no second winner.
            write("every opponent left after the local player won: the match ends");
            c_.OpenWinnerModal("userLeft");
        } else {
            write("every opponent left, winners " + w + " and " + w2 + ": nothing to do");
        }
    } else if (!gone.empty()) {
        // Runs over every opponent gone so far, not just the latest. Once somebody has won, a
        // departed winner keeps a rank badge in place of the sign for having left.
        for (int seat : gone) {
            if (noWinner) markGone(seat);
            else if (w == Seats::name(seat)) rankBadge(seat, "1");
            else if (w2 == Seats::name(seat)) rankBadge(seat, "2");
        }
    }

    // The branches above may have ended the match, and then no turn may follow.
    if (c_.isWinnerModalOpened) return;
    if (s.is(keys.turnFor[0], leaverSeat)) passTurn(k, n);
    else write("the turn stays with " + s.getString(keys.turnFor[0]));
}

// Looks for the next member in room order after index k who has neither left nor won, and gives
// that member the turn.
void OnlineLeaves::passTurn(int k, int n) {
    auto& s = c_.store();
    const MatchKeys& keys = c_.keys();
    const auto& members = c_.app().state<AppState>().allUsers;
    const std::string w = s.getString(keys.winningUser), w2 = s.getString(keys.winningUser2);
    // Every device walks the same room order over the same flags and winners, so all of
    // them pick the same member, this device's own player included.
    for (int j = 1; j <= n; ++j) {
        // With k = 2 and n = 4 the walk visits 3, 0, 1 and finally 2, the leaver, whose flag rules
        // it out. The second modulo keeps the index in range for a negative k: k = -1 starts at
        // member 0.
        const int i = ((k + j) % n + n) % n;
        // The list may hold fewer names than the match has players.
        if (i >= static_cast<int>(members.size())) continue;
        const std::string seat = seatOf(members[i], n);
        const int number = Seats::number(seat);
        if (number == 0 || c_.realUserLeft(number) || seat == w || seat == w2) continue;
        // With three players at room position 2 the turn messages call the first member
        // "user2" (the next member in the ring); on this board that member sits at "user3".
        const bool ringName = n == 3 && seat == "user3" && OnlineSeats::localIndex(members, c_.myId) == 2;
        write("the leaver was on turn: " + members[i] + " (" + seat + ") plays next");
        // Origin::Computer makes this a local change, so it is also sent to the peers. In the ring
        // name case seat 2 is what the message must say, and the store is then set to "user3", the
        // seat that member has on this board.
        c_.commands().changeTurn(ringName ? 2 : number, Origin::Computer);
        if (ringName) s.setString(keys.turnFor[0], seat);
        c_.updateTurn();
        passedTurn_ = true;
        return;
    }
    write("the leaver was on turn and nobody is left to take it");
}

// Clears a seat of 1..4 from the board: its die, tokens and circles are hidden and its records
// replaced by blank ones, so rules that read the records no longer find tokens on its old squares.
void OnlineLeaves::markGone(int seat) {
    write("seat " + std::to_string(seat) + " is gone");
    setActive(c_.*kLeftImages[seat - 1], true);
    setActive(c_.diceContainer(seat), false);
    for (int m = 1; m <= 4; ++m) {
        auto fresh = std::make_shared<Player>(Seats::tokenName(seat, m), 0.f, 0.f, 0, 0, 0, false, false, false, false,
                                              0.f, 0.f, false, false, 0.f, 0.f, 0.f, "none", 0);
        // Both places must share one object, or a later change through one would be missed through
        // the other. Seat 3's token 2 is entry 4 * 2 + 2 = 10, while the member table counts from
        // 0.
        c_.allPlayers[4 * (seat - 1) + m] = fresh;
        c_.*kTokenRecords[seat - 1][m - 1] = fresh;
    }
    for (int m = 1; m <= 4; ++m)
        if (engine::Button* b = c_.tokenButton(seat, m)) b->gameObject().setActive(false);
    for (int m = 1; m <= 4; ++m) setActive(c_.*kCircles[seat - 1][m - 1], false);
}

// Replaces the sign for having left, so after markGone on the same seat the badge is what remains
// visible. A missing text widget skips only the number.
void OnlineLeaves::rankBadge(int seat, const std::string& rank) {
    write("rank " + rank + " at seat " + std::to_string(seat));
    setActive(c_.*kLeftImages[seat - 1], false);
    setActive(c_.*kWinnerImages[seat - 1], true);
    if (engine::GameObject* text = c_.*kWinnerTexts[seat - 1])
        if (auto* t = text->get<engine::Text>()) t->text = rank;
}

}  // namespace game
