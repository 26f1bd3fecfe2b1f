/*
 * Checks which log lines make a test that uses the harness fail, and with what message. A table
 * pairs a short run on a fresh game with the failure it must produce, or null for none. The
 * verdict comes when the game is destroyed, so each round builds its own and lets it go out of
 * scope.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/behaviour.hpp"
#include "tests/support/harness.hpp"

namespace {

using testing_support::Harness;

class Host : public engine::Behaviour {};

engine::Routine throws() {
    co_await engine::nextFrame();
    throw std::runtime_error("boom");
}

// A harness whose scene has one script to start routines on.
struct Game {
    // The scene's builder captures this and fills in host while the scene loads, so a Game has to
    // stay at one address.
    Harness harness;
    Host* host = nullptr;
    Game() {
        harness.addScene("S", [this](engine::Scene& s) { host = &s.create("host").add<Host>(); });
        harness.load("S");
    }
};

// What a test does with its harness, and the failure the harness reports when it ends.
TEST(HarnessLog, ErrorLinesFailTheTestUnlessDeclared) {
    struct Case {
        const char* name;
        std::function<void(Game&)> run;
        const char* failure;  // null: none
    };
    const Case cases[] = {
        {"an exception escapes a routine", [](Game& g) { g.host->startRoutine(throws(), "thrower"); g.harness.runFrames(2); },
         "An exception escaped: ERROR: Routine 'thrower' ended by an exception: boom"},
        {"an error line", [](Game& g) { g.harness.log().error("disk full"); }, "An error in the log: ERROR: disk full"},
        {"an error line, then the log is cleared", [](Game& g) { g.harness.log().error("disk full"); g.harness.log().clear(); },
         "disk full"},
        {"an error line before a restart", [](Game& g) { g.harness.log().error("disk full"); g.harness.restart(); }, "disk full"},
        {"a declared exception",
         [](Game& g) {
             g.harness.expectErrors("boom");
             g.host->startRoutine(throws());
             g.harness.runFrames(2);
         },
         nullptr},
        {"a declared error among ordinary lines",
         [](Game& g) {
             g.harness.expectErrors("disk");
             g.harness.log().write("disk full, but not an error");
             g.harness.log().error("disk full");
         },
         nullptr},
        {"a declared error that never comes", [](Game& g) { g.harness.expectErrors("disk full"); }, "An expected error never came: disk full"},
        {"ordinary lines only", [](Game& g) { g.harness.log().write("ERROR in the middle is not an error line"); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The game lives inside the macro's statement so that its destructor runs while failures
        // are being caught. The macro wants exactly one non-fatal failure containing the text.
        // Without an expected failure, the game ends outside the macro and a complaint fails this
        // test directly.
        if (c.failure) {
            EXPECT_NONFATAL_FAILURE(
                {
                    Game g;
                    c.run(g);
                },
                c.failure);
        } else {
            Game g;
            c.run(g);
        }
    }
}

}  // namespace
