#pragma once
#include <functional>

#include "engine/behaviour.hpp"
#include "engine/routine.hpp"
#include "game/mainscene/backend/app_preferences.hpp"

namespace game {

struct ApiRespone;

// The stake debit of an online match: the probe, then one post of the stored "betAmount" as
// a "debit" to the update-coins endpoint; a "success" reply stores the returned account.
// A script of its own, so that the match controller stopping its routines at the end of a
// roll never cuts a debit short. One attempt per call; failures are only logged.
class StakeDebit : public engine::Behaviour {
public:
    // Starts the probe with the post as its continuation; the handle is the probe's routine.
    engine::RoutineHandle debitCoinsMethod();
    engine::Routine debitCoins(std::function<void(const ApiRespone&)> callback);
    void handleDebitCoinsResponse(const ApiRespone& response, AccountWrite request);

    // The post's routine, once the probe has let it start.
    engine::RoutineHandle debitCoinsIE;
};

}  // namespace game
