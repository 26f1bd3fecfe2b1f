/*
 * Turns each roll, move and turn change into action on the board and, for a local one in an online
 * match, into a message to the peers. A local roll goes to the die, which reports back to
 * rollEnded; the move that follows goes to a mover, which reports back to moveEnded, and that
 * hands on the turn. Origin travels along the chain, so a peer's command is replayed without an
 * echo.
 */
#include "game/match/match_commands.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/match/match_die.hpp"
#include "game/match/match_keys.hpp"
#include "game/match/match_token_mover.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/seats.hpp"

namespace game {

// Callers test the result for null instead of the game type: a client that exists while the match
// is offline counts as none.
MatchRoomClient* MatchCommands::room() const {
    MatchRoomClient* room = controller_.m_orlaxo;
    return room && GameType::isOnline(controller_.store().view(controller_.keys().gameType)) ? room : nullptr;
}

void MatchCommands::roll(int seat, Origin origin, int peerValue) {
    engine::Button* button = seat >= 1 && seat <= 4 ? controller_.dice(seat) : nullptr;
    MatchDie* die = button ? button->gameObject().get<MatchDie>() : nullptr;
    if (!die) return;
    if (origin == Origin::Peer) {
        die->replay(seat, peerValue);
        return;
    }
    // The turn is taken: a time-out while the die rolls would press it a second time.
    controller_.stopAutoMoveTimer();
    die->roll(seat, origin);
}

// The roll is sent before ActivatePlayers because that step may choose a move at once, and the
// move sends its own message.
void MatchCommands::rollEnded(int, Origin origin) {
    controller_.disableAllDices();
    if (origin != Origin::Peer)
        if (MatchRoomClient* r = room()) r->SendMessageDiecRoll();
    controller_.ActivatePlayers();
}

void MatchCommands::move(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin) {
    // Sent before the walk starts, while the record still describes the square the token leaves.
    // Leaving the base is announced with 0 steps.
    if (origin != Origin::Peer)
        if (MatchRoomClient* r = room())
            if (const Player* record = mover.tokenRecord(controller_, token))
                r->SendMessagePlayerMovement(*record, move.leavesBase ? 0 : move.steps,
                                             move.leavesBase ? "initial_movement" : "step_movement");
    if (move.leavesBase) mover.startInitialMovement(token, origin);
    else mover.startStepMovement(token, move.steps, origin);
}

void MatchCommands::moveEnded(Origin origin) {
    if (origin == Origin::Peer) {
        if (MatchRoomClient* r = room()) r->peerMoveSettled();
        controller_.kestovaMoveSettled();
        return;
    }
    // The match ended on this device while the token walked (the last opponents left): no
    // turn follows.
    if (controller_.isWinnerModalOpened) return;
    // The tokens are locked before the turn is handed over, so the old seat cannot move again;
    // updateTurn comes last because it needs the new turn.
    controller_.disableAllPlayers();
    controller_.changeTurn();
    controller_.updateTurn();
}

void MatchCommands::changeTurn(int seat, Origin origin) {
    const std::string_view candidate = Seats::name(seat);
    if (candidate.empty()) return;
    auto& s = controller_.store();
    const MatchKeys& k = controller_.keys();
    std::string_view next = candidate;
    // Owns the text that `next` views once the turn rule has answered; a view of the temporary
    // result would dangle.
    std::string passedTo;
    if (origin != Origin::Peer && GameType::isOnline(s.view(k.gameType))) {
        const int players = s.getInt(k.numOfPlayers);
        if (players == 3 || players == 4) {
            const auto& c = controller_;
            const std::vector<std::string> noRoom;
            const int b = OnlineSeats::localIndex(c.m_orlaxo ? c.app().state<AppState>().allUsers : noRoom, c.myId);
            const std::array<bool, 4> left = {c.isRealUser1Left, c.isRealUser2Left, c.isRealUser3Left,
                                              c.isRealUser4Left};
            // With nobody gone and no winner yet, no seat is passed over.
            if (left[0] || left[1] || left[2] || left[3] || !s.is(k.winningUser, "none")) {
                passedTo = OnlineSeats::nextTurn(std::string(candidate), players, b, s.getString(k.winningUser), left);
                next = passedTo;
            }
            // With three players the turn rule calls the next member "user2"; at room
            // position 2 that member sits at "user3" here. The message keeps the ring's name.
            if (players == 3 && b == 2 && next == "user2") {
                // Here the peers are told "user2" while this device stores "user3". The early
                // return keeps the common path below from storing the ring's name.
                s.setString(k.turnFor[0], "user3");
                if (MatchRoomClient* r = room()) r->SendRealTimeChangeTurnUpdates(std::string(next));
                return;
            }
        }
    }
    s.setString(k.turnFor[0], next);
    if (origin == Origin::Peer) return;
    if (MatchRoomClient* r = room()) r->SendRealTimeChangeTurnUpdates(std::string(next));
}

}  // namespace game
