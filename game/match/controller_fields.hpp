// Member tables of the controller's field families (generated from the field names).
#pragma once
#include "game/match/board_fields_tables.hpp"
#include "game/match/play_scene_controller.hpp"

namespace game::fields {

using C = PlaySceneController;

constexpr engine::GameObject* C::*kAutoMoveBars[4] = {&C::autoMoveBarUser1, &C::autoMoveBarUser2, &C::autoMoveBarUser3, &C::autoMoveBarUser4};
constexpr bool C::*kRealUserLeft[4] = {&C::isRealUser1Left, &C::isRealUser2Left, &C::isRealUser3Left, &C::isRealUser4Left};

}  // namespace game::fields
