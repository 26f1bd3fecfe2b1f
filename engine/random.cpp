#include "engine/random.hpp"

#include <algorithm>

namespace engine {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    if (!scriptedInts_.empty()) {
        int v = scriptedInts_.front();
        scriptedInts_.pop_front();
        return std::clamp(v, min, maxExclusive - 1);
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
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
