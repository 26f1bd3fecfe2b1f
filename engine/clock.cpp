#include "engine/clock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Clock::Clock(bool isVirtual, double step) : virtual_(isVirtual), step_(step), origin_(std::chrono::steady_clock::now()) {}

double Clock::realTime() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }

uint64_t Clock::framesOfWait(double seconds, double until) const {
    if (!virtual_ || !(step_ > 0) || !(seconds >= 0) || !(until >= 0)) return 0;
    // A wait armed at time t ends on the first later frame whose time reaches t + seconds
    // within kTimeEpsilon. Frame times are n * step rounded, so the gap between two frames d
    // apart is d * step within a few units of the last place of `until`: the count is the
    // same from every frame when neither d nor d - 1 frames come within that of the end.
    const double slack = 8 * std::numeric_limits<double>::epsilon() * (until + seconds + 1) + 1e-12;
    const double reach = seconds - kTimeEpsilon;
    auto frames = static_cast<uint64_t>(std::max(1.0, std::ceil(reach / step_)));
    while (frames > 1 && static_cast<double>(frames - 1) * step_ >= reach) --frames;
    while (static_cast<double>(frames) * step_ < reach) ++frames;
    if (static_cast<double>(frames) * step_ - reach < slack) return 0;
    if (frames > 1 && reach - static_cast<double>(frames - 1) * step_ < slack) return 0;
    return frames;
}

int64_t Clock::utcTicks() const {
    if (virtual_) return kVirtualStartTicks + std::llround(time_ * kTicksPerSecond);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}


}  // namespace engine
