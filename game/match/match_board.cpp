/*
 * Lets controllers derived from MatchBoard reach the private starts of dice and movers, since
 * those befriend only this base and friendship is not inherited.
 */
#include "game/match/match_board.hpp"

#include "game/match/match_die.hpp"
#include "game/match/match_token_mover.hpp"

namespace game {

void MatchBoard::startRoll(MatchDie& die, int seat, Origin origin) { die.roll(seat, origin); }

void MatchBoard::startMove(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin) {
    if (move.leavesBase) mover.startInitialMovement(token, origin);
    else mover.startStepMovement(token, move.steps, origin);
}

}  // namespace game
