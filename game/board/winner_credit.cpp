#include "game/board/winner_credit.hpp"

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

void WinnerCredit::awake() {
    // A new match: no credit of it is under way.
    app().state<AppState>().isWinnerCreditInFlight = false;
}

void WinnerCredit::credit(const std::string& winnerType, int amount, std::function<void()> onPost, Done done) {
    auto& state = app().state<AppState>();
    auto& s = store();
    if (s.getString("isWinnerCreditUpdated") == "yes") {
        log().write("WinnerCredit: the prize of this match is already credited");
        if (done) done(Outcome::AlreadyCredited);
        return;
    }
    if (state.isWinnerCreditInFlight) {
        log().write("WinnerCredit: a credit is already under way");
        if (done) waiting_.push_back(std::move(done));
        return;
    }
    // Owed before anything is tried: a credit that does not go through is posted again by the
    // main scene.
    s.setString("isWinnerCreditUpdated", "no");
    s.setString("winner_credit_coins_amount", std::to_string(amount));
    s.setString("winner_credit_game_type", s.getString("gameType"));
    s.setString("winner_credit_numofplayers", std::to_string(s.getInt("numOfPlayers")));
    s.setString("winner_credit_winnerType", winnerType);
    s.save();
    state.isWinnerCreditInFlight = true;
    if (done) waiting_.push_back(std::move(done));
    startRoutine(creditCoins(winnerType, amount, std::move(onPost)), "creditCoins");
}

engine::Routine WinnerCredit::creditCoins(std::string winnerType, int amount, std::function<void()> onPost) {
    bool connected = false;
    bool probed = false;
    startRoutine(checkInternetConnection(app(), ProbeTarget::probeUrl, [&connected, &probed](bool ok) {
                     connected = ok;
                     probed = true;
                 }),
                 "checkInternetConnection");
    co_await engine::until([&probed] { return probed; });
    if (!connected) {
        finish(Outcome::Failed);
        co_return;
    }
    const std::string gameType = store().getString("winner_credit_game_type");
    if (gameType != "OMP" && gameType != "PWF") {
        finish(Outcome::Failed);
        co_return;
    }
    if (onPost) onPost();

    bool ended = false;
    Outcome outcome = Outcome::Failed;
    auto onReply = [this, &ended, &outcome](const ApiRespone& r) {
        ended = true;
        if (!r.succeeded()) return;
        // Applied once: a reply that finds the prize already credited changes nothing.
        if (store().getString("isWinnerCreditUpdated") != "no") {
            outcome = Outcome::AlreadyCredited;
            return;
        }
        AppPreferences::setLoginPreferences(app(), r.user_info);
        store().setString("isWinnerCreditUpdated", "yes");
        store().save();
        outcome = Outcome::Credited;
    };
    auto onFailure = [this, &ended](RequestFailure f) {
        ended = true;
        if (f == RequestFailure::Network) log().write("Server Down,Please Try After Sometime!");
    };
    startRoutine(postForm(app(), ApiServices::getUpdateCoinsPath(app()),
                          ApiServices::getUpdateCoinsData(app(), std::to_string(amount), "credit", winnerType, "coin", ""),
                          "creditCoins", onReply, onFailure),
                 "postForm");
    co_await engine::until([&ended] { return ended; });
    finish(outcome);
}

void WinnerCredit::finish(Outcome outcome) {
    app().state<AppState>().isWinnerCreditInFlight = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(outcome);
}

}  // namespace game
