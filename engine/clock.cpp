#include "engine/clock.hpp"

namespace engine {

Clock::Clock(bool isVirtual, double step) : virtual_(isVirtual), step_(step), origin_(std::chrono::steady_clock::now()) {}

void Clock::beginFrame() {
    ++frame_;
    double previous = time_;
    if (virtual_) {
        time_ = timeOfFrame(frame_);
    } else {
        time_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }
    delta_ = static_cast<float>(time_ - previous);
}

void Clock::skipToBefore(uint64_t frame) {
    if (!virtual_ || frame <= frame_ + 1) return;
    frame_ = frame - 1;
    time_ = timeOfFrame(frame_);
}

}  // namespace engine
