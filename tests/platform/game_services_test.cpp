#include "platform/gameservices/game_services.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/harness.hpp"

namespace {

using platform::GameServices;
using platform::LocalGameServices;
using Outcome = LocalGameServices::Outcome;

TEST(LocalGameServices, RecordsWhatItWasAskedAndIsOnePerInstance) {
    testing_support::Harness a;
    testing_support::Harness b;
    // Both ways of asking must lead to the same object within one game, because the test
    // configures it through one type and reads it through the other. A second game has its own.
    auto& services = GameServices::of(a.app());
    EXPECT_EQ(&services, &LocalGameServices::of(a.app()));
    EXPECT_NE(&services, &GameServices::of(b.app()));

    // One flag differs from the others, so a config stored with its values mixed up could fail the
    // comparison.
    platform::GameServicesConfig config{true, true, false, true};
    services.initialize(config);
    services.enableDebugLog(true);
    services.activate();
    auto& local = LocalGameServices::of(a.app());
    ASSERT_EQ(local.initialized().size(), 1u);
    EXPECT_EQ(local.initialized()[0], config);
    EXPECT_EQ(local.debugLog(), std::vector<bool>{true});
    EXPECT_EQ(local.activations(), 1);
    // Setting up and activating is not a sign-in; only authenticate changes this state.
    EXPECT_FALSE(services.isSignedIn());
}

// Each outcome: the flag the completion gets and the signed-in state afterwards, delivered
// from the frame loop at its time, also when idle frames are skipped.
TEST(LocalGameServices, AnswersEachOutcomeAtItsTimeFromTheFrameLoop) {
    struct Case {
        Outcome outcome;
        bool success;
        bool signedIn;
    };
    // The third case shows that the two results are separate: the completion can report success
    // while nobody is signed in afterwards.
    for (const Case& c : {Case{Outcome::Success, true, true}, Case{Outcome::Failure, false, false},
                          Case{Outcome::SuccessWithoutPlayer, true, false}}) {
        for (bool skip : {false, true}) {
            // The tens tell the outcome, and the last digit is 1 when idle frames are skipped.
            SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + skip);
            testing_support::Harness game;
            auto& local = LocalGameServices::of(game.app());
            local.setOutcome(c.outcome, 2.0);
            auto owner = std::make_shared<int>();
            std::vector<std::pair<bool, double>> answers;
            local.authenticate(owner, [&](bool ok) { answers.push_back({ok, game.time()}); });
            EXPECT_TRUE(answers.empty()) << "never answered inside the request";
            const double asked = game.time();
            // The limit of five seconds lets a missing answer fail at the count below instead of
            // looping forever.
            while (answers.empty() && game.time() < asked + 5) {
                if (skip) game.app().skipIdleFrames(asked + 5);
                game.runFrames(1);
            }
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].first, c.success);
            EXPECT_GE(answers[0].second, asked + 2.0 - 1e-9);
            EXPECT_LT(answers[0].second, asked + 2.0 + 0.011);
            EXPECT_EQ(local.isSignedIn(), c.signedIn);
            // An answered request must leave the queue, or it could be answered again.
            EXPECT_EQ(local.pending(), 0u);
        }
    }
}

TEST(LocalGameServices, DropsTheCompletionOfAnOwnerThatIsGone) {
    testing_support::Harness game;
    auto& local = LocalGameServices::of(game.app());
    local.setOutcome(Outcome::Success, 0.5);
    int calls = 0;
    auto owner = std::make_shared<int>();
    local.authenticate(owner, [&](bool) { ++calls; });
    // The owner goes while the request is still waiting, half a second before its answer is due.
    owner.reset();
    game.runFor(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(local.isSignedIn()) << "the sign-in itself still happened";
    // The request is finished even though nobody was told, so it must not stay in the queue.
    EXPECT_EQ(local.pending(), 0u);
}

}  // namespace
