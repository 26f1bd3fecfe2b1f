/*
 * Checks the rolls, moves and turn changes that other devices send and passes on only those that
 * fit this device's board and turn. A sender's id is first turned into a Place by placeOf(), which
 * the command methods then take; each returns an empty string when the command was carried out, or
 * the reason for refusing it. An accepted roll is remembered in pending_ and spent by the move
 * that follows. leaverPassesDue_ counts, per seat, the turn changes still to come for a leaver
 * this device has already passed over.
 */
#include "game/match/peer_command_check.hpp"

#include <cstddef>
#include <vector>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/match/match_token_mover.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"

namespace game {

PeerCommandCheck::PeerCommandCheck(PlaySceneController& controller, const std::string& own)
    : controller_(controller), members_(controller.app().state<AppState>().allUsers), own_(own) {}

int PeerCommandCheck::players() const { return controller_.store().getInt(controller_.keys().numOfPlayers); }

// Seat 0 means that the id has no seat here. The own id gets seat 1 without a look at the list.
// With a player count outside 2 to 4 the whole list is searched, yet the seat stays 0.
PeerCommandCheck::Place PeerCommandCheck::placeOf(std::string_view id) const {
    const int n = players();
    if (OnlineSeats::sameId(id, own_)) return {n, true, true, 1};
    const bool counted = n >= 2 && n <= 4;
    const int index = OnlineSeats::indexIn(members_, id, counted ? n : static_cast<int>(members_.size()));
    return {n, false, index >= 0, counted && index >= 0 ? seatAt(index, n) : 0};
}

int PeerCommandCheck::seatAt(int index, int n) const {
    if (n == 2) return 3;
    if (!controller_.seatsByRoom()) return 1;
    // With three players, the local member at index 2 and the sender at index 0, (0 - 2) mod 4 + 1
    // gives seat 3.
    return OnlineSeats::seatAt(index, OnlineSeats::indexIn(members_, controller_.myId, n));
}

// An empty result means the sender may act. The player count is tested first, since a wrong count
// also yields seat 0 and would be reported as a missing member.
std::string PeerCommandCheck::notOnTurn(const Place& sender) const {
    if (sender.players < 2 || sender.players > 4) return "no player count of 2, 3 or 4";
    if (sender.own) return "the own id";
    if (sender.seat == 0) return "not a member of the room";
    if (sender.seat != Seats::number(controller_.store().view(controller_.keys().turnFor[0]))) return "out of turn";
    return {};
}

std::string PeerCommandCheck::roll(const Place& sender, int score) {
    if (std::string why = notOnTurn(sender); !why.empty()) return why;
    const int seat = sender.seat;
    if (score < 1 || score > 6) return "a score outside 1 to 6";
    pending_ = Roll{seat, score};
    // A seat that rolls has gone on playing, so a turn change it sends from now on is a new one
    // and must not be swallowed as a leaver's pass.
    leaverPassesDue_[static_cast<std::size_t>(seat)] = 0;
    controller_.commands().roll(seat, Origin::Peer, score);
    return {};
}

std::string PeerCommandCheck::move(const Place& sender, int token, TokenMove move) {
    if (std::string why = notOnTurn(sender); !why.empty()) return why;
    const int seat = sender.seat;
    if (!pending_ || pending_->seat != seat) return "no roll to move by";
    if (token < 1 || token > 4) return "no such token";
    // Tokens are numbered from 1 across all seats: seat 3, token 2 is entry 4 * 2 + 2 = 10.
    const Player* record = controller_.allPlayers[4 * (seat - 1) + token].get();
    engine::Button* button = controller_.tokenButton(seat, token);
    // The token's own mover, so that a replay never stops another token's walk.
    auto* mover = button ? button->gameObject().get<MatchTokenMover>() : nullptr;
    if (!mover) mover = controller_.scene().findObjectOfType<MatchTokenMover>();
    if (!record || !button || !mover) return "no such token";
    // After a roll of 6 both leaving the base and walking 6 steps fit; after a 4 only a walk of 4
    // does.
    if (move.leavesBase ? pending_->score != 6 : move.steps != pending_->score)
        return move.leavesBase ? "leaves its base without a six" : "steps other than the roll";
    if (std::string why = unfitFor(record, move); !why.empty()) return why;
    // Spent only once every check has passed: a refused move leaves the roll open for a fitting
    // one, and an accepted move cannot be repeated on the same roll.
    pending_.reset();
    controller_.commands().move(*mover, *button, move, Origin::Peer);
    return {};
}

std::string PeerCommandCheck::changeTurn(const Place& sender, std::string_view named) {
    if (!sender.own && sender.seat >= 1 && sender.seat <= 4)
        if (auto& due = leaverPassesDue_[static_cast<std::size_t>(sender.seat)]; due > 0) {
            // The message is used up without touching the turn; carrying it out would move the
            // turn a second time.
            --due;
            return "a pass over a leaver, made here already";
        }
    if (!sender.own)
        if (std::string why = notOnTurn(sender); !why.empty()) return why;
    // Needed for the own id, which skips notOnTurn() and its check of the count.
    const int n = sender.players;
    if (n < 2 || n > 4) return "no player count of 2, 3 or 4";
    const Place to = placeOf(named);
    if (to.seat == 0) return "names no member of the room";
    // A member who left sits nowhere: its seat's tokens are gone and nobody would play there.
    if (!to.own && controller_.realUserLeft(to.seat)) return "names a member who has left";
    // An unused roll ends with its turn; otherwise a seat that gets the turn back could move by
    // the old score.
    pending_.reset();
    controller_.commands().changeTurn(to.seat, Origin::Peer);
    return {};
}

void PeerCommandCheck::leaverPassedOn() {
    // A count rather than a flag, so that two leavers in a row absorb two messages from each seat.
    for (int seat = 2; seat <= 4; ++seat) ++leaverPassesDue_[static_cast<std::size_t>(seat)];
}

int PeerCommandCheck::squaresLeft(const Player& token) {
    const int own = Seats::seatOfToken(token.name);
    const int q = token.quadrant, line = token.quadrantLineNumber, pos = token.quadrantLinePosition;
    if (own == 0 || token.isCompeleted || q < 1 || q > 4) return 0;
    // The path: from the start square (own arm, line 1 position 2) 56 steps to home; each
    // arm passed is 13 squares, entered at line 3 position 6; the own arm's line 2 leads home.
    const int arm = (q - own + 4) % 4;
    if (arm == 0) {
        if (line == 1) return 58 - pos;
        if (line == 3) return pos + 6;
        if (line == 2) return 7 - pos;
        return 0;
    }
    const int into = line == 3 ? 6 - pos : line == 2 ? 6 : line == 1 ? 6 + pos : 0;
    return 51 - 13 * (arm - 1) - into;
}

std::string PeerCommandCheck::unfitFor(const Player* token, const TokenMove& move) {
    if (move.leavesBase)
        return !token || token->quadrant != 0 || token->isCompeleted ? "a token that is not in its base" : "";
    if (!token || token->quadrant < 1 || token->quadrant > 4 || token->isCompeleted) return "a token that is not on the board";
    // Home must be reached by an exact roll or less: with 3 squares left, 3 steps fit and 4 do
    // not.
    if (squaresLeft(*token) < move.steps) return "more steps than the token has squares left";
    return {};
}

}  // namespace game
