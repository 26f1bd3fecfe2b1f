#pragma once
#include <string>
#include <vector>

namespace game {

class PlaySceneController;

// What this device does when the room service reports that a member left an online match
// ("OMP", "PWF"). No message is exchanged: every remaining device reacts to the same notice
// on its own board. The gone seat is marked and its tokens leave the board, a leaver who had
// won keeps its rank badge, the local player wins (or takes second place) when no opponent
// is left, and a leaver on turn passes the turn to the same member on every device.
//
// Before the room is seated (`PlaySceneController::isRoomSeated`) a leave only frees a place;
// once seated but before play starts (`PlaySceneController::isGamePlayStarted`) the device leaves
// the room and shows the disconnected popup; after the match has ended here, nothing happens.
class OnlineLeaves {
public:
    explicit OnlineLeaves(PlaySceneController& controller) : c_(controller) {}

    // `userLeftId`: the member id (room user name) of the leaver as the room service reports it.
    void onUserLeft(const std::string& userLeftId);
    // The leaver was on turn and the turn went on to another member here.
    bool passedTurn() const { return passedTurn_; }

    // The heading of the disconnected popup for a leave before the start.
    static constexpr const char* kLeftBeforeStart = "A Player Left Before The Game Started!";

private:
    void leaveBeforeStart();
    void twoPlayers(const std::string& userLeftId);
    void threeOrFourPlayers(const std::string& userLeftId, int k, int n);
    // The seats of the local player's opponents on this board, ascending.
    std::vector<int> opponentSeats(int n) const;
    // The leaver at room index k (-1: not in the room) was on turn: the next member in room
    // order whose player has neither left nor won gets it.
    void passTurn(int k, int n);
    std::string seatOf(const std::string& member, int n) const;

    void markGone(int seat);
    void rankBadge(int seat, const std::string& rank);
    void write(const std::string& line) const;

    PlaySceneController& c_;
    bool passedTurn_ = false;
};

}  // namespace game
