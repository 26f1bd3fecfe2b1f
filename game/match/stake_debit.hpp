#pragma once
#include "engine/behaviour.hpp"

namespace game {

// The stake debit of an online match: the probe, then one post of the stored "betAmount" as
// a "debit" to the update-coins endpoint; a "success" reply stores the returned account.
// The work runs on the app-wide StakeDebitCalls, so that neither the match controller
// stopping its routines at the end of a roll nor the end of the play scene cuts a debit
// short. One attempt per call; failures are only logged.
class StakeDebit : public engine::Behaviour {
public:
    void debitCoinsMethod();
};

}  // namespace game
