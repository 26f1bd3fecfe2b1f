#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/match_commands.hpp"

namespace game {

class Player;
class PlaySceneController;

// The one way a peer's roll, move and turn change enter the match: each is checked against
// this device's room, turn and board, and only then handed to MatchCommands as Origin::Peer.
// A peer may roll while its seat is on turn here, move once by that roll, and pass the turn
// to a member of the room who has not left it.
class PeerCommandCheck {
public:
    // `own`: this device's member id (the room user name it sends as "sender"), read where it
    // is, so it must outlive the check.
    PeerCommandCheck(PlaySceneController& controller, const std::string& own);

    PlaySceneController& controller() const { return controller_; }

    // Where a member id sits in the room as it is now: found once per text, with the player
    // count read once and one walk of the member list.
    struct Place {
        int players = 0;      // "numOfPlayers"
        bool own = false;     // the own id
        bool member = false;  // the own id, or one of the room's first "numOfPlayers" members
        // 1..4 on this board (the own id at 1); 0 for a non-member or a player count other
        // than 2, 3 or 4
        int seat = 0;
    };
    Place placeOf(std::string_view id) const;

    // Each returns why the command was refused, or "" once it has entered the match.
    // A roll of `score` by `sender`, replayed on the sender's die.
    std::string roll(const Place& sender, int score);
    // A move of token 1..4 of the sender's quadrant here.
    std::string move(const Place& sender, int token, TokenMove move);
    // The turn passed by `sender` to member `named`.
    std::string changeTurn(const Place& sender, std::string_view named);
    // A leaver on turn has passed the turn on here. Every peer that hears of the leave passes
    // it on alike and says so with one turn change before its next roll; that change may come
    // after the turn has moved on, so it is not taken.
    void leaverPassedOn();

    // The squares a token still has to walk to reach home; 0 at home or in its base.
    static int squaresLeft(const Player& token);
    // Why the token cannot make `move` as the board stands ("" when it can): out of its base
    // only from the base, a walk only on the board and no further than home.
    static std::string unfitFor(const Player* token, const TokenMove& move);

private:
    // Why `sender` may not act now ("" when it may): it must be a peer whose seat is on turn.
    std::string notOnTurn(const Place& sender) const;
    int players() const;
    // The seat of the member at `index` among the first `players` (2, 3 or 4) members.
    int seatAt(int index, int players) const;

    PlaySceneController& controller_;
    // The room's member list (AppState::allUsers), read as it is at each check.
    const std::vector<std::string>& members_;
    const std::string& own_;
    // The peer's roll last replayed, until its move or the next turn change.
    struct Roll {
        int seat = 0;
        int score = 0;
    };
    std::optional<Roll> pending_;
    // By seat: the passes over a leaver still to come from that peer.
    std::array<unsigned char, 5> leaverPassesDue_{};
};

}  // namespace game
