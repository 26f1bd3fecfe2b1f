/*
 * Draws numbers from the scripted queues first and, for floats, from the seeded generator once
 * their queue is empty.
 */
#include "engine/random.hpp"

#include <algorithm>

namespace engine {

int Random::nextScripted(int min, int maxExclusive) {
    const int v = scriptedInts_.front();
    scriptedInts_.pop_front();
    // range() has ruled out an empty span, so the bounds are ordered: a scripted 9 in range(0, 5)
    // gives 4.
    return std::clamp(v, min, maxExclusive - 1);
}

float Random::range(float min, float max) {
    if (!scriptedFloats_.empty()) {
        float v = scriptedFloats_.front();
        scriptedFloats_.pop_front();
        return std::clamp(v, std::min(min, max), std::max(min, max));
    }
    double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(min + (max - min) * unit);
}

}  // namespace engine
