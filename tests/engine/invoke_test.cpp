/*
 * Checks delayed calls by method name: when they fire, in what order, and how they are cancelled.
 * Two probes, a and b, write what happens to them into a shared trace as frame number and event,
 * and the tests compare it whole, so an extra or misplaced call fails too. Frames last 0.005
 * seconds, which makes the expected frame numbers exact.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine_test::Probe;
using engine_test::Trace;
using testing_support::Harness;
using Events = std::vector<std::string>;

std::string at(uint64_t frame, const std::string& event) { return std::to_string(frame) + " " + event; }

struct Invokes : ::testing::Test {
    Harness game;
    Trace trace{game.app()};
    std::vector<Probe*> p;
    void SetUp() override {
        game.addScene("S", engine_test::probes(trace, {"a", "b"}, &p));
        game.load("S");
        game.runFrames(1);  // frame 1, time 0.005
        p[0]->method("m");
        p[1]->method("m");
        // Drops what loading and the first frame recorded.
        trace.clear();
    }
};

TEST_F(Invokes, CallOnceInTheFirstFrameWhoseTimeHasReachedTheDelay) {
    struct Case {
        float delay;
        uint64_t frame;
    };
    // The frame column counts as if the call were made in frame 1. A delay of 0.1 is then due at
    // 0.105, the time of frame 21, and a delay of 0 still waits for frame 2.
    const Case cases[] = {{0, 2}, {0.001f, 2}, {0.005f, 2}, {0.1f, 21}, {1.0f, 201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        trace.clear();
        const uint64_t now = game.app().clock().frameCount();
        p[0]->invoke("m", c.delay);
        EXPECT_TRUE(p[0]->isInvoking("m"));
        // The extra 0.05 seconds are ten more frames, in which a second call would show.
        game.runFor(c.delay + 0.05);
        EXPECT_EQ(trace.events, (Events{at(now + c.frame - 1, "a invoked m")}));
        EXPECT_FALSE(p[0]->isInvoking("m"));
    }
}

TEST_F(Invokes, CancelByNameOrAllOfTheScriptAndStopAllRoutinesLeavesThemAlone) {
    p[0]->method("n");
    p[0]->invoke("m", 0.1f);
    p[0]->invoke("n", 0.1f);
    p[1]->invoke("m", 0.1f);
    p[0]->cancelInvoke("m");
    EXPECT_FALSE(p[0]->isInvoking("m"));
    EXPECT_TRUE(p[0]->isInvoking("n"));
    EXPECT_TRUE(p[1]->isInvoking("m")) << "another script's invoke of the same name stays";
    p[1]->stopAllRoutines();
    game.runFor(0.2);
    EXPECT_EQ(trace.events, (Events{at(21, "a invoked n"), at(21, "b invoked m")}));

    trace.clear();
    p[0]->invoke("m", 0.1f);
    p[0]->invoke("n", 0.2f);
    p[0]->cancelInvoke();
    game.runFor(0.3);
    EXPECT_TRUE(trace.events.empty());
}

TEST_F(Invokes, AnUnknownNameIsLoggedAndDoesNothing) {
    game.expectErrors("a.missing couldn't be called");
    p[0]->invoke("missing", 0);
    EXPECT_FALSE(p[0]->isInvoking("missing"));
    EXPECT_TRUE(game.log().contains("missing"));
    game.runFrames(2);
    EXPECT_TRUE(trace.events.empty());
}

TEST_F(Invokes, DueTogetherTheyRunEarliestFirstAndACancelByAnEarlierOneHolds) {
    p[0]->method("cancelB", [&] { p[1]->cancelInvoke("m"); });
    // Runs in frame 4 and asks for m with no delay, which lands in frame 5, not in the frame under
    // way.
    p[0]->method("again", [&] { p[0]->invoke("m", 0); });
    p[0]->invoke("m", 0.012f);      // due 0.017 -> frame 4
    p[0]->invoke("cancelB", 0.01f);  // due 0.015 -> frame 3
    p[1]->invoke("m", 0.011f);       // due 0.016 -> frame 4
    game.runFrames(2);
    p[0]->invoke("again", 0);  // due 0.015 -> frame 4, before m
    game.runFrames(3);
    EXPECT_EQ(trace.events, (Events{at(3, "a invoked cancelB"), at(4, "a invoked again"), at(4, "a invoked m"), at(5, "a invoked m")}));
}

TEST_F(Invokes, AMethodCanInvokeItselfAgainToRepeat) {
    int left = 3;
    // Counts 3 down to 0, so the third call asks for no other.
    p[0]->method("tick", [&] { if (--left > 0) p[0]->invoke("tick", 0.1f); });
    p[0]->invoke("tick", 0.1f);
    game.runFor(1);
    EXPECT_EQ(trace.events, (Events{at(21, "a invoked tick"), at(41, "a invoked tick"), at(61, "a invoked tick")}));
}

}  // namespace
