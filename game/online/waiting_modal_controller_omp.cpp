#include "game/online/waiting_modal_controller_omp.hpp"

namespace game {

void WaitingModalControllerOMP::enablePlayersFound() {}
void WaitingModalControllerOMP::disableBackButton() {}
void WaitingModalControllerOMP::onTimeOut() {}
void WaitingModalControllerOMP::beforeOwnSlot() {}

}  // namespace game
