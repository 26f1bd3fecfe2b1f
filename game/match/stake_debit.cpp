/*
 * Hands the debit to the app-wide StakeDebitCalls; the component keeps no state.
 */
#include "game/match/stake_debit.hpp"

#include "engine/app.hpp"
#include "game/match/stake_debit_calls.hpp"

namespace game {

void StakeDebit::debitCoinsMethod() { StakeDebitCalls::of(app()).start(); }

}  // namespace game
