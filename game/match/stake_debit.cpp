#include "game/match/stake_debit.hpp"

#include <string>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

engine::RoutineHandle StakeDebit::debitCoinsMethod() {
    // The probe logs "Error. Check internet connection!" when it fails; nothing is posted then.
    auto then = [this](bool connected) {
        if (!connected) return;
        const AccountWrite request = AppPreferences::beginAccountRequest(app());
        debitCoinsIE = startRoutine(
            debitCoins([this, request](const ApiRespone& r) { handleDebitCoinsResponse(r, request); }), "debitCoins");
    };
    return startRoutine(game::checkInternetConnection(app(), ProbeTarget::probeUrl, then, "debitCoinsMethod"),
                        "checkInternetConnection");
}

engine::Routine StakeDebit::debitCoins(std::function<void(const ApiRespone&)> callback) {
    const std::string stake = std::to_string(store().getInt("betAmount"));
    auto call = BackendCall::start(app(), ApiServices::getUpdateCoinsPath(app()),
                                   ApiServices::getUpdateCoinsData(app(), stake, "debit", "none", "coin", ""),
                                   "debitCoins");
    while (!call->done()) co_await call->finished();
    if (!call->reply()) {
        // The call has logged why; a reply that is no JSON object ends here too.
        if (call->failure() == RequestFailure::Network) log().write("Server Down,Please Try After Sometime!");
        co_return;
    }
    if (callback) callback(*call->reply());
}

void StakeDebit::handleDebitCoinsResponse(const ApiRespone& response, AccountWrite request) {
    if (!response.succeeded()) {
        log().write("debitCoins: the stake was not debited: " + response.message);
        return;
    }
    AppPreferences::setLoginPreferences(app(), response.user_info, request);
}

}  // namespace game
