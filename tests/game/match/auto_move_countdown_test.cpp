#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/app.hpp"
#include "engine/widgets.hpp"
#include "game/match/auto_move_countdown.hpp"
#include "tests/game/match/online_start_fixture.hpp"

namespace {

using game::AutoMoveCountdown;
using online_testing::OnlineMatch;

// The frames of the countdown's steps as a wait per tick gives them: the first at the start,
// each next on the first later frame whose time reaches the last one's time plus a tick; the
// last entry is the end of the last tick's wait, when the time-out comes.
std::vector<uint64_t> stepFrames(const engine::Clock& clock, uint64_t start) {
    std::vector<uint64_t> frames{start};
    for (size_t k = 0; k < AutoMoveCountdown::fills().size(); ++k) {
        const double due = clock.timeOfFrame(frames.back()) + static_cast<double>(AutoMoveCountdown::kTick);
        uint64_t f = frames.back() + 1;
        while (clock.timeOfFrame(f) + engine::kTimeEpsilon < due) ++f;
        frames.push_back(f);
    }
    return frames;
}

struct Countdown : OnlineMatch {
    explicit Countdown(double step) : OnlineMatch({.gameType = "OMP", .players = 2}, step) {
        game.store().setString("turnFor", "user3");  // a remote seat: its time-out only marks the timer
        controller().restartAutoMoveTimer();
        start = game.app().clock().frameCount();
        bar = controller().autoMoveBarUser3->get<engine::Image>();
    }
    // What the bar and the timer show after `steps` of the countdown's steps.
    void expectAfter(size_t steps, bool expired, uint64_t frame) {
        const size_t k = steps - 1;
        ASSERT_EQ(bar->fillAmount(), AutoMoveCountdown::fills()[k]) << "frame " << frame << ", step " << steps;
        ASSERT_EQ(bar->color, k >= AutoMoveCountdown::firstRed() ? (engine::Color{1, 0, 0, 1}) : (engine::Color{0, 1, 0, 1}))
            << "frame " << frame;
        ASSERT_EQ(controller().isTimerExpired, expired) << "frame " << frame;
    }
    uint64_t start = 0;
    engine::Image* bar = nullptr;
};

// Runs frame by frame from the countdown's start on frame `start` to just past its time-out,
// checking what the bar and the timer show on each.
void expectWholeCountdown(Countdown& m, uint64_t start) {
    const auto frames = stepFrames(m.game.app().clock(), start);
    const size_t n = AutoMoveCountdown::fills().size();
    size_t shown = 1;
    m.expectAfter(shown, false, start);
    for (uint64_t f = start + 1; f <= frames[n] + 2 && !testing::Test::HasFatalFailure(); ++f) {
        m.game.runFrames(1);
        while (shown < n && frames[shown] <= f) ++shown;
        m.expectAfter(shown, f >= frames[n], f);
    }
}

const double kRoundingStep = (static_cast<double>(AutoMoveCountdown::kTick) - engine::kTimeEpsilon) / 7;

class CountdownSteps : public testing::TestWithParam<double> {};

// Frame by frame, on frame lengths that divide the tick, that do not, and one so close to
// it that rounding decides (a wait per tick then).
TEST_P(CountdownSteps, TheBarShowsEachTickFromItsFrameAndTimesOutAtTheEndOfTheLast) {
    Countdown m(GetParam());
    ASSERT_EQ(AutoMoveCountdown::fills().size(), 450u);
    expectWholeCountdown(m, m.start);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, CountdownSteps,
                         testing::Values(0.004, 0.005, 1.0 / 60, 0.016, 0.032, 0.05, kRoundingStep));

class CountdownRestarts : public testing::TestWithParam<double> {};

// However far the countdown has come, to its time-out even, a restart between frames or from
// the turn display's routine runs the whole countdown again from the restart's frame.
TEST_P(CountdownRestarts, RunTheWholeCountdownAgainFromTheirFrame) {
    const size_t n = AutoMoveCountdown::fills().size();
    for (const size_t steps : {size_t{100}, AutoMoveCountdown::firstRed() + 10, n})
        for (const bool fromTurnDisplay : {false, true}) {
            SCOPED_TRACE(testing::Message() << "after " << steps << " steps, " << (fromTurnDisplay ? "from the turn display" : "between frames"));
            Countdown m(GetParam());
            const auto frames = stepFrames(m.game.app().clock(), m.start);
            m.game.runFrames(static_cast<int>(frames[steps] - m.start) + 1);
            ASSERT_EQ(m.controller().isTimerExpired, steps == n);
            if (fromTurnDisplay) {
                m.controller().updateTurn();  // restarts the timer when its routine runs, next frame
                m.game.runFrames(1);
            } else {
                m.controller().restartAutoMoveTimer();
            }
            expectWholeCountdown(m, m.game.app().clock().frameCount());
        }
}

// A fixed step and one that takes a wait per tick.
INSTANTIATE_TEST_SUITE_P(FrameLengths, CountdownRestarts, testing::Values(0.005, kRoundingStep));

TEST(Countdown, NothingWakesPerTickAndSkippedFramesShowWhatEveryFrameWould) {
    Countdown skipping(0.005), every(0.005);
    auto& app = skipping.game.app();
    // Only the bar's turning red and the time-out are due.
    const auto frames = stepFrames(app.clock(), skipping.start);
    int ran = 0;
    while (!skipping.controller().isTimerExpired && ran < 1000) {
        app.skipIdleFrames(app.clock().time() + 60);
        app.runFrame();
        ++ran;
        const uint64_t f = app.clock().frameCount();
        every.game.runFrames(static_cast<int>(f - every.game.app().clock().frameCount()));
        EXPECT_EQ(skipping.bar->fillAmount(), every.bar->fillAmount()) << "frame " << f;
        EXPECT_EQ(skipping.bar->color, every.bar->color) << "frame " << f;
        EXPECT_EQ(skipping.controller().isTimerExpired, every.controller().isTimerExpired) << "frame " << f;
    }
    EXPECT_EQ(app.clock().frameCount(), frames.back());
    EXPECT_LT(ran, 50) << "frames run for 450 ticks";
}

TEST(Countdown, AStoppedBarKeepsTheFillOfItsLastStepAndANewTurnStartsFull) {
    Countdown m(0.005);
    const auto frames = stepFrames(m.game.app().clock(), m.start);
    m.game.runFrames(static_cast<int>(frames[100] - m.start));
    m.controller().stopAutoMoveTimer();
    m.game.runFor(5);
    m.expectAfter(101, false, frames[100]);
    // The turn passes to seat 1: its bar starts full, seat 3's keeps what it showed.
    m.game.store().setString("turnFor", "user1");
    m.controller().restartAutoMoveTimer();
    EXPECT_EQ(m.controller().autoMoveBarUser1->get<engine::Image>()->fillAmount(), AutoMoveCountdown::fills()[0]);
    EXPECT_FALSE(m.controller().autoMoveBarUser3->activeSelf());
    m.game.runFor(2);
    EXPECT_EQ(m.bar->fillAmount(), AutoMoveCountdown::fills()[100]);
}

}  // namespace
