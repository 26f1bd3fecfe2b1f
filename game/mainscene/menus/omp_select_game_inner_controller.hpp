#pragma once
#include <cstdint>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// The stake stepper's minus and plus buttons: one ladder step down or up, the stake panel's
// texts refreshed with this script's own deduction copies.
class OMPSelectGameInnerController : public engine::Behaviour {
public:
    int32_t betAmountDeduction2P = 0;
    int32_t betAmountDeduction3P = 0;
    int32_t betAmountDeduction4P = 0;

    void awake() override;  // the deduction copies
    void changeAmount(engine::GameObject& button);
};

}  // namespace game
