#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace engine {

// Seedable random numbers. Tests script the values drawn: scripted values are returned
// first, in order, by the calls of the matching kind; then the seeded source takes over.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }

    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        if (!scriptedInts_.empty()) return nextScripted(min, maxExclusive);
        const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
    }
    float range(float min, float max);  // inclusive of both ends

    void script(std::vector<int> values) { scriptedInts_.insert(scriptedInts_.end(), values.begin(), values.end()); }
    void scriptFloats(std::vector<float> values) { scriptedFloats_.insert(scriptedFloats_.end(), values.begin(), values.end()); }
    size_t scriptedLeft() const { return scriptedInts_.size(); }

private:
    int nextScripted(int min, int maxExclusive);
    std::mt19937_64 engine_;
    std::deque<int> scriptedInts_;
    std::deque<float> scriptedFloats_;
};

}  // namespace engine
