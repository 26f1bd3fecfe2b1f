#pragma once
#include <cstdint>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// The stake panel of the match with strangers: the stake and the prize the winner would get.
class OMPSelectGameController : public engine::Behaviour {
public:
    engine::GameObject* EntryAmountText = nullptr;   // set in the scene
    engine::GameObject* WinnerAmountText = nullptr;  // set in the scene
    int32_t betAmountDeduction2P = 0;
    int32_t betAmountDeduction3P = 0;
    int32_t betAmountDeduction4P = 0;

    void awake() override;  // the deduction copies, then the stake reset
    // Stake 100 at position 0, both texts refreshed.
    void resetBetAmount();
};

}  // namespace game
