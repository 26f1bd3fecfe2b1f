/*
 * Works out the whole course of the countdown bar once, at load, and hands it out as a shared
 * read-only list. fillSource() pairs that list with a running countdown and its frame timing.
 */
#include "game/match/auto_move_countdown.hpp"

#include <utility>

namespace game {

namespace {

struct Steps {
    std::vector<float> fills;
    std::size_t firstRed = 0;
};

// Each tick takes 1 / (14.4 / 0.032), about 1/450 of the bar. Both sums build up in single
// precision, so a closed formula could give slightly different fills.
Steps workOutSteps() {
    Steps out;
    const float totalProgressValue = 1;
    float counter = AutoMoveCountdown::kTick;
    float value = 1;
    out.firstRed = static_cast<std::size_t>(-1);
    while (counter < AutoMoveCountdown::kTimeLimit) {
        value -= totalProgressValue / (AutoMoveCountdown::kTimeLimit / AutoMoveCountdown::kTick);
        // Read before the push, so it is the index this value is about to get.
        if (value < AutoMoveCountdown::kRedBelow && out.firstRed == static_cast<std::size_t>(-1)) out.firstRed = out.fills.size();
        out.fills.push_back(value);
        counter += AutoMoveCountdown::kTick;
    }
    return out;
}

// Worked out as the program loads, so that a timer start only reads them.
const Steps kSteps = workOutSteps();

}  // namespace

const std::vector<float>& AutoMoveCountdown::fills() { return kSteps.fills; }

std::size_t AutoMoveCountdown::firstRed() { return kSteps.firstRed; }

engine::SteppedFill AutoMoveCountdown::fillSource(engine::RoutineHandle countdown, std::uint64_t start, std::uint64_t framesPerTick) {
    return {std::move(countdown), start, framesPerTick, fills()};
}

}  // namespace game
