/*
 * Passes the create/join panel's button presses on to the scripts that do the work. The navigator
 * is looked up once in awake, the panel again on each press, and a press whose target was not
 * found does nothing.
 */
#include "game/mainscene/menus/create_join_inner_controller.hpp"

#include "engine/scene.hpp"
#include "game/mainscene/menus/create_join_room_tab_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/stake_stepper.hpp"

namespace game {

void CreateJoinInnerController::awake() {
    StakeStepper::copyDeductions(store(), betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P);
    panelOpener = scene().findObjectOfType<PanelOpener>();
}

void CreateJoinInnerController::changeAmount(engine::GameObject& button) {
    auto* panel = scene().findObjectOfType<CreateJoinRoomTabController>();
    if (!panel) return;
    // The stepper is built afresh for each press, so no stake is held here between presses; the
    // step works on the store.
    StakeStepper{panel->EntryAmountText, panel->WinnerAmountText, betAmountDeduction2P, betAmountDeduction3P,
                 betAmountDeduction4P}
        .step(store(), button.tag(), "deccreaseAmount", "increaseAmount");
}

void CreateJoinInnerController::createRoom() {
    if (panelOpener) panelOpener->PlayGamePWF();
}

void CreateJoinInnerController::joinRoom() {
    if (auto* panel = scene().findObjectOfType<CreateJoinRoomTabController>()) panel->joinRoom();
}

}  // namespace game
