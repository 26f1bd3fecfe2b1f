/*
 * Builds a token record from a full set of values, copying each argument into the field of the
 * same name without checking or deriving anything.
 */
#include "game/shared/player.hpp"

namespace game {

// The parameters do not follow the order of the fields: the start position comes after the flags
// here, but right after the current position in the class. The initializers follow the class, as
// members are initialized in declaration order whatever the list says. hasActiveTurn has no
// parameter, so it starts false from its default and needs setHasActiveTurn to change.
Player::Player(const std::string& name_,
               float currentPositionX_,
               float currentPositionY_,
               int quadrant_,
               int quadrantLineNumber_,
               int quadrantLinePosition_,
               bool isRunning_,
               bool isCompeleted_,
               bool isAtSafePoint_,
               bool isAtStartPoint_,
               float initialPositionX_,
               float initialPositionY_,
               bool isScaledDown_,
               bool isRealigned_,
               float realignedPositionX_,
               float realignedPositionY_,
               float shiftDistance_,
               const std::string& shiftDirection_,
               int team_)
    : name(name_),
      currentPositionX(currentPositionX_),
      currentPositionY(currentPositionY_),
      initialPositionX(initialPositionX_),
      initialPositionY(initialPositionY_),
      quadrant(quadrant_),
      quadrantLineNumber(quadrantLineNumber_),
      quadrantLinePosition(quadrantLinePosition_),
      isRunning(isRunning_),
      isCompeleted(isCompeleted_),
      isAtSafePoint(isAtSafePoint_),
      isAtStartPoint(isAtStartPoint_),
      isScaledDown(isScaledDown_),
      isRealigned(isRealigned_),
      shiftDirection(shiftDirection_),
      shiftDistance(shiftDistance_),
      realignedPositionX(realignedPositionX_),
      realignedPositionY(realignedPositionY_),
      team(team_) {}

}  // namespace game
