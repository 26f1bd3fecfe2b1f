#include "game/match/auto_move_countdown.hpp"

#include <algorithm>

#include "engine/routine_scheduler.hpp"

namespace game {

namespace {

struct Steps {
    std::vector<float> fills;
    std::size_t firstRed = 0;
};

const Steps& steps() {
    static const Steps s = [] {
        Steps out;
        const float totalProgressValue = 1;
        float counter = AutoMoveCountdown::kTick;
        float value = 1;
        out.firstRed = static_cast<std::size_t>(-1);
        while (counter < AutoMoveCountdown::kTimeLimit) {
            value -= totalProgressValue / (AutoMoveCountdown::kTimeLimit / AutoMoveCountdown::kTick);
            if (value < AutoMoveCountdown::kRedBelow && out.firstRed == static_cast<std::size_t>(-1)) out.firstRed = out.fills.size();
            out.fills.push_back(value);
            counter += AutoMoveCountdown::kTick;
        }
        return out;
    }();
    return s;
}

}  // namespace

const std::vector<float>& AutoMoveCountdown::fills() { return steps().fills; }

std::size_t AutoMoveCountdown::firstRed() { return steps().firstRed; }

std::function<float()> AutoMoveCountdown::fillSource(engine::RoutineHandle countdown, std::uint64_t start, std::uint64_t framesPerTick) {
    return [countdown = std::move(countdown), start, framesPerTick] {
        const auto& f = fills();
        const engine::RoutineState& r = *countdown;
        std::uint64_t last = r.stopDueFrame;
        if (r.isScheduled() && r.scheduler) last = r.scheduler->lastDueFrame(r);
        const std::uint64_t ticks = last <= start ? 0 : (last - start) / framesPerTick;
        return f[static_cast<std::size_t>(std::min<std::uint64_t>(ticks, f.size() - 1))];
    };
}

}  // namespace game
