/*
 * Drives routines, coroutines that belong to a script, through frames run one at a time, and
 * checks in which frame each step runs, in what order, and what a stop, restart, unload or
 * exception does to them. Scripts note each step in a Trace as frame number, script id and event,
 * and the tests compare those strings. Most tests load a scene and run frame 1 before starting
 * anything, so expected frames count from 1. With the harness's default step of 0.005 s, a wait of
 * 0.1 s started there ends in frame 21. Pointers to scripts hold only while their scene is loaded,
 * but routine handles may be kept longer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "tests/support/harness.hpp"

using testing_support::Harness;

namespace {

// A script whose routines record each step with the frame time.
class Recorder : public engine::Behaviour {
public:
    std::vector<std::string> steps;
    void mark(const std::string& what) { steps.push_back(what); }

    // The list is taken by value so that it lives in the coroutine's own frame; a reference would
    // dangle after the first wait, once the caller's temporary is gone.
    engine::Routine waits(std::vector<float> delays) {
        mark("begin");
        for (float d : delays) {
            co_await engine::wait(d);
            mark("after " + std::to_string(d));
        }
        mark("end");
    }
    engine::Routine frames() {
        mark("f0");
        co_await engine::nextFrame();
        mark("f1");
        co_await engine::endOfFrame();
        mark("eof");
    }
};

// The scene builder sets rec when the load runs it, so rec is null before SetUp and points into
// scene S afterwards. One frame is run so that a test starts from a scene already under way.
struct Fixture : ::testing::Test {
    Harness game;
    Recorder* rec = nullptr;
    void SetUp() override {
        game.addScene("S", [this](engine::Scene& s) { rec = &s.create("rec").add<Recorder>(); });
        game.load("S");
        game.runFrames(1);
    }
};

using Routines = Fixture;

TEST_F(Routines, StartRunsToFirstWaitAndWaitEndsWhenTimeReached) {
    rec->startRoutine(rec->waits({0.4f}));
    EXPECT_EQ(rec->steps, (std::vector<std::string>{"begin"}));
    // 79 steps of 0.005 s come to 0.395, one short of the wait. The 80th step reaches 0.4, and
    // that one resume notes both "after" and "end", which takes the count from 1 to 3.
    game.runFor(0.395);
    EXPECT_EQ(rec->steps.size(), 1u);
    game.runFor(0.005);
    EXPECT_EQ(rec->steps.size(), 3u);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Table-driven timing and handle semantics, recorded as (frame, event).

#include <stdexcept>

#include "tests/engine/probe.hpp"

namespace {

using engine_test::Probe;
using engine_test::Step;
using engine_test::Trace;
using engine_test::endOfFrame;
using engine_test::nextFrame;
using engine_test::steps;
using engine_test::waitFor;
using Events = std::vector<std::string>;

// Builds the text Trace::note writes for a Probe's event, for example at(701, "a r 1") gives "701
// a r 1".
std::string at(uint64_t frame, const std::string& event) { return std::to_string(frame) + " " + event; }

TEST(RoutineTiming, WaitEndsInTheFirstFrameWhoseTimeHasReachedIt) {
    struct Case {
        double step;
        float seconds;
        uint64_t frame;  // started after frame 1
    };
    // The frame is 1 plus the steps needed to reach the wait, and at least one step: 0.4 s takes
    // 80 steps of 0.005 and ends in frame 81, while 0.0051 s needs a second step and ends in frame
    // 3. Zero and negative waits still end in the next frame, not in the start call.
    const Case cases[] = {
        {0.005, 0.0f, 2},    {0.005, -1.0f, 2},   {0.005, 0.001f, 2}, {0.005, 0.005f, 2}, {0.005, 0.0051f, 3},
        {0.005, 0.4f, 81},   {0.005, 0.66f, 133}, {0.02, 0.05f, 4},   {0.02, 0.04f, 3},   {1.0 / 60, 0.25f, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " wait " + std::to_string(c.seconds));
        Harness::Options options;
        options.step = c.step;
        Harness game(options);
        Trace trace(game.app());
        std::vector<Probe*> p;
        game.addScene("S", engine_test::probes(trace, {"a"}, &p));
        game.load("S");
        game.runFrames(1);
        p[0]->startRoutine(steps(p[0], "r", {waitFor(c.seconds)}));
        // The spaces around the name make the filter match the routine's name as a whole word,
        // between the script id and the step number.
        EXPECT_EQ(trace.with(" r "), (Events{at(1, "a r 0")})) << "the first part runs inside the start call";
        // Runs four frames past the expected one, so a late or repeated resume would show up as a
        // wrong or extra entry.
        game.runFrames(static_cast<int>(c.frame) + 3);
        EXPECT_EQ(trace.with(" r "), (Events{at(1, "a r 0"), at(c.frame, "a r 1")}));
    }
}

// Where the routine is started, and the frame offsets of each kind of wait from there.
TEST(RoutineTiming, EachWaitResumesInItsFrameWhereverTheRoutineWasStarted) {
    enum Origin { Between, InStart, InUpdate, InRoutine, InEndOfFrame, InInvoke };
    struct Case {
        Origin origin;
        const char* name;
        // Zero when the routine starts before the end-of-frame phase of its own frame. One when
        // that phase is over or already running, since a routine started inside it waits for the
        // next frame's.
        uint64_t endOfFrameOffset;
    };
    const Case cases[] = {
        {Between, "between frames", 1}, {InStart, "start hook", 0},      {InUpdate, "update hook", 0},
        {InRoutine, "a due routine", 0}, {InEndOfFrame, "an end-of-frame routine", 1}, {InInvoke, "an invoke", 0},
    };
    struct Kind {
        Step step;
        const char* name;
        int offset;  // -1: the end-of-frame offset of the case
    };
    // With the default step, wait(0.01) takes two frames, and wait(0) takes one, just like
    // nextFrame.
    const Kind kinds[] = {{nextFrame(), "nextFrame", 1}, {waitFor(0), "wait(0)", 1}, {waitFor(0.01f), "wait(0.01)", 2}, {endOfFrame(), "endOfFrame", -1}};

    for (const auto& c : cases)
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + " started from " + c.name);
            Harness game;
            Trace trace(game.app());
            Probe* host = nullptr;
            Probe* late = nullptr;
            game.addScene("S", [&](engine::Scene& s) {
                host = &s.create("host").add<Probe>(trace, "host");
                auto& lateObject = s.create("late");
                late = &lateObject.add<Probe>(trace, "late");
                // Kept inactive so that its start hook has not run by frame 1; the InStart case
                // activates it and gets the hook in frame 2.
                lateObject.setActive(false);
            });
            game.load("S");
            // Starts the routine on whichever script is passed in, so the InStart case runs it on
            // late and the others on host. The step is copied into the lambda.
            auto launch = [&, step = k.step](Probe& p) { p.startRoutine(steps(&p, "r", {step})); };
            // Registered under a name because invoke finds its target by name.
            host->method("launch", [&] { launch(*host); });
            game.runFrames(1);
            // Each case arranges for the routine's first part to run in frame 2, so that one
            // expected start frame serves them all. Between runs frame 2 first and then launches;
            // the invoke's delay of 0.005 s is one step after frame 1.
            switch (c.origin) {
                case Between: game.runFrames(1); launch(*host); break;
                case InStart: late->onStart = launch; late->gameObject().setActive(true); break;
                case InUpdate: host->onUpdate = [&](Probe& p) { if (game.app().clock().frameCount() == 2) launch(p); }; break;
                // What the routine needs is passed as parameters, which are copied into the
                // coroutine's frame. Captures would stay in the lambda object, a temporary that is
                // gone by the time the routine resumes.
                case InRoutine: host->startRoutine([](Probe* p, std::function<void(Probe&)> go) -> engine::Routine {
                    co_await engine::nextFrame();
                    go(*p);
                }(host, launch)); break;
                case InEndOfFrame: host->startRoutine([](Probe* p, std::function<void(Probe&)> go) -> engine::Routine {
                    co_await engine::endOfFrame();
                    go(*p);
                }(host, launch)); break;
                case InInvoke: host->invoke("launch", 0.005f); break;
            }
            // The latest resume expected is in frame 4, so six more frames leave room to catch a
            // late one.
            game.runFrames(6);
            auto r = trace.with(" r ");
            ASSERT_EQ(r.size(), 2u);
            // Only endOfFrame depends on where the routine was started; the other waits carry a
            // fixed offset.
            const uint64_t offset = k.offset < 0 ? c.endOfFrameOffset : static_cast<uint64_t>(k.offset);
            EXPECT_EQ(r[0].substr(0, 2), "2 ") << r[0];
            EXPECT_EQ(r[1].substr(0, r[1].find(' ')), std::to_string(2 + offset)) << r[1];
        }
}

TEST(RoutineTiming, OneFrameRunsInputPumpsStartsUpdatesRoutinesInvokesEndOfFrameThenTheLoad) {
    Harness game;
    Trace trace(game.app());
    Probe* a = nullptr;
    Probe* late = nullptr;
    game.addScene("S", [&](engine::Scene& s) {
        a = &s.create("a").add<Probe>(trace, "a");
        a->noteUpdates = true;
        auto& button = s.create("button").add<engine::Button>();
        button.addListener([&] { trace.note("click"); });
        auto& lateObject = s.create("late");
        late = &lateObject.add<Probe>(trace, "late");
        late->noteUpdates = true;
        lateObject.setActive(false);
    });
    game.addScene("T", engine_test::probes(trace, {"t"}));
    game.load("S");
    game.app().addPump([&] { trace.note("pump"); });
    game.runFrames(2);
    a->method("m");
    // The load is asked for in the end-of-frame phase but takes place after it: the routine still
    // notes "after load", and only then does the new scene's script awake, in the same frame. Its
    // start hook waits for frame 4.
    a->startRoutine([](Probe* p, engine::App* app) -> engine::Routine {
        co_await engine::endOfFrame();
        p->note("eof");
        app->scenes().load("T");
        p->note("after load");
    }(a, &game.app()));
    // Started between frames 2 and 3, so its next frame is 3, the one under test.
    a->startRoutine(steps(a, "r", {nextFrame()}));
    a->invoke("m", 0);
    late->gameObject().setActive(true);
    game.input().queueClick("button");
    // Drops what the setup noted, such as the routine's immediate "r 0", so that the list holds
    // frame 3 alone and can be compared whole.
    trace.clear();
    game.runFrames(1);
    EXPECT_EQ(trace.events, (Events{at(3, "click"), at(3, "pump"), at(3, "late start"), at(3, "a update"), at(3, "late update"),
                                    at(3, "a r 1"), at(3, "a invoked m"), at(3, "a eof"), at(3, "a after load"), at(3, "t awake")}));
    game.runFrames(1);
    EXPECT_EQ(trace.events.back(), at(4, "t start"));
}

// The order of the members matters: trace is built from game.app(), so game must come first.
// Loading S fills p afresh; loading Other leaves p as it was, pointing at scripts that no longer
// exist.
struct RoutineControl : ::testing::Test {
    Harness game;
    Trace trace{game.app()};
    std::vector<Probe*> p;
    void SetUp() override {
        game.addScene("S", engine_test::probes(trace, {"a", "b"}, &p));
        game.addScene("Other", engine_test::probes(trace, {"o"}));
        game.load("S");
        game.runFrames(1);
        // Removes the awake and start notes. The clock stays at frame 1, which is why steps run
        // inside a start call are expected there.
        trace.clear();
    }
    Events r(const std::string& name = " r ") { return trace.with(name); }
};

TEST_F(RoutineControl, StoppedHandleKeepsItsPlaceAndResumesAtOnceWhenStartedAgain) {
    // makeRoutine only wraps the coroutine; nothing is noted until startRoutine runs its first
    // part.
    auto h = engine::makeRoutine(steps(p[0], "r", {waitFor(1), waitFor(1), waitFor(1)}), "r");
    p[0]->startRoutine(h);
    // 0.5 s is 100 frames and the 3 s below are 600, so the restart comes at frame 1 + 100 + 600 =
    // 701. The stop falls halfway through the first wait of 1 s.
    game.runFor(0.5);
    p[0]->stopRoutine(h);
    game.runFor(3);
    EXPECT_EQ(r(), (Events{at(1, "a r 0")})) << "a stopped routine never resumes";
    p[0]->startRoutine(h);  // at frame 701: the pending wait is dropped
    EXPECT_EQ(r().back(), at(701, "a r 1"));
    p[0]->startRoutine(h);  // started again while waiting: the next step runs now
    EXPECT_EQ(r().back(), at(701, "a r 2"));
    // The third wait counts from the restart at frame 701, so it ends 200 frames later, in 901.
    game.runFor(1);
    EXPECT_EQ(r(), (Events{at(1, "a r 0"), at(701, "a r 1"), at(701, "a r 2"), at(901, "a r 3")}));
    EXPECT_TRUE(h->done());
    p[0]->startRoutine(h);  // finished: nothing happens
    game.runFrames(3);
    EXPECT_EQ(r().size(), 4u);
}

TEST_F(RoutineControl, StoppingFromInsideItsOwnStepRunsThatStepToItsNextWait) {
    struct Case {
        const char* how;
        std::function<void(Probe&)> stop;
    };
    const Case cases[] = {
        {"by handle", [](Probe& q) { q.stopRoutine(q.self); }},
        {"by name", [](Probe& q) { q.stopRoutine(std::string("self")); }},
        {"all of the script", [](Probe& q) { q.stopAllRoutines(); }},
        {"by deactivating the owner", [](Probe& q) { q.gameObject().setActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        trace.clear();
        p[0]->gameObject().setActive(true);
        // The handle is kept on the probe so that the stop functions can reach it from inside the
        // routine, and it carries the name "self" for the stop by name. A coroutine gives up
        // control only at a co_await, so the step still notes "s 1 after stop" before the stop
        // takes hold.
        p[0]->self = engine::makeRoutine([](Probe* q, std::function<void(Probe&)> stop) -> engine::Routine {
            q->note("s 0");
            co_await engine::nextFrame();
            stop(*q);
            q->note("s 1 after stop");
            co_await engine::nextFrame();
            q->note("s 2");
        }(p[0], c.stop), "self");
        p[0]->startRoutine(p[0]->self);
        // Without the stop, "s 2" would come two frames after the start, so five frames are enough
        // to show that it does not.
        game.runFrames(5);
        ASSERT_EQ(r(" s ").size(), 2u);
        // The frame number is cut off at the first space because the clock runs on from case to
        // case.
        EXPECT_EQ(r(" s ")[1].substr(r(" s ")[1].find(' ')), " a s 1 after stop");
        // Needed for the case that deactivates the object, as an inactive owner cannot start a
        // routine.
        p[0]->gameObject().setActive(true);
        p[0]->startRoutine(p[0]->self);
        EXPECT_EQ(r(" s ").back().substr(r(" s ").back().find(' ')), " a s 2") << "started again, it resumes at once";
    }
}

TEST_F(RoutineControl, StartedAgainFromInsideItsOwnStepCarriesOn) {
    // Unlike a start while the routine waits, this one comes while its step is running, so it does
    // not run the next step at once. It only cancels the stop: "r 1" follows in frame 2 and "r 2"
    // after a normal wait in frame 3.
    p[0]->self = engine::makeRoutine([](Probe* q) -> engine::Routine {
        co_await engine::nextFrame();
        q->stopRoutine(q->self);
        q->startRoutine(q->self);
        q->note("r 1");
        co_await engine::nextFrame();
        q->note("r 2");
    }(p[0]));
    p[0]->startRoutine(p[0]->self);
    game.runFrames(3);
    EXPECT_EQ(r(), (Events{at(2, "a r 1"), at(3, "a r 2")}));
}

TEST_F(RoutineControl, StopAllStopsEveryRoutineStartedOnTheScriptWhoeverStartedIt) {
    p[0]->method("m");
    p[0]->startRoutine(steps(p[0], "own", {waitFor(0.1f)}));
    p[1]->onStart = nullptr;
    // b starts a routine on a, and one on itself.
    p[0]->startRoutine(steps(p[1], "fromB", {waitFor(0.1f)}));
    p[1]->startRoutine(steps(p[1], "onB", {waitFor(0.1f)}));
    p[0]->invoke("m", 0.1f);
    // Ownership follows the script startRoutine was called on, not the one the routine writes its
    // notes through. So this stops "fromB", which notes as b but was started on a, and leaves
    // "onB" alone.
    p[0]->stopAllRoutines();
    game.runFor(0.2);
    // The leading space makes the filter match step number 1 and not a frame number, which stands
    // at the start of the text.
    EXPECT_EQ(trace.with(" 1"), (Events{at(21, "b onB 1")}));
    EXPECT_EQ(trace.with("invoked"), (Events{at(21, "a invoked m")})) << "invokes are not routines";
}

TEST_F(RoutineControl, StopByNameStopsOnlyThatNameOnThatScript) {
    // Two long names alike in their first fifty characters, and short ones.
    const std::string common(50, 'n');
    // They differ only in character 51, so a comparison cut to fifty characters would stop both.
    const std::string longA = common + "A", longB = common + "B";
    const std::string names[] = {"x", "y", longA, longB};  // outlive the routines named after them
    for (auto* q : p)
        for (const std::string& n : names) q->startRoutine(steps(q, n, {waitFor(0.1f)}), n.c_str());
    p[0]->stopRoutine(std::string("x"));
    p[0]->stopRoutine(longA);
    p[0]->stopRoutine(std::string("nothing"));
    game.runFor(0.2);
    // Eight routines were started, four on each script. Script a loses x and longA, b keeps all
    // four, and the unknown name changes nothing, which leaves six.
    EXPECT_EQ(trace.with(" 1"), (Events{at(21, "a y 1"), at(21, "a " + longB + " 1"), at(21, "b x 1"), at(21, "b y 1"),
                                        at(21, "b " + longA + " 1"), at(21, "b " + longB + " 1")}));
}

TEST_F(RoutineControl, DeactivatingTheOwnerOrItsParentStopsItsRoutinesAndAnInactiveOwnerStartsNone) {
    // Announces the error that starting a routine on the inactive child logs at the end of this
    // test.
    game.expectErrors("the game object 'child' is inactive");
    auto& child = game.scene().create("child", &p[1]->gameObject());
    auto& c = child.add<Probe>(trace, "c");
    auto h = engine::makeRoutine(steps(&c, "r", {waitFor(0.1f), waitFor(0.1f)}));
    c.startRoutine(h);
    // Only the parent is switched off; the child's own flag stays on, yet its routines stop too.
    p[1]->gameObject().setActive(false);
    game.runFor(0.3);
    p[1]->gameObject().setActive(true);
    game.runFor(0.3);
    EXPECT_EQ(r(), (Events{at(1, "c r 0")})) << "activating again does not resume it";
    // Two runs of 0.3 s are 60 frames each, so this is frame 121. The stopped handle is still
    // usable and runs its next step at once.
    c.startRoutine(h);
    EXPECT_EQ(r().back(), at(121, "c r 1"));

    // This time the owner is inactive before the start. The routine would note "never 0" in its
    // first part, so an empty result shows that not even that ran.
    child.setActive(false);
    c.startRoutine(steps(&c, "never", {}));
    EXPECT_TRUE(trace.with("never").empty());
    EXPECT_TRUE(game.log().contains("inactive"));
}

// A local whose destructor records that the routine's frame was destroyed.
struct Guard {
    // Not owned. The trace must outlive the routine's frame, since the destructor writes to it.
    Trace* trace;
    std::string what;
    ~Guard() { trace->note(what + " destroyed"); }
};

TEST_F(RoutineControl, UnloadingTheSceneDestroysItsRoutinesWithoutResumingThem) {
    engine::GameObject* target = &p[0]->gameObject();
    // Used twice, once for a routine left waiting and once for one that is stopped, to show that
    // unloading destroys both kinds.
    auto body = [](Probe* q, engine::GameObject* o, std::string name) -> engine::Routine {
        Guard g{q->trace, name};
        q->note(name + " 0");
        co_await engine::wait(0.05f);
        o->setActive(!o->activeSelf());  // would touch freed memory if resumed after unload
        q->note(name + " 1");
    };
    auto running = engine::makeRoutine(body(p[0], target, "running"));
    auto stopped = engine::makeRoutine(body(p[1], target, "stopped"));
    p[0]->startRoutine(running);
    p[1]->startRoutine(stopped);
    p[1]->stopRoutine(stopped);
    // Asks for the load itself and then waits, so it is suspended in the old scene when that scene
    // goes.
    p[0]->startRoutine([](Probe* q) -> engine::Routine {
        Guard g{q->trace, "eof"};
        co_await engine::endOfFrame();
        q->scene().app().scenes().load("Other");
        co_await engine::nextFrame();
        q->note("eof resumed");
    }(p[0]));
    game.runFrames(1);
    EXPECT_EQ(game.app().scenes().currentName(), "Other");
    auto destroyed = trace.with("destroyed");
    // The order in which the frames are destroyed is not part of the check, so the notes are
    // sorted before comparing.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (Events{at(2, "eof destroyed"), at(2, "running destroyed"), at(2, "stopped destroyed")}));
    // Runs 40 frames, well past the 0.05 s wait, to give a routine left in a list the chance to
    // resume.
    game.runFor(0.2);
    EXPECT_TRUE(trace.with(" 1").empty());
    EXPECT_TRUE(trace.with("resumed").empty());
    // The handles outlive the scene and the coroutine frames, and report done even though neither
    // body ran to its end.
    EXPECT_TRUE(running->done() && stopped->done());
}

TEST_F(RoutineControl, HandlesKeptAfterTheirSceneIsGoneDoNothing) {
    auto h = engine::makeRoutine(steps(p[0], "r", {waitFor(0.1f), waitFor(0.1f)}));
    p[0]->startRoutine(h);
    game.load("Other");
    // The scripts in p went with scene S, so the old handle is started on a script of the new
    // scene. That neither resumes it nor moves it over.
    auto* o = game.scene().findObjectOfType<Probe>();
    o->startRoutine(h);
    game.runFor(0.3);
    EXPECT_EQ(r(), (Events{at(1, "a r 0")}));
}

TEST_F(RoutineControl, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    game.expectErrors("Routine 'thrower' ended by an exception: boom");
    game.expectErrors("ended by an exception: at once");
    auto h = engine::makeRoutine([](Probe* q) -> engine::Routine {
        q->note("r 0");
        co_await engine::nextFrame();
        throw std::runtime_error("boom");
        q->note("r never");
    }(p[0]), "thrower");
    p[0]->startRoutine(h);
    // Due in the same frame as the throw and again in the next; its three notes show that the
    // exception did not disturb the other routines.
    p[0]->startRoutine(steps(p[0], "other", {nextFrame(), nextFrame()}));
    game.runFrames(3);
    EXPECT_TRUE(h->done());
    EXPECT_TRUE(game.log().contains("thrower"));
    EXPECT_TRUE(game.log().contains("boom"));
    EXPECT_EQ(trace.with("other").size(), 3u);
    p[0]->startRoutine(h);
    EXPECT_TRUE(trace.with("never").empty());

    // The co_return makes this lambda a coroutine. Without it the throw would happen while the
    // argument is evaluated, before startRoutine is entered; with it the exception arises in the
    // first part and is logged, not passed on to the caller.
    p[0]->startRoutine([]() -> engine::Routine { throw std::runtime_error("at once"); co_return; }());
    EXPECT_TRUE(game.log().contains("at once"));
}

TEST_F(RoutineControl, UntilResumesInTheFrameItsConditionHoldsCheckedAfterThePumps) {
    bool done = false;
    uint64_t finishAt = 5;
    // The flag turns true in the pumps of frame 5. A resume in that same frame shows that the
    // condition is asked after them; asked before, it would hold only in frame 6.
    game.app().addPump([&] { if (game.app().clock().frameCount() == finishAt) done = true; });
    p[0]->startRoutine([](Probe* q, bool* flag) -> engine::Routine {
        q->note("r 0");
        co_await engine::until([flag] { return *flag; });
        q->note("r 1");
    }(p[0], &done));
    game.runFrames(10);
    EXPECT_EQ(r(), (Events{at(1, "a r 0"), at(5, "a r 1")}));
}

// A condition is script code: what it stops holds even when it answers true.
TEST_F(RoutineControl, ARoutineStoppedByItsOwnConditionDoesNotResume) {
    struct Case {
        const char* how;
        std::function<void(Probe&, engine::RoutineHandle&)> stop;
    };
    const Case cases[] = {
        {"by its handle", [](Probe& q, engine::RoutineHandle& h) { q.stopRoutine(h); }},
        {"with every routine of its script", [](Probe& q, engine::RoutineHandle&) { q.stopAllRoutines(); }},
        {"by deactivating its object", [](Probe& q, engine::RoutineHandle&) { q.gameObject().setActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh scene for each case, as the last one leaves the object inactive. The load also
        // refills p, so the script is looked up again afterwards.
        game.load("S");
        game.runFrames(1);
        trace.clear();
        Probe& a = *p[0];
        // Declared before it is assigned because the routine is given its address, and the
        // condition reads the handle through it only once the routine waits.
        engine::RoutineHandle h;
        h = engine::makeRoutine([](Probe* q, engine::RoutineHandle* self, const Case* how) -> engine::Routine {
            q->note("r 0");
            co_await engine::until([q, self, how] {
                how->stop(*q, *self);
                return true;
            });
            q->note("r 1");
        }(&a, &h, &c), "r");
        const uint64_t f = game.app().clock().frameCount();
        a.startRoutine(h);
        game.runFrames(3);
        EXPECT_EQ(r(), (Events{at(f, "a r 0")}));
        EXPECT_FALSE(h.underWay());
    }
}

TEST_F(RoutineControl, AConditionIsAskedOnceAFrameOnlyWhileItsRoutineWaitsOnIt) {
    std::vector<uint64_t> asked;
    auto& clock = game.app().clock();
    // The long wait at the end keeps the routine alive after its condition is dropped or met, so
    // any further ask would still be recorded.
    auto waiter = [](Probe* q, std::function<bool()> condition) -> engine::Routine {
        co_await engine::until(std::move(condition));
        q->note("r 1");
        co_await engine::wait(1.0f);
    };
    // Never holds: asked in frames 2 and 3, not while stopped, not once started again.
    auto h = engine::makeRoutine(waiter(p[0], [&] { asked.push_back(clock.frameCount()); return false; }), "c");
    p[0]->startRoutine(h);
    game.runFrames(2);
    p[0]->stopRoutine(h);
    game.runFrames(2);
    // Now at frame 5. The restart drops the condition, notes "r 1" at once and goes on to the wait
    // of 1 s, so the three frames that follow add no ask.
    p[0]->startRoutine(h);
    game.runFrames(3);
    EXPECT_EQ(asked, (std::vector<uint64_t>{2, 3}));
    // Holds at the first ask: asked once.
    asked.clear();
    p[1]->startRoutine(waiter(p[1], [&] { asked.push_back(clock.frameCount()); return true; }));
    game.runFrames(3);
    EXPECT_EQ(asked, (std::vector<uint64_t>{9}));
    EXPECT_EQ(r(" r 1"), (Events{at(5, "a r 1"), at(9, "b r 1")}));
}

TEST_F(RoutineControl, RoutinesDueInOneFrameResumeInStartOrderAndAStopByAnEarlierOneHolds) {
    // Made first so that the routine below can be handed its handle, but started after it. All
    // four routines are due in frame 21, and "late" is stopped before its turn comes.
    auto late = engine::makeRoutine(steps(p[1], "late", {waitFor(0.1f)}));
    p[0]->startRoutine([](Probe* q, engine::RoutineHandle other) -> engine::Routine {
        co_await engine::wait(0.1f);
        q->note("first stops late");
        q->stopRoutine(other);
    }(p[0], late));
    p[1]->startRoutine(late);
    p[1]->startRoutine(steps(p[1], "kept", {waitFor(0.1f)}));
    p[0]->startRoutine(steps(p[0], "last", {waitFor(0.1f)}));
    game.runFor(0.2);
    EXPECT_EQ(trace.with(" 1"), (Events{at(21, "b kept 1"), at(21, "a last 1")}));
    EXPECT_EQ(trace.with("first"), (Events{at(21, "a first stops late")}));
    EXPECT_LT(std::find(trace.events.begin(), trace.events.end(), at(21, "a first stops late")) - trace.events.begin(),
              std::find(trace.events.begin(), trace.events.end(), at(21, "b kept 1")) - trace.events.begin());
}

// A routine stopped and started again keeps its place among those due with it, unless it was
// unlisted while stopped; then it comes after every routine started before, as a new one would.
TEST(RoutineOrder, AnUnlistedRoutineStartedAgainComesAfterThoseStartedBeforeIt) {
    struct Case {
        const char* how;
        bool unlisted;
        bool fromARoutine;  // restarted in the due phase, by a routine before it in the order
        // The events of the frame 20 after the restart, without their frame numbers.
        Events order;
    };
    const Case cases[] = {
        {"started again between frames", false, false, {"a x 2", "b y 1"}},
        {"unlisted between frames", true, false, {"b y 1", "a x 2"}},
        {"started again by an earlier routine", false, true, {"a x 2", "b y 2"}},
        {"unlisted by an earlier routine", true, true, {"b y 2", "a x 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Harness game;
        Trace trace{game.app()};
        std::vector<Probe*> p;
        game.addScene("S", engine_test::probes(trace, {"a", "b"}, &p));
        game.load("S");
        game.runFrames(1);
        trace.clear();
        auto x = engine::makeRoutine(steps(p[0], "x", {waitFor(0.1f), waitFor(0.1f), waitFor(0.1f)}));
        auto restart = [&, x] {
            p[0]->stopRoutine(x);
            // Takes the stopped routine off the scheduler's list, which costs it its place; the
            // start below then adds it at the end, behind y.
            if (c.unlisted) game.scene().routines().unlist(x);
            p[0]->startRoutine(x);
        };
        if (c.fromARoutine)
            p[1]->startRoutine([](std::function<void()> f) -> engine::Routine {
                // Ends in frame 21, when x is due as well. Being started first, this routine runs
                // before x, so the restart replaces x's own resume in that frame.
                co_await engine::wait(0.1f);
                f();
            }(restart));
        p[0]->startRoutine(x);
        p[1]->startRoutine(steps(p[1], "y", {waitFor(0.1f), waitFor(0.1f), waitFor(0.1f)}));
        const uint64_t restartFrame = c.fromARoutine ? 21 : 1;
        if (!c.fromARoutine) restart();
        // Both lengths end 20 frames after the restart: in frame 41 when a routine does it, in
        // frame 21 otherwise.
        game.runFor(c.fromARoutine ? 0.2 : 0.1);
        // Its wait dropped, x ran a step at once, and no other in that frame; its next step
        // comes a wait later, with one of y's.
        EXPECT_EQ(trace.with(" x "), (Events{at(1, "a x 0"), at(restartFrame, "a x 1"), at(restartFrame + 20, "a x 2")}));
        Events order;
        for (const auto& e : trace.events)
            if (e.starts_with(std::to_string(restartFrame + 20) + " ")) order.push_back(e.substr(e.find(' ') + 1));
        EXPECT_EQ(order, c.order);
        // x and y each have a wait left, and the restarting routine has finished.
        EXPECT_EQ(game.scene().routines().running(), 2u);
    }
}

// Where a stop falls in its frame: the due phase has come to the routine's place (this frame
// counts) or not yet (the one before does).
TEST_F(RoutineControl, AStopKeepsTheLastFrameWhoseDuePhaseCameToTheRoutine) {
    auto& routines = game.scene().routines();
    // A slot for one action in the next pump phase. The pump empties it before calling, so the
    // action runs once.
    std::function<void()> inPump;
    game.app().addPump([&] {
        if (auto f = std::exchange(inPump, nullptr)) f();
    });
    // The wait of 100 s is 20000 frames, so this routine is never due during the test and only the
    // stops change its state.
    auto start = [&] {
        auto t = engine::makeRoutine(steps(p[1], "t", {waitFor(100)}), "t");
        p[1]->startRoutine(t);
        return t;
    };
    auto frame = [&] { return game.app().clock().frameCount(); };

    auto between = start();
    game.runFrames(2);
    EXPECT_EQ(routines.lastDueFrame(*between), frame()) << "between frames, the frame just run";
    EXPECT_EQ(between->stopDueFrame, engine::RoutineState::kRunning);
    p[1]->stopRoutine(between);
    EXPECT_EQ(between->stopDueFrame, frame());

    auto fromPump = start();
    inPump = [&] { p[0]->stopRoutine(fromPump); };
    game.runFrames(1);
    EXPECT_EQ(fromPump->stopDueFrame, frame() - 1) << "the pumps come before the due phase";

    // A routine due in the same frame, before or after it in start order.
    auto stopper = [&](engine::RoutineHandle* other) {
        p[0]->startRoutine([](Probe* q, engine::RoutineHandle* o) -> engine::Routine {
            co_await engine::wait(0.01f);
            q->stopRoutine(*o);
        }(p[0], other));
    };
    engine::RoutineHandle later;
    stopper(&later);
    // Started after its stopper, so the due phase has not come to it when the stop falls and the
    // frame before counts. Below, the order is reversed and the current frame counts.
    later = start();
    game.runFrames(2);
    EXPECT_EQ(later->stopDueFrame, frame() - 1) << "stopped by a routine before it";
    engine::RoutineHandle earlier = start();
    stopper(&earlier);
    game.runFrames(2);
    EXPECT_EQ(earlier->stopDueFrame, frame()) << "stopped by a routine after it";

    auto atTheEnd = start();
    p[0]->startRoutine([](Probe* q, engine::RoutineHandle* o) -> engine::Routine {
        co_await engine::endOfFrame();
        q->stopRoutine(*o);
    }(p[0], &atTheEnd));
    game.runFrames(1);
    EXPECT_EQ(atTheEnd->stopDueFrame, frame()) << "the end of the frame comes after its due phase";

    // The restart drops the wait of 100 s and runs the one step left, so the routine finishes
    // inside this call; the field goes back to kRunning all the same.
    p[1]->startRoutine(atTheEnd);
    EXPECT_EQ(atTheEnd->stopDueFrame, engine::RoutineState::kRunning) << "started again";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Handle counts and the scheduler's lists are not atomic: debug builds stop on use from
// another thread.

#ifndef NDEBUG
#include <thread>

namespace {

TEST(RoutineThreads, UseFromAnotherThreadStopsADebugBuild) {
    // In this style the death test runs in a freshly started copy of the test program and not in a
    // bare fork, which matters because the statements start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Harness game;
    game.addScene("S", [](engine::Scene& s) { s.create("a"); });
    game.load("S");
    auto h = engine::makeRoutine([]() -> engine::Routine { co_await engine::nextFrame(); }());
    // Joins before returning, so the two threads never touch the handle at the same time. It is
    // the thread's identity that trips the check, not a race.
    auto elsewhere = [](std::function<void()> f) { std::thread(std::move(f)).join(); };
    // The statement dies in a child process, so h and the scene are unchanged here and can be used
    // again below.
    EXPECT_DEATH(elsewhere([&] { engine::RoutineHandle copy = h; }), "thread that made the routine");
    EXPECT_DEATH(elsewhere([&] { game.scene().routines().runDue(); }), "thread that made the scene");
    engine::RoutineHandle copy = h;  // the main thread may
    EXPECT_EQ(copy, h);
}

}  // namespace
#endif
