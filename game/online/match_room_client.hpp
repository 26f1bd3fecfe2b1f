#pragma once
#include <string>

namespace game {

class Player;

// What the match controller needs of the play scene's room client. The room client
// component implements it; offline scenes hold none, so the controller's pointer is null.
// The room's member list is app-wide state (AppState::allUsers).
class MatchRoomClient {
public:
    virtual ~MatchRoomClient() = default;

    virtual void startRetryConnect(bool isRoomChecking) = 0;
    virtual void SendMessageDiecRoll() = 0;
    virtual void SendRealTimeChangeTurnUpdates(const std::string& user) = 0;
    virtual void SendMessagePlayerMovement(const Player& currentPlayer, int steps, const std::string& movementType) = 0;
    virtual void leaveRoom() = 0;
};

}  // namespace game
