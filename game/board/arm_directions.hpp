#pragma once
#include "engine/math.hpp"

namespace game {

// The step vectors of each arm of the board for a signed step length d. Lines 1 and 2 of
// an arm run forward, line 3 runs back; the turn is forward turned a quarter to the left.
class ArmDirections {
public:
    static engine::Vec3 forward(int quadrant, float d);
    static engine::Vec3 turn(int quadrant, float d);
    static engine::Vec3 diagonal(int quadrant, float d) { return forward(quadrant, d) + turn(quadrant, d); }
    static int nextQuadrant(int quadrant) { return quadrant == 4 ? 1 : quadrant + 1; }
};

}  // namespace game
