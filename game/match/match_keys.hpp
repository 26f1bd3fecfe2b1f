#pragma once
#include <array>

#include "engine/store_key.hpp"

namespace engine {
class App;
class KeyValueStore;
}  // namespace engine

namespace game {

// The store keys a match touches on every roll, move and turn, resolved once per App.
// Families are indexed from 0: seat 1 is isFirstTurn[0]; history[0] is the current value,
// [1] the previous one, [2] the one before.
struct MatchKeys {
    explicit MatchKeys(engine::KeyValueStore& store);
    // The App's keys, made on first use; the store outlives every scene, so they stay valid.
    static const MatchKeys& of(engine::App& app);

    engine::StoreKey gameType, numOfPlayers, singleOrTeamGameType, soundMuted;
    std::array<engine::StoreKey, 3> turnFor;    // "turnFor", "turnForPrev", "turnForPrevToPrev"
    std::array<engine::StoreKey, 3> diceScore;  // "diceScore", "diceScorePrev", "diceScorePrevToPrev"
    engine::StoreKey diceType;
    std::array<engine::StoreKey, 4> isFirstTurn;  // "isFirstTurnUser1".."isFirstTurnUser4"
    engine::StoreKey lastMovedPlayerName, isLastPlayerDied, lastPlayerDiedByUser, lastDiedPlayerUser;
    engine::StoreKey winningUser, winningUserPlayer, winningUser2, winningUserPlayer2;
    engine::StoreKey isUpdateTurnCalledFromTurnChange;
    // The stack display's constants for two, three and four or more tokens on a square.
    std::array<engine::StoreKey, 3> scaleSize;          // "scaleSize2players".."scaleSize4players"
    std::array<engine::StoreKey, 3> shiftSizeDivision;  // "shiftSizeDivision2players"..
};

}  // namespace game
