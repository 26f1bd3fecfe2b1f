#pragma once

namespace game {

// An axis-aligned hit rectangle of the board: lower-left corner, width and height.
// A point is inside when xMin <= px < xMin + width and likewise for y.
struct HitRect {
    float xMin = 0, yMin = 0, width = 0, height = 0;

    bool contains(float px, float py) const {
        return xMin <= px && px < xMin + width && yMin <= py && py < yMin + height;
    }

    // The square of a board point (x, y): its lower-left corner lies half a diagonal below
    // and to the left of the point, so it is not centred on it.
    static HitRect ofPoint(float x, float y, float width, float height, float halfDiagonal) {
        return {x - halfDiagonal, y - halfDiagonal, width, height};
    }
};

}  // namespace game
