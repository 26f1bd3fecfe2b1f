#pragma once
#include "engine/math.hpp"

namespace engine {

// World placement of an object.
struct Transform {
    Vec3 position;
    Vec3 localScale{1, 1, 1};
};

// Layout rectangle of a UI object.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 size() const { return sizeDelta; }
};

}  // namespace engine
