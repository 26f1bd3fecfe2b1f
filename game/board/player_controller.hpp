#pragma once
#include "engine/behaviour.hpp"
#include "engine/widgets.hpp"

namespace game {

// The token mover: leaves the base, walks a token along its path, captures and stacks.
class PlayerController : public engine::Behaviour {
public:
    // A tap on the token button this mover serves.
    void MovePlayer();
    // A local move of the token behind `button` (tapped or chosen by the match controller).
    void MovePlayerWithoutClick(engine::Button& button);
    // Leaves the base onto the start square; isRealTime: a peer's replay (sends nothing, never changes the turn).
    void startInitialMovement(engine::Button& button, bool isRealTime);
    // Walks `steps` squares.
    void startStepMovement(engine::Button& button, int steps, bool isRealTime);
};

}  // namespace game
