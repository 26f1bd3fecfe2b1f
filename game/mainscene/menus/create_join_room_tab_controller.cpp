/*
 * Runs the two-tab room panel and keeps "pwfGameType" in line with the visible tab. awake puts
 * stake and tab in their starting state, selectTab switches between the tabs, and joinRoom checks
 * the typed code before handing over to the navigator.
 */
#include "game/mainscene/menus/create_join_room_tab_controller.hpp"

#include <string>

#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"
#include "game/mainscene/menus/stake_stepper.hpp"

namespace game {

namespace {

void setInteractable(engine::GameObject* o, bool on) {
    if (!o) return;
    if (auto* b = o->get<engine::Button>()) b->interactable = on;
}

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void CreateJoinRoomTabController::awake() {
    StakeStepper::copyDeductions(store(), betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P);
    showTab(true);
    // Stake and ladder position are written as a pair: position 0 goes with the first rung.
    store().setInt("betAmount", kStakeLadder[0]);
    store().setInt("betAmountNumber", 0);
    store().setString("pwfGameType", "createRoom");
    panelOpener = scene().findObjectOfType<PanelOpener>();
    if (CreateRoomTab)
        if (auto* b = CreateRoomTab->get<engine::Button>()) b->click();
    // Comes after the press, so awake ends with the stake reset and the create tab selected.
    resetBetAmount();
}

// Disabling the selected tab's button leaves just the other one to press; showTab(true) disables
// CreateRoomTab and enables JoinRoomTab.
void CreateJoinRoomTabController::showTab(bool create) {
    show(CreateRoomContainer, create);
    show(JoinRoomContainer, !create);
    setInteractable(CreateRoomTab, !create);
    setInteractable(JoinRoomTab, create);
}

void CreateJoinRoomTabController::selectTab(engine::GameObject& tab) {
    if (tab.tag() == "createRoom") {
        showTab(true);
        store().setString("pwfGameType", "createRoom");
    } else if (tab.tag() == "joinRoom") {
        showTab(false);
        store().setString("pwfGameType", "joinRoom");
    }
}

void CreateJoinRoomTabController::resetBetAmount() {
    store().setString("pwfGameType", "createRoom");
    StakeStepper{EntryAmountText, WinnerAmountText, betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P}
        .reset(store());
    showTab(true);
}

void CreateJoinRoomTabController::joinRoom() {
    auto* field = roomCodeText ? roomCodeText->get<engine::InputField>() : nullptr;
    // A missing field object or InputField counts as an empty code and gets the same message. Only
    // a zero-length text is refused here, so a single space is stored and passed on.
    const std::string code = field ? field->text() : std::string();
    if (code.empty()) {
        if (panelOpener) panelOpener->OpenApiErrorPanelUsingNoInternet("Please Enter Valid Room Code");
        return;
    }
    store().setString("roomCode", code);  // as typed: the room check trims it
    // "pwfGameType" is not written on this path; it keeps the value the last tab change or reset
    // stored.
    if (panelOpener) panelOpener->PlayGamePWF();
}

}  // namespace game
