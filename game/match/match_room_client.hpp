#pragma once
#include <string>
#include <vector>

namespace game {

class Player;

// What the match controller needs of the play scene's room client. The room client
// component implements it; offline scenes hold none, so the controller's pointer is null.
class MatchRoomClient {
public:
    virtual ~MatchRoomClient() = default;

    // The room members' user names in the room service's order, the same on every device.
    std::vector<std::string> allUsers;

    virtual void startRetryConnect(bool isRoomChecking) = 0;
    virtual void SendMessageDiecRoll() = 0;
    virtual void SendRealTimeChangeTurnUpdates(const std::string& user) = 0;
    virtual void SendMessagePlayerMovement(const Player& currentPlayer, int steps, const std::string& movementType) = 0;
    virtual void leaveRoom() = 0;
};

}  // namespace game
