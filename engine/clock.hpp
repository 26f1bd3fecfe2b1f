#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

// How far apart two times may be and still count as one: a frame reaches a due time within it.
inline constexpr double kTimeEpsilon = 1e-6;

// Frame clock: virtual (fixed step, for tests and the simulator) or real (interactive).
class Clock {
public:
    static Clock virtualClock(double step) { return Clock(true, step); }
    static Clock realClock() { return Clock(false, 0); }

    void beginFrame() {
        ++frame_;
        const double previous = time_;
        time_ = virtual_ ? timeOfFrame(frame_) : realTime();
        delta_ = static_cast<float>(time_ - previous);
    }
    // Virtual clock only: shows frame `frame` (the next one or a later one) as the last, passed
    // or skipped over without running it; `time` is its timeOfFrame(), worked out by the caller.
    void showFrame(uint64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }

    double time() const { return time_; }
    float deltaTime() const { return delta_; }
    uint64_t frameCount() const { return frame_; }
    bool isVirtual() const { return virtual_; }
    double step() const { return step_; }
    // The wall-clock instant of now, as 100-ns ticks since 0001-01-01 00:00:00 UTC: the
    // system time on the real clock; on the virtual clock a fixed start plus the clock's
    // time, so virtual runs repeat.
    int64_t utcTicks() const;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
    static constexpr int64_t kVirtualStartTicks = kUnixEpochTicks + 1'735'689'600 * kTicksPerSecond;  // 2025-01-01
    // Time the frame `frame` has on a virtual clock.
    // (Frame numbers stay far below 2^63: converted as signed, in one instruction.)
    double timeOfFrame(uint64_t frame) const { return static_cast<double>(static_cast<int64_t>(frame)) * step_; }
    // Virtual clock: how many frames a time wait of `seconds` lasts when it starts on any
    // frame up to time `until`, or 0 when that is not the same on every such frame (the real
    // clock, or a wait that ends so close to a frame that rounding may move it).
    uint64_t framesOfWait(double seconds, double until) const;

private:
    Clock(bool isVirtual, double step);
    double realTime() const;
    bool virtual_;
    double step_;
    double time_ = 0;
    float delta_ = 0;
    uint64_t frame_ = 0;
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace engine
