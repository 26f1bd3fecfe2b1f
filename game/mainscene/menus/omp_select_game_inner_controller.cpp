#include "game/mainscene/menus/omp_select_game_inner_controller.hpp"

#include <algorithm>
#include <string>

#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/omp_select_game_controller.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"

namespace game {

void OMPSelectGameInnerController::awake() {
    OMPSelectGameController::copyDeductions(store(), betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P);
}

void OMPSelectGameInnerController::changeAmount(engine::GameObject& button) {
    auto* panel = scene().findObjectOfType<OMPSelectGameController>();
    if (!panel) return;
    const int p = store().getInt("betAmountNumber");
    int q;
    if (button.tag() == "deccreaseAmountOMP") {
        if (p <= 0) return;
        q = p - 1;
    } else if (button.tag() == "increaseAmountOMP") {
        if (p >= static_cast<int>(kStakeLadder.size()) - 1) return;
        q = p + 1;
    } else {
        return;
    }
    // A stored position off the ladder steps onto its nearest end.
    q = std::clamp(q, 0, static_cast<int>(kStakeLadder.size()) - 1);
    const int32_t stake = kStakeLadder[q];
    if (auto* t = panel->EntryAmountText ? panel->EntryAmountText->get<engine::Text>() : nullptr)
        t->text = std::to_string(stake);
    store().setInt("betAmountNumber", q);
    store().setInt("betAmount", stake);
    const int32_t prize = OMPSelectGameController::prize(store(), store().getInt("betAmount"), betAmountDeduction2P,
                                                         betAmountDeduction3P, betAmountDeduction4P);
    if (auto* t = panel->WinnerAmountText ? panel->WinnerAmountText->get<engine::Text>() : nullptr)
        t->text = std::to_string(prize);
}

}  // namespace game
