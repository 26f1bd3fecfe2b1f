#pragma once
#include "game/match/match_commands.hpp"

namespace engine {
class Button;
}

namespace game {

class Player;
struct BoardFields;

// What the match needs of the token mover. Any mover can move any token. A move starts
// only from MatchCommands::move.
class MatchTokenMover {
public:
    virtual ~MatchTokenMover() = default;

    // A local move of the token behind `button` by the roll in "diceScore": out of its base
    // when it is in it, else a walk. Handed to MatchCommands::move.
    virtual void moveByRoll(engine::Button& button, Origin origin) = 0;
    // The record of the token behind `button`: a button that is no token stands for the
    // token this mover moved last. Null when there is none.
    virtual const Player* tokenRecord(const BoardFields& board, const engine::Button& button) = 0;

private:
    friend class MatchCommands;
    friend class MatchBoard;
    // Leaves the base onto the start square.
    virtual void startInitialMovement(engine::Button& button, Origin origin) = 0;
    // Walks `steps` squares.
    virtual void startStepMovement(engine::Button& button, int steps, Origin origin) = 0;
};

}  // namespace game
