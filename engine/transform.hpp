#pragma once
#include <cmath>

#include "engine/math.hpp"

namespace engine {

// Turns each angle by its delta, in degrees, kept within [0, 360).
inline void rotateEuler(Vec3& angles, float x, float y, float z) {
    const auto turn = [](float a, float d) {
        float r = std::fmod(a + d, 360.0f);
        return r < 0 ? r + 360.0f : r;
    };
    angles = {turn(angles.x, x), turn(angles.y, y), turn(angles.z, z)};
}

// World placement of an object.
struct Transform {
    Vec3 position;
    Vec3 localScale{1, 1, 1};
    Vec3 eulerAngles;  // degrees
    void rotate(float x, float y, float z) { rotateEuler(eulerAngles, x, y, z); }
};

// Layout rectangle of a UI object.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec3 localEulerAngles;  // degrees
    Vec2 size() const { return sizeDelta; }
    void rotate(float x, float y, float z) { rotateEuler(localEulerAngles, x, y, z); }
};

}  // namespace engine
