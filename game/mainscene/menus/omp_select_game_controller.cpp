/*
 * Brings the stake panel to its starting state on waking. The deductions are copied first, because
 * the reset that follows works out the texts with them.
 */
#include "game/mainscene/menus/omp_select_game_controller.hpp"

#include "engine/key_value_store.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"
#include "game/mainscene/menus/stake_stepper.hpp"

namespace game {

void OMPSelectGameController::awake() {
    StakeStepper::copyDeductions(store(), betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P);
    store().setInt("betAmount", kStakeLadder[0]);
    // Position of the stake in kStakeLadder; it has to change together with betAmount.
    store().setInt("betAmountNumber", 0);
    resetBetAmount();
}

void OMPSelectGameController::resetBetAmount() {
    StakeStepper{EntryAmountText, WinnerAmountText, betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P}
        .reset(store());
}

}  // namespace game
