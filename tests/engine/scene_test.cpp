#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/widgets.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine_test::Probe;
using engine_test::Trace;
using engine_test::nextFrame;
using engine_test::steps;
using engine_test::waitFor;
using testing_support::Harness;
using Events = std::vector<std::string>;

std::string at(uint64_t frame, const std::string& event) { return std::to_string(frame) + " " + event; }

struct Counter {
    int value = 0;
};

struct SceneLoads : ::testing::Test {
    Harness game;
    Trace trace{game.app()};
    std::vector<Probe*> p;
    void SetUp() override {
        game.addScene("S", engine_test::probes(trace, {"a", "b"}, &p));
        game.addScene("T", engine_test::probes(trace, {"t"}));
        game.load("S");
        game.runFrames(1);
        p[1]->noteUpdates = true;
        trace.clear();
    }
};

TEST_F(SceneLoads, ALoadTakesEffectAfterTheCurrentFrameAndTheRestOfTheHandlerRuns) {
    struct Case {
        const char* how;
        std::function<void(engine::App&)> load;
    };
    const Case cases[] = {
        {"load", [](engine::App& app) { app.scenes().load("T"); }},
        {"loadNow inside a frame", [](engine::App& app) { app.scenes().loadNow("T"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        game.load("S");
        game.runFrames(1);
        p[1]->noteUpdates = true;
        const uint64_t f = game.app().clock().frameCount() + 1;
        game.app().state<Counter>().value = 7;
        game.store().setInt("kept", 3);
        p[0]->startRoutine(steps(p[0], "eof", {engine_test::endOfFrame()}));
        p[0]->startRoutine(steps(p[0], "later", {waitFor(0.5f)}));
        trace.clear();
        p[0]->onUpdate = [&c](Probe& q) {
            c.load(q.app());
            q.note("after load");
            q.onUpdate = nullptr;
        };
        game.runFrames(3);
        EXPECT_EQ(trace.events, (Events{at(f, "a after load"), at(f, "b update"), at(f, "a eof 1"), at(f, "t awake"), at(f + 1, "t start")}));
        EXPECT_EQ(game.app().scenes().currentName(), "T");
        EXPECT_EQ(game.scene().findAny("a"), nullptr);
        EXPECT_EQ(game.app().state<Counter>().value, 7) << "app-wide state survives a load";
        EXPECT_EQ(game.store().getInt("kept"), 3);
        EXPECT_FALSE(game.store().dirty()) << "a load writes the store";
        game.runFor(0.6);
        EXPECT_TRUE(trace.with("later 1").empty()) << "the old scene's routines end with it";
    }
}

TEST_F(SceneLoads, AnUnknownSceneIsLoggedAndChangesNothing) {
    game.expectErrors("Scene 'Nowhere' couldn't be loaded");
    engine::Scene* before = &game.scene();
    game.app().scenes().load("Nowhere");
    EXPECT_FALSE(game.app().scenes().loadPending());
    EXPECT_FALSE(game.app().scenes().loadNow("Nowhere"));
    EXPECT_TRUE(game.log().contains("Nowhere"));
    game.runFrames(2);
    EXPECT_EQ(&game.scene(), before);
    EXPECT_EQ(trace.with("update").size(), 2u);
}

// Two instances in one process: nothing one does reaches the other.
TEST(Instances, TwoAppsShareNothing) {
    Harness one, two;
    Trace t1(one.app()), t2(two.app());
    one.addScene("S", engine_test::probes(t1, {"a"}));
    two.addScene("S", engine_test::probes(t2, {"a"}));
    one.load("S");
    two.load("S");
    one.store().setString("who", "one");
    two.store().setString("who", "two");
    one.app().state<Counter>().value = 1;
    one.random().script({4});
    one.log().write("only in one");
    one.runFrames(3);
    EXPECT_EQ(two.store().getString("who"), "two");
    EXPECT_EQ(two.app().state<Counter>().value, 0);
    EXPECT_EQ(one.random().range(0, 10), 4);
    Harness fresh;
    EXPECT_EQ(two.random().range(0, 1000), fresh.random().range(0, 1000)) << "the other instance's script is not drawn";
    EXPECT_FALSE(two.log().contains("only in one"));
    EXPECT_EQ(two.app().clock().frameCount(), 0u);
    EXPECT_EQ(t2.events, (Events{at(0, "a awake")}));
    EXPECT_NE(one.app().application().deviceId(), two.app().application().deviceId());
    one.restart();
    EXPECT_EQ(one.store().getString("who"), "one");
}

// Skipping idle frames on the virtual clock must not change what happens in which frame.
TEST(SkipIdleFrames, TheSameEventsHappenInTheSameFramesWithAndWithoutSkipping) {
    struct Run {
        Events events;
        int frames = 0;
    };
    auto play = [](bool skip, bool everyFrame) {
        Harness game;
        Trace trace(game.app());
        std::vector<Probe*> p;
        game.addScene("S", engine_test::probes(trace, {"a", "b"}, &p));
        game.load("S");
        Run run;
        game.app().addPump({.pump = [&] { ++run.frames; }, .nextDue = [] { return engine::Pump::idle; }});
        Probe& a = *p[0];
        Probe& b = *p[1];
        b.everyFrame = everyFrame;
        b.noteUpdates = everyFrame;
        a.method("repeat", [&] { a.invoke("repeat", 0.7f); });
        a.method("once", [&] { a.startRoutine(steps(&a, "spawned", {nextFrame(), waitFor(0.33f)})); });
        a.onStart = [&](Probe& q) {
            q.startRoutine(steps(&q, "r", {waitFor(0.3f), waitFor(0.25f), waitFor(1.0f), waitFor(0.005f), waitFor(0), nextFrame()}));
            q.invoke("repeat", 0.7f);
            q.invoke("once", 1.234f);
        };
        b.onStart = [&](Probe& q) { q.startRoutine(steps(&q, "e", {engine_test::endOfFrame(), waitFor(2.5f), engine_test::endOfFrame()})); };
        while (game.app().clock().time() < 5.0 - 1e-9) {
            if (skip) game.app().skipIdleFrames(5.0);
            game.app().runFrame();
        }
        run.events = trace.events;
        return run;
    };
    for (bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "a script that needs every frame" : "idle scripts");
        Run plain = play(false, everyFrame);
        Run skipped = play(true, everyFrame);
        EXPECT_EQ(skipped.events, plain.events);
        EXPECT_EQ(plain.frames, 1000);
        if (everyFrame) EXPECT_EQ(skipped.frames, plain.frames);
        else EXPECT_LT(skipped.frames, 60);
        EXPECT_GT(plain.events.size(), 10u);
    }
}

TEST(SkipIdleFrames, NothingIsSkippedWhileUserInputWaitsOrALoadIsPending) {
    Harness game;
    Trace trace(game.app());
    std::vector<Probe*> p;
    game.addScene("S", engine_test::probes(trace, {"a"}, &p));
    game.load("S");
    game.runFrames(1);
    p[0]->startRoutine(steps(p[0], "r", {waitFor(1)}));
    game.input().queueClick("a");
    EXPECT_FALSE(game.app().skipIdleFrames(10));
    game.runFrames(1);
    game.pressBack();
    EXPECT_FALSE(game.app().skipIdleFrames(10));
    game.runFrames(1);
    game.app().scenes().load("S");
    EXPECT_FALSE(game.app().skipIdleFrames(10));
    game.runFrames(1);
    p = {game.scene().findObjectOfType<Probe>()};
    game.runFrames(1);
    p[0]->startRoutine(steps(p[0], "r", {waitFor(1)}));
    EXPECT_TRUE(game.app().skipIdleFrames(10));
}

// A pump with work due at some time, while a routine waits until t = 10.005.
struct PumpDue {
    Harness game;
    Trace trace{game.app()};
    std::vector<Probe*> p;
    PumpDue() {
        game.addScene("S", engine_test::probes(trace, {"a"}, &p));
        game.load("S");
        game.runFrames(1);
        p[0]->startRoutine(steps(p[0], "r", {waitFor(10)}));
    }
    // A pump that does its work in the first frame whose time reaches `due`.
    engine::Pump fake(double due) {
        auto when = std::make_shared<double>(due);
        return {.pump = [this, when] {
                    if (game.time() + 1e-6 < *when) return;
                    trace.note("pump work");
                    *when = engine::Pump::idle;
                },
                .nextDue = [when] { return *when; }};
    }
};

// A condition may come to hold in any frame (here an invoke sets it, after the routines of
// its frame have been asked): its routine resumes in the next frame, skipping or not.
TEST(SkipIdleFrames, ARoutineWaitingOnAConditionResumesInTheSameFrameWithAndWithoutSkipping) {
    auto play = [](bool skip) {
        PumpDue run;
        auto& game = run.game;
        bool flag = false;
        Probe& a = *run.p[0];
        a.method("set", [&] { flag = true; });
        a.invoke("set", 0.5f);
        a.startRoutine(steps(&a, "later", {waitFor(2)}));
        a.startRoutine([](Probe* q, bool* f) -> engine::Routine {
            q->note("until 0");
            co_await engine::until([f] { return *f; });
            q->note("until 1");
        }(&a, &flag));
        while (game.app().clock().time() < 3.0 - 1e-9) {
            if (skip) game.app().skipIdleFrames(3.0);
            game.app().runFrame();
        }
        return run.trace.events;
    };
    const Events plain = play(false);
    EXPECT_EQ(plain, (Events{at(0, "a awake"), at(1, "a start"), at(1, "a r 0"), at(1, "a later 0"), at(1, "a until 0"),
                             at(101, "a invoked set"), at(102, "a until 1"), at(401, "a later 1")}));
    EXPECT_EQ(play(true), plain);
}

TEST(SkipIdleFrames, SkippingStopsBeforeTheEarliestDueTimeOfTheRoutinesInvokesAndPumps) {
    struct Case {
        const char* name;
        std::vector<std::optional<double>> pumps;  // due times; none: a plain callback
        bool skips;
        uint64_t frameAfter;  // frame count after one skip
    };
    const std::optional<double> plain;
    const Case cases[] = {
        {"no pump", {}, true, 2000},
        {"an idle pump", {engine::Pump::idle}, true, 2000},
        {"a pump due at t=5", {5.0}, true, 999},
        {"the earliest of several pumps", {engine::Pump::idle, 7.5, 5.0}, true, 999},
        {"a pump due after the routine", {12.0}, true, 2000},
        {"a pump with work in flight", {engine::Pump::now}, false, 1},
        {"a pump due by the next frame", {0.01}, false, 1},
        {"a pump whose due time is not a number", {std::nan("")}, false, 1},
        {"a pump whose due time is not a number before one due later", {std::nan(""), 5.0}, false, 1},
        {"a plain callback", {plain}, false, 1},
        {"a plain callback beside an idle pump", {engine::Pump::idle, plain}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PumpDue run;
        for (const auto& due : c.pumps) {
            if (due) run.game.app().addPump(run.fake(*due));
            else run.game.app().addPump([] {});
        }
        EXPECT_EQ(run.game.app().skipIdleFrames(100), c.skips);
        EXPECT_EQ(run.game.app().clock().frameCount(), c.frameAfter);
    }
}

struct FixedDue final : engine::DueTime {
    explicit FixedDue(double d) : due(d) {}
    double nextDue() const override { return due; }
    double due;
};

TEST(SkipIdleFrames, AServiceWithNoPerFrameWorkStillBoundsTheSkipping) {
    struct Case {
        double due;
        bool asDueTime;  // added as a DueTime, else as a pump without per-frame work
        bool skips;
        uint64_t frameAfter;
    };
    const Case cases[] = {
        {5.0, false, true, 999},   {engine::Pump::idle, false, true, 2000}, {engine::Pump::now, false, false, 1},
        {5.0, true, true, 999},    {engine::Pump::idle, true, true, 2000},  {engine::Pump::now, true, false, 1},
        {std::nan(""), true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.due << (c.asDueTime ? " as a due time" : " as a pump"));
        PumpDue run;
        auto& app = run.game.app();
        if (c.asDueTime) app.addDueTime(std::make_unique<FixedDue>(c.due));
        else app.addPump({.pump = {}, .nextDue = [due = c.due] { return due; }});
        EXPECT_EQ(app.skipIdleFrames(100), c.skips);
        EXPECT_EQ(app.clock().frameCount(), c.frameAfter);
        EXPECT_NO_THROW(app.runFrame());
        EXPECT_EQ(app.clock().frameCount(), c.frameAfter + 1);
    }
}

TEST(SkipIdleFrames, ASleepingPumpIsNeitherRunNorAskedUntilWoken) {
    PumpDue run;
    auto& app = run.game.app();
    int pumped = 0, asked = 0;
    engine::Pump& pump = app.addPump({.pump = [&] { ++pumped; }, .nextDue = [&] { ++asked; return engine::Pump::now; }});
    app.setPumpAwake(pump, false);
    app.runFrame();
    EXPECT_TRUE(app.skipIdleFrames(100));  // as if idle: only the routine bounds the skip
    EXPECT_EQ(app.clock().frameCount(), 2000u);
    EXPECT_EQ(pumped, 0);
    EXPECT_EQ(asked, 0);
    app.setPumpAwake(pump, true);
    EXPECT_FALSE(app.skipIdleFrames(100));
    app.runFrame();
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(asked, 1);
    // Put to sleep by its own work, beside a pump it adds: the added one runs in that frame.
    int added = 0;
    pump.pump = [&] {
        ++pumped;
        app.setPumpAwake(pump, false);
        if (!added) app.addPump([&] { ++added; });
    };
    app.runFrame();
    app.runFrame();
    EXPECT_EQ(pumped, 2);
    EXPECT_EQ(added, 2);
}

TEST(SkipIdleFrames, PassingIdleFramesOneByOneGivesTheSameFramesAsRunningThem) {
    for (bool pass : {false, true}) {
        SCOPED_TRACE(pass ? "passing" : "every frame");
        PumpDue run;
        auto& app = run.game.app();
        auto& clock = app.clock();
        app.addPump(run.fake(5.0));
        int ran = 0;
        while (run.game.time() < 11) {
            const uint64_t before = clock.frameCount();
            if (pass && app.passIdleFrame()) {
                EXPECT_EQ(clock.frameCount(), before + 1);
                EXPECT_EQ(clock.time(), clock.timeOfFrame(before + 1));
                EXPECT_EQ(run.game.scene().routines().frame(), clock.frameCount());
                EXPECT_EQ(run.game.scene().routines().time(), clock.time());
                continue;
            }
            app.runFrame();
            ++ran;
        }
        EXPECT_EQ(run.trace.events, (Events{at(0, "a awake"), at(1, "a start"), at(1, "a r 0"), at(1000, "pump work"), at(2001, "a r 1")}));
        if (pass) { EXPECT_EQ(ran, 2); } else { EXPECT_GT(ran, 2000); }
    }
}

TEST(SkipIdleFrames, APumpsWorkHappensInTheSameFrameWithAndWithoutSkipping) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipping" : "every frame");
        PumpDue run;
        auto& app = run.game.app();
        app.addPump(run.fake(5.0));
        int frames = 0;
        while (run.game.time() < 11) {
            if (skip) app.skipIdleFrames(100);
            app.runFrame();
            ++frames;
        }
        EXPECT_EQ(run.trace.events, (Events{at(0, "a awake"), at(1, "a start"), at(1, "a r 0"), at(1000, "pump work"), at(2001, "a r 1")}));
        if (skip) { EXPECT_LT(frames, 10); }
    }
}

// What starts between two frames (a focus change, a caller's own call) counts from the frame
// the clock shows, whether the frames before it were run or skipped.
TEST(SkipIdleFrames, WhatStartsRightAfterASkipCountsFromTheFrameSkippedTo) {
    struct Seen {
        Events events;
        float fill = 0;
    };
    auto play = [](bool skip) {
        PumpDue run;
        auto& app = run.game.app();
        Probe& a = *run.p[0];
        engine::Image& bar = a.gameObject().add<engine::Image>();
        const std::vector<float> fills{1.0f, 0.5f, 0.0f};
        auto ticker = engine::makeRoutine(steps(&a, "bar", {waitFor(100)}), "bar");
        a.startRoutine(ticker);
        bar.setFillSteps({ticker, app.clock().frameCount(), 100, fills});
        if (skip) EXPECT_TRUE(app.skipIdleFrames(2.5));
        else while (app.clock().timeOfFrame(app.clock().frameCount() + 1) + 1e-6 < 2.5) app.runFrame();
        Seen seen;
        seen.fill = bar.fillAmount();
        a.method("m");
        a.invoke("m", 0.5f);
        a.startRoutine(steps(&a, "s", {waitFor(0.5f)}));
        while (run.game.time() < 4) app.runFrame();
        seen.events = run.trace.events;
        return seen;
    };
    const Seen plain = play(false);
    const Seen skipped = play(true);
    EXPECT_EQ(plain.fill, 0.0f);
    EXPECT_EQ(skipped.fill, plain.fill) << "the bar shows the step of the frame the clock shows";
    EXPECT_EQ(skipped.events, plain.events);
    EXPECT_EQ(plain.events, (Events{at(0, "a awake"), at(1, "a start"), at(1, "a r 0"), at(1, "a bar 0"), at(499, "a s 0"),
                                    at(599, "a s 1"), at(599, "a invoked m")}));
}

}  // namespace
