/*
 * Stateless rules that work only from their arguments, with an empty seat or "none" standing for
 * no winner.
 */
#include "game/board/winner_rules.hpp"

#include "game/shared/game_type.hpp"

namespace game {

std::string WinnerRules::displayName(const std::string& seat, int n, const std::string& gameType) {
    const bool vsUser = gameType == "vsUser";
    const bool vsComp = gameType == "vsComp";
    if (!vsUser && !vsComp) return "none";
    if (seat == "user1") return vsUser ? "Player1" : "You";
    if (seat == "user2" && (n == 3 || n == 4)) return vsUser ? "Player2" : "Computer1";
    if (seat == "user3" && (n == 3 || n == 4)) return vsUser ? "Player3" : "Computer2";
    // With two players the opponent sits in seat user3, so that seat is numbered second and user2
    // falls through to "none".
    if (seat == "user3" && n == 2) return vsUser ? "Player2" : "Computer";
    if (seat == "user4" && n == 4) return vsUser ? "Player4" : "Computer3";
    return "none";
}

std::string WinnerRules::teamName(int quadrant) {
    return quadrant % 2 == 1 ? "Team1 (Player1 & Player3)" : "Team2 (Player2 & Player4)";
}

bool WinnerRules::matchEnds(std::string_view gameType, int n, int left, std::string_view w1, std::string_view w2) {
    auto isSet = [](std::string_view seat) { return !seat.empty() && seat != "none"; };
    const bool first = isSet(w1);
    const bool both = first && isSet(w2);
    if (!GameType::isOnline(gameType)) return first;
    switch (n) {
        case 2: return first;
        case 3: return left == 0 ? both : left == 1 ? first : false;
        // With none or one of four players gone both winners are needed, and with two gone the
        // first is enough. With three gone the result is false whatever the winners are.
        case 4: return left <= 1 ? both : left == 2 ? first : false;
        default: return false;
    }
}

}  // namespace game
