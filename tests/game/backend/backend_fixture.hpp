#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/behaviour.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/loopback_backend.hpp"

namespace backend_testing {

// A script that hosts the routines under test.
class Caller : public engine::Behaviour {};

// What a postForm run ended with.
struct Outcome {
    bool ended = false;
    std::optional<game::ApiRespone> reply;
    std::optional<game::RequestFailure> failure;
};

// A game instance whose settings point at a loopback backend, with the configuration
// written as at a fresh launch.
struct BackendFixture : ::testing::Test {
    static constexpr const char* apiSegments = "k3v9q2x7m1p4z8/a1b2c3/";
    testing_support::Harness game;
    testing_support::LoopbackBackend server;
    Caller* caller = nullptr;

    void SetUp() override {
        game.addScene("Test", [this](engine::Scene& s) { caller = &s.create("caller").add<Caller>(); });
        game.addScene("Other", [](engine::Scene& s) { s.create("other"); });
        game.load("Test");
        auto& settings = game::BuildSettings::of(game.app());
        settings.set("API_PATH", server.root() + apiSegments);
        settings.set("probeUrl", server.root() + "probe");
        settings.set("probeUrlSite", server.root() + "site/");
        game::AppPreferences::setApiServicesPreferences(game.app());
    }

    engine::App& app() { return game.app(); }
    engine::KeyValueStore& store() { return game.store(); }

    // Posts through the shared poster on the caller script and waits for its end.
    Outcome post(const std::string& url, const platform::Form& form, double realSeconds = 10) {
        auto out = std::make_shared<Outcome>();
        caller->startRoutine(game::postForm(
            app(), url, form, "test",
            [out](const game::ApiRespone& r) {
                out->ended = true;
                out->reply = r;
            },
            [out](game::RequestFailure f) {
                out->ended = true;
                out->failure = f;
            }));
        EXPECT_TRUE(testing_support::runUntil(game, [&] { return out->ended; }, realSeconds)) << url;
        return *out;
    }
};

}  // namespace backend_testing
