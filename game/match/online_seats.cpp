#include "game/match/online_seats.hpp"

#include "game/shared/seats.hpp"

namespace game {

std::string OnlineSeats::seatOf(const std::vector<std::string>& members, const std::string& myId,
                                const std::string& member, int numOfPlayers) {
    return std::string(Seats::name(seatNumber(members, myId, member, numOfPlayers)));
}

int OnlineSeats::seatNumber(const std::vector<std::string>& members, const std::string& myId,
                            const std::string& member, int numOfPlayers) {
    const int i = indexIn(members, member, numOfPlayers);
    if (i < 0) return 1;
    return seatAt(i, indexIn(members, myId, numOfPlayers));
}

int OnlineSeats::localIndex(const std::vector<std::string>& members, const std::string& myId) {
    int b = indexIn(members, myId, 3);
    return b < 0 ? 0 : b;
}

std::string OnlineSeats::nextTurn(const std::string& c, int numOfPlayers, int b, const std::string& winner,
                                  const std::array<bool, 4>& left) {
    auto hasLeft = [&](int seat) { return left[seat - 1]; };
    const int cn = Seats::number(c);
    const bool noWinner = winner == "none";

    if (numOfPlayers == 4) {
        if (c == "user2" && winner == "user2") return hasLeft(3) ? (hasLeft(4) ? "user1" : "user4") : "user3";
        if (c == "user3" && winner == "user3") return hasLeft(4) ? "user1" : "user4";
        if (c == "user4" && winner == "user4") return hasLeft(1) ? "user2" : "user1";
        if (cn >= 2 && hasLeft(cn)) {
            int others = 0;
            for (int s = 2; s <= 4; ++s)
                if (s != cn && !hasLeft(s)) ++others;
            if (noWinner && !hasLeft(1) && others > 0) {
                for (int s = cn + 1; s <= 4; ++s)
                    if (!hasLeft(s)) return std::string(Seats::name(s));
                return "user1";
            }
            // With a first winner known, a seat whose player left is passed over too, as is
            // the winner's seat, so the turn never rests on a seat nobody plays.
            if (!noWinner && others > 0) {
                for (int s = cn + 1; s <= 4; ++s)
                    if (!hasLeft(s) && Seats::name(s) != winner) return std::string(Seats::name(s));
                return "user1";
            }
        }
        if (c == "user4" && noWinner && hasLeft(1) && hasLeft(4) && !hasLeft(2) && !hasLeft(3)) return "user2";
        return c;
    }

    if (numOfPlayers == 3) {
        // The candidate is passed on when that seat's player won, or left while the other one stays.
        auto passes = [&](int seat, int other) {
            return winner == Seats::name(seat) || (noWinner && !hasLeft(1) && hasLeft(seat) && !hasLeft(other));
        };
        // Passed over the winner to a seat whose player left, the turn comes back to "user1".
        auto onTo = [&](int seat) { return hasLeft(seat) ? std::string("user1") : std::string(Seats::name(seat)); };
        if (b == 0) {
            if (c == "user2" && passes(2, 3)) return onTo(3);
            if (c == "user3" && passes(3, 2)) return "user1";
        } else if (b == 1) {
            if (c == "user2" && passes(2, 4)) return onTo(4);
            if ((c == "user3" || c == "user4") && passes(4, 2)) return "user1";
        } else if (b == 2) {
            if ((c == "user2" || c == "user3") && passes(3, 4)) return onTo(4);
            if (c == "user4" && passes(4, 3)) return "user1";
        }
        return c;
    }
    return c;
}

}  // namespace game
