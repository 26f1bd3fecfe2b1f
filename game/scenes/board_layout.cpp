#include "game/scenes/board_layout.hpp"

namespace game {

namespace {

// Arm 1's frame turned a quarter clockwise per further arm.
engine::Vec2 rotate(engine::Vec2 p, int quadrant) {
    for (int i = 1; i < quadrant; ++i) p = {p.y, -p.x};
    return p;
}

}  // namespace

engine::Vec2 BoardLayout::square(int quadrant, int line, int position) {
    return rotate({(line - 2) * kSquare, (position - 8) * kSquare}, quadrant);
}

engine::Vec2 BoardLayout::baseCircle(int quadrant, int token) {
    const float x = (token % 2 == 1 ? -5.5f : -3.5f) * kSquare;
    const float y = (token <= 2 ? -5.5f : -3.5f) * kSquare;
    return rotate({x, y}, quadrant);
}

}  // namespace game
