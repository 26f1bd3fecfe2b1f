#pragma once
#include <string>
#include <string_view>

namespace game {

// The rules that turn tokens at home into winners and decide when a match is over.
class WinnerRules {
public:
    // Display name of a single-play winner seat ("user1".."user4"); "none" where the seat
    // does not play with that count or the game type has no names.
    static std::string displayName(const std::string& seat, int numOfPlayers, const std::string& gameType);
    // Display name of a team: seats 1 and 3, or 2 and 4.
    static std::string teamName(int quadrant);
    // Whether the match ends with these winners; `left` counts the players gone from an online match.
    static bool matchEnds(std::string_view gameType, int numOfPlayers, int left, std::string_view winningUser,
                          std::string_view winningUser2);
};

}  // namespace game
