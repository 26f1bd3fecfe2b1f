/*
 * Moves the chosen stake along the ladder and shows it with the winner's prize. Position and stake
 * live in the key-value store, so panels given the same store share them, while the deductions are
 * this struct's own fields. Both reset and step write the two stored values before computing the
 * prize.
 */
#include "game/mainscene/menus/stake_stepper.hpp"

#include <algorithm>
#include <string>

#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"
#include "game/shared/winner_prizes.hpp"

namespace game {

namespace {

void show(engine::GameObject* o, int32_t value) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = std::to_string(value);
}

}  // namespace

int32_t StakeStepper::prize(const engine::KeyValueStore& s, int32_t stake) const {
    // The player count is read at the call, so a prize already shown does not follow a later
    // change of "numOfPlayers".
    return WinnerPrizes::compute(stake, s.getInt("numOfPlayers"), deduction2P, deduction3P, deduction4P, 0, 0).first;
}

void StakeStepper::copyDeductions(const engine::KeyValueStore& s, int32_t& d2, int32_t& d3, int32_t& d4) {
    d2 = s.getInt("betAmountDeduction2P");
    d3 = s.getInt("betAmountDeduction3P");
    d4 = s.getInt("betAmountDeduction4P");
}

void StakeStepper::reset(engine::KeyValueStore& s) const {
    s.setInt("betAmount", kStakeLadder[0]);
    s.setInt("betAmountNumber", 0);
    show(winnerText, prize(s, kStakeLadder[0]));
    show(entryText, kStakeLadder[0]);
}

void StakeStepper::step(engine::KeyValueStore& s, std::string_view tag, std::string_view minusTag,
                        std::string_view plusTag) const {
    constexpr int last = static_cast<int>(kStakeLadder.size()) - 1;
    const int p = s.getInt("betAmountNumber");
    int q;
    if (tag == minusTag) {
        if (p <= 0) return;
        q = p - 1;
    } else if (tag == plusTag) {
        if (p >= last) return;
        q = p + 1;
    } else {
        return;
    }
    // A stored position off the ladder steps onto its nearest end.
    q = std::clamp(q, 0, last);
    // Minus from a stored 20 gives 19, clamped to 11, a stake of 500000; plus from -3 gives -2,
    // clamped to 0, a stake of 100.
    const int32_t stake = kStakeLadder[q];
    show(entryText, stake);
    s.setInt("betAmountNumber", q);
    s.setInt("betAmount", stake);
    show(winnerText, prize(s, s.getInt("betAmount")));
}

}  // namespace game
