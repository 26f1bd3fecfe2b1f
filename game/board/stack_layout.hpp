#pragma once
#include <string>

#include "engine/math.hpp"

namespace engine {
class KeyValueStore;
}

namespace game {

struct MatchKeys;

// How tokens that share a square are drawn: scaled down and fanned out around the
// square's point, one or two rows of up to four.
class StackLayout {
public:
    struct Slot {
        std::string direction;  // "none", "left", "right", "top_left", "top_right", "bottom_left", "bottom_right", "bottom_none"
        float factor = 0;       // multiple of the shift along x
    };
    struct Sizing {
        float scale = 1;
        float shift = 0;
    };

    // Place i (1-based) of n tokens on one square.
    static Slot slot(int n, int i);
    // Scale and shift for n tokens; the constants are read from the store at every call.
    static Sizing sizing(int n, float stepLength, const engine::KeyValueStore& store);
    // The same by the match's keys.
    static Sizing sizing(int n, float stepLength, const engine::KeyValueStore& store, const MatchKeys& keys);
    // Where a token of the slot is drawn for a square at (x, y) and a shift s.
    static engine::Vec2 drawnPosition(const Slot& slot, float x, float y, float s);
};

}  // namespace game
