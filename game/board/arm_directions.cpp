/*
 * Quadrants 1 to 4 step along +y, +x, -y and -x for positive d; for quadrant 2 and d = 2, forward
 * is (2, 0) and turn is (0, 2).
 */
#include "game/board/arm_directions.hpp"

namespace game {

engine::Vec3 ArmDirections::forward(int quadrant, float d) {
    switch (quadrant) {
        case 1: return {0, d, 0};
        case 2: return {d, 0, 0};
        case 3: return {0, -d, 0};
        case 4: return {-d, 0, 0};
        default: return {};
    }
}

engine::Vec3 ArmDirections::turn(int quadrant, float d) {
    switch (quadrant) {
        case 1: return {-d, 0, 0};
        case 2: return {0, d, 0};
        case 3: return {d, 0, 0};
        case 4: return {0, -d, 0};
        default: return {};
    }
}

}  // namespace game
