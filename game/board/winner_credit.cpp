#include "game/board/winner_credit.hpp"

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/connectivity_check.hpp"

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
    // Probe and post are awaited here, in this routine's own frame: nothing outlives it.
    auto probe = ConnectivityCheck::start(app(), ProbeTarget::probeUrl);
    while (!probe->done()) co_await probe->finished();
    if (!probe->connected()) {
        finish(Outcome::Failed);
        co_return;
    }
    const std::string gameType = store().getString("winner_credit_game_type");
    if (gameType != "OMP" && gameType != "PWF") {
        finish(Outcome::Failed);
        co_return;
    }
    if (onPost) onPost();

    const AccountWrite request = AppPreferences::beginAccountRequest(app());
    auto call = BackendCall::start(app(), ApiServices::getUpdateCoinsPath(app()),
                                   ApiServices::getUpdateCoinsData(app(), std::to_string(amount), "credit", winnerType, "coin", ""),
                                   "creditCoins");
    while (!call->done()) co_await call->finished();
    Outcome outcome = Outcome::Failed;
    if (!call->reply()) {
        if (call->failure() == RequestFailure::Network) log().write("Server Down,Please Try After Sometime!");
    } else if (call->reply()->succeeded()) {
        // Applied once: a reply that finds the prize already credited changes nothing. The
        // prize is credited even when a later request's record is stored and this one's is not.
        if (store().getString("isWinnerCreditUpdated") != "no") {
            outcome = Outcome::AlreadyCredited;
        } else {
            AppPreferences::setLoginPreferences(app(), call->reply()->user_info, request);
            store().setString("isWinnerCreditUpdated", "yes");
            store().save();
            outcome = Outcome::Credited;
        }
    }
    finish(outcome);
}

void WinnerCredit::finish(Outcome outcome) {
    app().state<AppState>().isWinnerCreditInFlight = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(outcome);
}

}  // namespace game
