#include "engine/clock.hpp"

#include <cmath>

namespace engine {

Clock::Clock(bool isVirtual, double step) : virtual_(isVirtual), step_(step), origin_(std::chrono::steady_clock::now()) {}

double Clock::realTime() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }

int64_t Clock::utcTicks() const {
    if (virtual_) return kVirtualStartTicks + std::llround(time_ * kTicksPerSecond);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}


}  // namespace engine
