#include "game/board/player_controller.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace game {

void PlayerController::MovePlayer() { log().write("PlayerController: MovePlayer"); }
void PlayerController::MovePlayerWithoutClick(engine::Button& button) {
    log().write("PlayerController: move requested for " + button.gameObject().name());
}
void PlayerController::startInitialMovement(engine::Button& button, bool) {
    log().write("PlayerController: initial movement of " + button.gameObject().name());
}
void PlayerController::startStepMovement(engine::Button& button, int steps, bool) {
    log().write("PlayerController: step movement of " + button.gameObject().name() + " by " + std::to_string(steps));
}

}  // namespace game
