#include "game/mainscene/menus/omp_select_game_controller.hpp"

#include <string>

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/shared/winner_prizes.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"

namespace game {

namespace {
void setText(engine::GameObject* o, int32_t value) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = std::to_string(value);
}
}  // namespace

int32_t OMPSelectGameController::prize(const engine::KeyValueStore& s, int32_t stake, int32_t d2, int32_t d3, int32_t d4) {
    return WinnerPrizes::compute(stake, s.getInt("numOfPlayers"), d2, d3, d4, 0, 0).first;
}

void OMPSelectGameController::copyDeductions(const engine::KeyValueStore& s, int32_t& d2, int32_t& d3, int32_t& d4) {
    d2 = s.getInt("betAmountDeduction2P");
    d3 = s.getInt("betAmountDeduction3P");
    d4 = s.getInt("betAmountDeduction4P");
}

void OMPSelectGameController::awake() {
    copyDeductions(store(), betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P);
    store().setInt("betAmount", kStakeLadder[0]);
    store().setInt("betAmountNumber", 0);
    resetBetAmount();
}

void OMPSelectGameController::resetBetAmount() {
    store().setInt("betAmount", kStakeLadder[0]);
    store().setInt("betAmountNumber", 0);
    setText(WinnerAmountText,
            prize(store(), kStakeLadder[0], betAmountDeduction2P, betAmountDeduction3P, betAmountDeduction4P));
    setText(EntryAmountText, kStakeLadder[0]);
}

}  // namespace game
