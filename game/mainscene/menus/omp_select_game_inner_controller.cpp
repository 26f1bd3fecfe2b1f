/*
 * Moves the stored stake by one step for a tapped button. The panel script found in the scene
 * lends only its two texts, and without that panel a tap does nothing.
 */
#include "game/mainscene/menus/omp_select_game_inner_controller.hpp"

#include "engine/scene.hpp"
#include "game/mainscene/menus/omp_select_game_controller.hpp"
#include "game/mainscene/menus/stake_stepper.hpp"

namespace game {

void OMPSelectGameInnerController::awake() {
    StakeStepper::copyDeductions(store(), betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P);
}

void OMPSelectGameInnerController::changeAmount(engine::GameObject& button) {
    auto* panel = scene().findObjectOfType<OMPSelectGameController>();
    if (!panel) return;
    // The button's tag chooses the direction, so the odd spelling here has to match the tag in the
    // scene.
    StakeStepper{panel->EntryAmountText, panel->WinnerAmountText, betAmountDeduction2P, betAmountDeduction3P,
                 betAmountDeduction4P}
        .step(store(), button.tag(), "deccreaseAmountOMP", "increaseAmountOMP");
}

}  // namespace game
