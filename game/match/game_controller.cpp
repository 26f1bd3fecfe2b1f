#include "game/match/game_controller.hpp"

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/mainscene/backend/prize_credit.hpp"
#include "game/match/match_keys.hpp"
#include "game/shared/app_state.hpp"

namespace game {

void GameController::start() {
    auto& s = store();
    const MatchKeys& k = MatchKeys::of(app());
    // A prize still owed by an earlier match is kept before its keys are reset.
    PrizeCredit::keepOwedPrize(app());
    s.setString(k.turnFor[0], "user1");
    s.setString(k.turnFor[1], "none");
    s.setString(k.turnFor[2], "none");
    s.setInt(k.diceScore[0], 0);
    s.setInt(k.diceScore[1], 0);
    s.setInt(k.diceScore[2], 0);
    s.setString(k.diceType, "DiceUser1");
    s.setFloat("scaleSize2players", 0.7f);
    s.setFloat("scaleSize3players", 0.7f);
    s.setFloat("scaleSize4players", 0.6f);
    s.setFloat("scaleSize5players", 0.5f);
    s.setFloat("scaleSize6players", 0.4f);
    s.setFloat("shiftSizeDivision2players", 6);
    s.setFloat("shiftSizeDivision3players", 6);
    s.setFloat("shiftSizeDivision4players", 8);
    s.setFloat("shiftSizeDivision5players", 9);
    s.setFloat("shiftSizeDivision6players", 10);
    s.setInt("autoMoveAttempts", 0);
    s.setInt("winsVsComp", 0);
    s.setInt("lossesVsComp", 0);
    for (engine::StoreKey key : k.isFirstTurn) s.setString(key, "yes");
    s.setString("isWinnerCreditUpdated", "no");
    s.setString("winner_credit_coins_amount", "0");
    s.setString("winner_credit_game_type", "none");
    s.setString("winner_credit_numofplayers", "0");
    s.setString("winner_credit_winnerType", "none");
    // No owed record of this match yet: a late answer to an earlier one leaves it alone.
    s.setString("winner_credit_record", "");
    s.setString("winner_credit_u_id", "");
    s.setString(k.winningUser, "none");
    s.setString(k.winningUser2, "none");
    // App-wide, so it outlives the scene: nothing of this match has been credited yet.
    app().state<AppState>().isFirstWinnerCredited = false;
}

}  // namespace game
