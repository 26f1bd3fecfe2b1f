#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/short_text.hpp"

namespace game {

// Seats of an online match on this device (the local player always sits at "user1"),
// and the passing of the turn over seats whose player left or already won.
class OnlineSeats {
public:
    // Seat of room member `member` for `numOfPlayers` 3 or 4: "user" + ((i - p) mod 4) + 1,
    // with i the member's and p the local member's index among the first numOfPlayers
    // entries of `members` (p = 0 when `myId` is missing; a missing member sits at "user1").
    static std::string seatOf(const std::vector<std::string>& members, const std::string& myId,
                              const std::string& member, int numOfPlayers);
    // The same seat as a number 1..4.
    static int seatNumber(const std::vector<std::string>& members, const std::string& myId, const std::string& member,
                          int numOfPlayers);

    // The same seat from the member's index and the local member's (-1 when missing: 0).
    static int seatAt(int index, int localIndex) {
        return (((index - (localIndex < 0 ? 0 : localIndex)) % 4) + 4) % 4 + 1;
    }

    // Index of `name` among the first `count` entries of `members`; -1 when absent.
    static int indexIn(const std::vector<std::string>& members, std::string_view name, int count) {
        for (int k = 0; k < count && k < static_cast<int>(members.size()); ++k)
            if (sameId(members[k], name)) return k;
        return -1;
    }
    // Whether two member ids are equal.
    static bool sameId(std::string_view a, std::string_view b) { return ShortText::equal(a, b); }
    // The local member's index among the first three entries of `members`; 0 when absent.
    static int localIndex(const std::vector<std::string>& members, const std::string& myId);

    // The seat that takes the turn when candidate `c` is next, with three or four players.
    // `winner` is "winningUser"; left[0..3] tell whether the player of seat 1..4 left;
    // `b` is localIndex() (used with three players). Other player counts keep `c`.
    static std::string nextTurn(const std::string& c, int numOfPlayers, int b, const std::string& winner,
                                const std::array<bool, 4>& left);
};

}  // namespace game
