#include "game/online/waiting_modal_controller_pwf.hpp"

namespace game {

void WaitingModalControllerPWF::enablePlayersFound() {}
void WaitingModalControllerPWF::playGame() {}
void WaitingModalControllerPWF::ShareText() {}
void WaitingModalControllerPWF::beforeOwnSlot() {}

}  // namespace game
