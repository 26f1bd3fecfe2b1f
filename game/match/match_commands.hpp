#pragma once

namespace engine {
class Button;
}

namespace game {

class MatchRoomClient;
class MatchTokenMover;
class PlaySceneController;

// Who a command of the match comes from.
enum class Origin {
    LocalUser,  // the person at this device: a click on a die or a token
    Computer,   // this device's own play: the computer's seats, moves chosen for a seat, the turn rule
    Peer,       // another device of an online match: replayed here
};

// What a move does to its token: leave the base for the start square, or walk some squares.
struct TokenMove {
    bool leavesBase = false;
    int steps = 0;
    static TokenMove outOfBase() { return {true, 0}; }
    static TokenMove walk(int steps) { return {false, steps}; }
};

// Where rolls, moves and turn changes enter the match. A local command (the user's or the
// computer's) is sent to the peers from here; a peer's is replayed as it came: it sends
// nothing, stores no roll and never changes the turn.
class MatchCommands {
public:
    explicit MatchCommands(PlaySceneController& controller) : controller_(controller) {}

    // Rolls the die of seat 1..4; a peer's roll shows `peerValue`. A seat without a die rolls
    // nothing. A local roll stops the turn timer.
    void roll(int seat, Origin origin, int peerValue = 0);
    // Told by the die when a local roll has stored its result: the roll goes to the peers,
    // then the seat's tokens that may move are offered or chosen.
    void rollEnded(int seat, Origin origin);

    // Moves the token behind `token`, walked by `mover` (any mover serves any token).
    void move(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin);
    // Told by the mover when a move has settled: after a local move the turn rule runs,
    // unless the match has ended meanwhile.
    void moveEnded(Origin origin);

    // Gives the turn to seat 1..4. Online with three or four players, a local change passes
    // over the seats whose players left or won.
    void changeTurn(int seat, Origin origin);

private:
    // The room client while the match is online, else null.
    MatchRoomClient* room() const;

    PlaySceneController& controller_;
};

}  // namespace game
