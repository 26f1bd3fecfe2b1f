/*
 * Plain float value types for positions and colours, with exact, member-by-member equality and no
 * tolerance for rounding.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }

    // Moves current towards target by at most maxDelta; lands exactly on target when close enough.
    static Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 d = target - current;
        float dist = d.length();
        // A zero distance needs its own test because a negative maxDelta fails the first one, and
        // the division below would then be by zero.
        if (dist <= maxDelta || dist == 0.0f) return target;
        // Scales the whole offset so the step has length maxDelta: from (0,0,0) to (10,0,0) with
        // maxDelta 4 the factor is 0.4, giving (4,0,0).
        return current + d * (maxDelta / dist);
    }
};

struct Color {
    // A default colour is opaque white, unlike clear(), which is black with zero alpha.
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
