/*
 * Resolves the names of a match's store entries to keys once and keeps the result in the App, so
 * that rolls, moves and turns need not look them up by name. Code reaches the set through
 * MatchKeys::of, which builds it on the first call.
 */
#include "game/match/match_keys.hpp"

#include <memory>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"

namespace game {

// The order of names in each list is the array index, so turnFor[1] must stay "turnForPrev" and
// isFirstTurn[2] seat 3.
MatchKeys::MatchKeys(engine::KeyValueStore& s)
    : gameType(s.key("gameType")),
      numOfPlayers(s.key("numOfPlayers")),
      singleOrTeamGameType(s.key("singleOrTeamGameType")),
      soundMuted(s.key("soundMuted")),
      turnFor(s.keys({"turnFor", "turnForPrev", "turnForPrevToPrev"})),
      diceScore(s.keys({"diceScore", "diceScorePrev", "diceScorePrevToPrev"})),
      diceType(s.key("diceType")),
      isFirstTurn(s.keys({"isFirstTurnUser1", "isFirstTurnUser2", "isFirstTurnUser3", "isFirstTurnUser4"})),
      lastMovedPlayerName(s.key("lastMovedPlayerName")),
      isLastPlayerDied(s.key("isLastPlayerDied")),
      lastPlayerDiedByUser(s.key("lastPlayerDiedByUser")),
      lastDiedPlayerUser(s.key("lastDiedPlayerUser")),
      winningUser(s.key("winningUser")),
      winningUserPlayer(s.key("winningUserPlayer")),
      winningUser2(s.key("winningUser2")),
      winningUserPlayer2(s.key("winningUserPlayer2")),
      isUpdateTurnCalledFromTurnChange(s.key("isUpdateTurnCalledFromTurnChange")),
      scaleSize(s.keys({"scaleSize2players", "scaleSize3players", "scaleSize4players"})),
      shiftSizeDivision(s.keys({"shiftSizeDivision2players", "shiftSizeDivision3players", "shiftSizeDivision4players"})) {}

const MatchKeys& MatchKeys::of(engine::App& app) {
    // Later calls end here; the set is built from the App's own store only when none has been
    // provided yet.
    if (const MatchKeys* keys = app.find<MatchKeys>()) return *keys;
    return app.provide(std::make_shared<MatchKeys>(app.store()));
}

}  // namespace game
