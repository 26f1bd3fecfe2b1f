#include "game/match/stake_debit_calls.hpp"

#include <string>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/connectivity_check.hpp"

namespace game {

StakeDebitCalls::StakeDebitCalls(engine::App& app) : app_(app) {}

StakeDebitCalls& StakeDebitCalls::of(engine::App& app) {
    if (auto* d = app.find<StakeDebitCalls>()) return *d;
    StakeDebitCalls& debits = app.provide<StakeDebitCalls>(std::make_shared<StakeDebitCalls>(app));
    debits.pump_ = &app.addPump({.pump = [&debits] { debits.pump(); },
                                 .nextDue = [&debits] { return debits.busy() ? engine::Pump::now : engine::Pump::idle; }});
    return debits;
}

void StakeDebitCalls::start() {
    auto debit = std::make_unique<Debit>();
    const std::string stake = std::to_string(app_.store().getInt("betAmount"));
    debit->form = ApiServices::getUpdateCoinsData(app_, stake, "debit", "none", "coin", "");
    // Taken with the form: a logout while the probe runs makes the reply stale.
    debit->ticket = AppPreferences::beginAccountRequest(app_);
    // The probe logs "Error. Check internet connection!" when it fails; nothing is posted then.
    debit->probe = ConnectivityCheck::start(app_, ProbeTarget::probeUrl, "debitCoinsMethod");
    if (advance(*debit)) return;
    debits_.push_back(std::move(debit));
    app_.setPumpAwake(*pump_, true);
}

bool StakeDebitCalls::advance(Debit& debit) {
    if (!debit.call) {
        if (!debit.probe->done()) return false;
        if (!debit.probe->connected()) return true;
        // Replies are ordered by their posts: a request posted while the probe ran is older.
        if (!AppPreferences::sentBeforeLogout(app_, debit.ticket))
            debit.ticket = AppPreferences::beginAccountRequest(app_);
        debit.call = BackendCall::start(app_, ApiServices::getUpdateCoinsPath(app_), debit.form, "debitCoins");
    }
    if (!debit.call->done()) return false;
    const auto& reply = debit.call->reply();
    if (!reply) {
        // The call has logged why; a reply that is no JSON object ends here too.
        if (debit.call->failure() == RequestFailure::Network) app_.log().write("Server Down,Please Try After Sometime!");
    } else if (!reply->succeeded()) {
        app_.log().write("debitCoins: the stake was not debited: " + reply->message);
    } else if (AppPreferences::setLoginPreferences(app_, reply->user_info, debit.ticket)) {
        // A main menu shown while the debit ran shows the debited balance.
        if (engine::Scene* scene = app_.scenes().current())
            if (auto* menu = scene->findObjectOfType<MainSceneController>()) menu->refreshUserInfo();
    }
    return true;
}

void StakeDebitCalls::pump() {
    for (size_t i = 0; i < debits_.size();) {
        if (advance(*debits_[i])) debits_.erase(debits_.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    // Asleep until the next debit: the frames of the match in between cost nothing here.
    if (debits_.empty()) app_.setPumpAwake(*pump_, false);
}

}  // namespace game
