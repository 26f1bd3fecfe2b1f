/*
 * Counts recorded plays by exact clip name, whichever source played them.
 */
#include "engine/audio.hpp"

namespace engine {

int Audio::count(const std::string& clip) const {
    int n = 0;
    for (const auto& p : played_) n += p.clip == clip;
    return n;
}

}  // namespace engine
