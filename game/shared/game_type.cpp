/*
 * Compares exactly, so "omp" or an empty text is not online.
 */
#include "game/shared/game_type.hpp"

namespace game {

bool GameType::isOnline(std::string_view gameType) { return gameType == "OMP" || gameType == "PWF"; }

}  // namespace game
