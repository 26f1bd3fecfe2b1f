/*
 * Sets up one harness per account against a shared loopback backend and steps them all together.
 * The constructor installs the backend's answers, then creates each harness and stores its
 * account, and last hands the app pointers to the stepper. From then on until() alternates between
 * waiting for network activity and running a frame through the stepper, so all instances advance
 * together.
 */
#include "tests/support/online_instances.hpp"

#include <nlohmann/json.hpp>

#include <chrono>

#include "game/mainscene/backend/app_preferences.hpp"
#include "game/shared/build_settings.hpp"
#include "platform/http/http_client.hpp"

namespace testing_support {

namespace {

// Numbering starts at 1: the second account has u_id "102", username "player2" and picture "2".
std::vector<OnlineAccount> numberedAccounts(int count) {
    std::vector<OnlineAccount> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({std::to_string(100 + i), "player" + std::to_string(i), "500", "Player " + std::to_string(i),
                       std::to_string(i)});
    return out;
}

// A reply of the account checks: "success" with the user record of the posted u_id.
Reply accountReply(const std::vector<OnlineAccount>& accounts, const ReceivedRequest& request) {
    for (const auto& a : accounts)
        if (a.u_id == request.field("u_id")) {
            const nlohmann::json user = {{"u_id", a.u_id},
                                         {"username", a.username},
                                         {"coins", a.coins},
                                         {"u_f_name", a.u_f_name},
                                         {"profile_picture", a.profile_picture},
                                         {"is_mobile_verified", "1"}};
            return {200, nlohmann::json{{"res", "success"}, {"message", "ok"}, {"user_info", user}}.dump()};
        }
    // An unknown user is also answered with status 200; only the "res" field tells failure from
    // success.
    return {200, R"({"res":"failure","message":"no such user"})"};
}

}  // namespace

OnlineInstances::OnlineInstances(int count, uint64_t seed) : OnlineInstances(numberedAccounts(count), seed) {}

OnlineInstances::OnlineInstances(std::vector<OnlineAccount> accounts, uint64_t seed) : accounts_(std::move(accounts)) {
    backend_.reply("probe", {200, "ok"});
    // The handlers run on the server thread, so each captures its own copy of the accounts instead
    // of reading accounts_.
    for (const char* check : {"checkGuestLoginNew.php", "guest_login_new.php"})
        backend_.handle(check, [accounts = accounts_](const ReceivedRequest& r) { return accountReply(accounts, r); });
    std::vector<engine::App*> apps;
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        Harness::Options options;
        // Each instance gets its own seed: with seed 5, three instances use 5, 6 and 7.
        options.seed = seed + i;
        harnesses_.push_back(std::make_unique<GameHarness>(options));
        storeAccount(*harnesses_.back(), accounts_[i]);
        apps.push_back(&harnesses_.back()->app());
    }
    stepper_ = std::make_unique<app::Instances>(std::move(apps), seed, false);  // the harness registered the scenes
}

OnlineInstances::~OnlineInstances() {
    // The stepper was given raw pointers to the apps, so it goes before the harnesses that own
    // them.
    stepper_.reset();
    harnesses_.clear();  // each checks its error lines
}

void OnlineInstances::storeAccount(GameHarness& game, const OnlineAccount& account) {
    auto& settings = game::BuildSettings::of(game.app());
    settings.set("API_PATH", backend_.root() + "api/");
    settings.set("probeUrl", backend_.root() + "probe");
    settings.set("probeUrlSite", backend_.root() + "site/");
    game::AppPreferences::setApiServicesPreferences(game.app());
    auto& s = game.store();
    s.setString("soundMuted", "true");
    s.setString("isLoggedIn", "true");
    s.setString("login_type", "online");
    s.setString("u_id", account.u_id);
    s.setString("username", account.username);
    s.setString("u_f_name", account.u_f_name);
    s.setString("coins", account.coins);
    s.setString("profile_picture", account.profile_picture);
    s.setString("is_mobile_verified", "1");
}

bool OnlineInstances::until(const std::function<bool()>& done, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Waits on the first instance with a request in flight and then leaves the loop, so a
        // round has at most one wait however many instances there are. With nothing in flight the
        // frame runs at once.
        for (auto& h : harnesses_)
            if (auto* http = h->app().find<platform::HttpClient>(); http && http->inFlight() > 0) {
                http->waitForActivity(2);
                break;
            }
        stepper_->runFrame();
    }
    return true;
}

}  // namespace testing_support
