#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/routine.hpp"
#include "engine/widgets.hpp"

namespace game {

// The turn's countdown bar: 14.4 s in ticks of 0.032 s, the bar drained by one share per
// tick in single precision, red once below 0.3. The fills are worked out once, tick by tick
// as the bar drains; where the frames come on a fixed step, the bar follows them without
// anything waking per tick.
class AutoMoveCountdown {
public:
    static constexpr float kTick = 0.032f;
    static constexpr float kTimeLimit = 14.4f;
    static constexpr float kRedBelow = 0.3f;

    // The fill after each tick's step, the first shown at the start.
    static const std::vector<float>& fills();
    // The step (index into fills()) that turns the bar red.
    static std::size_t firstRed();

    // The fill the bar shows while `countdown`, started on frame `start`, stands for steps
    // that come every `framesPerTick` frames: those whose frame its scheduler has reached,
    // or had reached when it was stopped.
    static engine::SteppedFill fillSource(engine::RoutineHandle countdown, std::uint64_t start, std::uint64_t framesPerTick);
};

}  // namespace game
