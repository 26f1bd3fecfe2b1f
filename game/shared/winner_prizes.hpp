#pragma once
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace game {

// The prizes of an online match, in 32-bit integer arithmetic: the product first, then
// the division by 100 with the fraction dropped.
struct WinnerPrizes {
    int first = 0;   // "winner1"
    int second = 0;  // "winner2"

    // total = betAmount × numOfPlayers; first = total × (100 − deduction) / 100;
    // second = total × share / 100 for three and four players. Other counts give 0 and 0.
    static WinnerPrizes compute(int betAmount, int numOfPlayers, int deduction2P, int deduction3P, int deduction4P,
                                int secondShare3P, int secondShare4P);
    // The same from the stored "betAmount", "numOfPlayers" and the server's percentages.
    static WinnerPrizes fromStore(const engine::KeyValueStore& store);

    // The prize of a kind: "winner1", "winner2", anything else 0.
    int forType(std::string_view winnerType) const;
};

}  // namespace game
