#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/prize_credit.hpp"
#include "game/mainscene/store/store_credit.hpp"
#include "game/shared/build_settings.hpp"
#include "platform/http/http_client.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/loopback_backend.hpp"

namespace mainscene_testing {

constexpr const char* kAccount = R"({"u_id":"77","u_f_name":"Asha","username":"asha","coins":"00450",
                                     "profile_picture":"7","is_mobile_verified":"1"})";

inline std::string reply(const std::string& res, const std::string& message, const std::string& extra = "") {
    return R"({"res":")" + res + R"(","message":")" + message + R"(","user_info":)" + kAccount + extra + "}";
}

// The game's "MainScene" on a loopback backend whose probe answers, not yet loaded.
struct BackedMainScene {
    testing_support::GameHarness game;
    testing_support::LoopbackBackend server;

    explicit BackedMainScene(testing_support::Harness::Options options = {}) : game(std::move(options)) {
        useBackend(game);
        server.reply("probe", {200, "ok"});
        game.store().setString("soundMuted", "true");
    }
    // Points an instance at this backend and its probe.
    void useBackend(testing_support::GameHarness& instance) {
        auto& settings = game::BuildSettings::of(instance.app());
        settings.set("API_PATH", server.root() + "api/");
        settings.set("probeUrl", server.root() + "probe");
        settings.set("probeUrlSite", server.root() + "site/");
    }
    // The app killed now: its next run, on what the data folder holds on disk at this moment,
    // with this backend; no scene loaded. This run goes on beside it, saving to its own folder.
    std::unique_ptr<testing_support::GameHarness> killedAndStarted() {
        auto& folder = *killedFolders_.emplace_back(std::make_unique<testing_support::TempDir>());
        game.copyDataFolder(folder.path());
        auto next = std::make_unique<testing_support::GameHarness>(testing_support::Harness::Options{.dataFolder = folder.path()});
        useBackend(*next);
        return next;
    }
    // A logged-in account "77" as a login reply left it, with the configuration of that launch.
    void storeAccount() {
        game::AppPreferences::setApiServicesPreferences(game.app());
        auto& s = game.store();
        s.setString("isLoggedIn", "true");
        s.setString("u_id", "77");
        s.setString("u_f_name", "Ravi");
        s.setString("coins", "120");
        s.setString("profile_picture", "3");
    }
    void launch() {
        game.load("MainScene");
        game.runFrames(1);
    }
    bool until(const std::function<bool()>& done, double realSeconds = 10) {
        return testing_support::runUntil(game, done, realSeconds);
    }
    // Runs until no request is in flight, no credit is under way, and the scripts have
    // handled the last answer. A credit reads its answers in its own pump, which can run
    // before the web requests' pump: an answer that arrives in a frame is then read only in
    // the next one, so no request in flight alone does not tell that it was handled.
    void settle() {
        const auto idle = [&] {
            auto& app = game.app();
            const auto* http = app.find<platform::HttpClient>();
            const auto* prize = app.find<game::PrizeCredit>();
            const auto* store = app.find<game::StoreCredit>();
            return (!http || http->inFlight() == 0) && (!prize || !prize->busy()) && (!store || !store->busy());
        };
        for (int round = 0; round < 50; ++round) {
            ASSERT_TRUE(until(idle)) << "a request or a credit is still under way";
            game.runFrames(3);
            if (idle()) return;
        }
        FAIL() << "requests or credits kept starting: the scene never settled";
    }
    size_t posts(const std::string& file) const { return server.requestsTo(file).size(); }
    bool shown(const std::string& name) { return game.object(name).activeInHierarchy(); }
    std::string canvas() {
        std::string out;
        for (const char* c : {"LoadingCanvas", "LoginCanvas", "MainCanvas"})
            if (game.object(c).activeSelf()) out += out.empty() ? c : std::string("+") + c;
        return out;
    }
    std::string text(const std::string& name) { return game.component<engine::Text>(name).text; }
    // The message popup's heading while it shows, else "".
    std::string message() { return shown("NoInternetPanel") ? text("NoInternetHeading") : ""; }
    std::string picture() { return game.component<engine::RawImage>("u_profile_pic").texture; }

private:
    std::vector<std::unique_ptr<testing_support::TempDir>> killedFolders_;  // outlive the runs started on them
};

}  // namespace mainscene_testing
