#pragma once
#include "engine/behaviour.hpp"
#include "game/match/board_fields.hpp"
#include "game/match/match_commands.hpp"

namespace engine {
class Button;
}

namespace game {

class MatchDie;
class MatchTokenMover;

// What the die and the token mover need of the scene's match controller, whichever it is:
// its board (records, token buttons, markers), the way a roll and a move enter it, and
// where a roll, a local move and the match end. The controller's script base, so that the
// scene finds it among its scripts.
class MatchBoard : public engine::Behaviour {
public:

    virtual BoardFields& board() = 0;
    // A click on seat 1..4's die.
    virtual void enterRoll(int seat, Origin origin) = 0;
    // A local roll has begun: no die may be clicked until it ends.
    virtual void rollStarted() = 0;
    // A local roll has stored its result in "diceScore".
    virtual void rollEnded(int seat, Origin origin) = 0;
    // A move of the token behind `token`, walked by `mover`.
    virtual void enterMove(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin) = 0;
    // A move has settled without ending the match.
    virtual void moveEnded(Origin origin) = 0;
    // The seats whose players left the match (they count towards its end).
    virtual int playersLeft() const = 0;
    // The move just made ended the match.
    virtual void matchEnded() = 0;

protected:
    // For a controller's own command path: start a local roll on a die, a move on a mover.
    static void startRoll(MatchDie& die, int seat, Origin origin);
    static void startMove(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin);
};

}  // namespace game
