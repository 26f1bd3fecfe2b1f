#pragma once
#include <cstdint>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

class PanelOpener;

// The create/join-room panel's buttons: the stake stepper's minus and plus, create and join.
class CreateJoinInnerController : public engine::Behaviour {
public:
    int32_t betAmountDeduction2P = 0;
    int32_t betAmountDeduction3P = 0;
    int32_t betAmountDeduction4P = 0;
    PanelOpener* panelOpener = nullptr;  // found when first active

    void awake() override;  // the deduction copies and the navigator
    // One ladder step by the button's tag, "deccreaseAmount" or "increaseAmount", shown on
    // the panel's texts with this script's own deduction copies.
    void changeAmount(engine::GameObject& button);
    void createRoom();  // the navigator's friends' start
    void joinRoom();    // the panel's join
};

}  // namespace game
