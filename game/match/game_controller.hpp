#pragma once
#include "engine/behaviour.hpp"

namespace game {

// Resets the match keys of the store each time the play scene starts.
class GameController : public engine::Behaviour {
public:
    void start() override;
};

}  // namespace game
