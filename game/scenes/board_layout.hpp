#pragma once
#include "engine/math.hpp"

namespace game {

// Geometry of the standard 15 x 15 board, centred on the origin, one world unit per
// square. Arm 1 lies at the bottom with its lines running up, arm 2 on the left, arm 3
// at the top, arm 4 on the right. On each arm line 1 runs forward (towards the centre),
// line 2 is the middle line (home column) and line 3 runs back; the start square is
// line 1 position 2 and the safe square line 3 position 3. The origin is the centre of
// the home area, inside no square.
class BoardLayout {
public:
    static constexpr float kSquare = 1.0f;

    // Centre of square (line 1..3, position 1..6) of arm `quadrant` 1..4.
    static engine::Vec2 square(int quadrant, int line, int position);
    // Centre of the base circle of token 1..4 of `quadrant`.
    static engine::Vec2 baseCircle(int quadrant, int token);
};

}  // namespace game
