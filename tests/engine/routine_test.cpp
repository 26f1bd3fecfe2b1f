#include <gtest/gtest.h>

#include <string>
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
    game.runFor(0.395);
    EXPECT_EQ(rec->steps.size(), 1u);
    game.runFor(0.005);
    EXPECT_EQ(rec->steps.size(), 3u);
}

}  // namespace
