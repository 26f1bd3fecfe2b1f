#pragma once
#include <string>

namespace game {

class Player;

// What the match and the menus need of a scene's room client. The room client component
// implements it; offline scenes hold none, so the holders' pointers are null. The room's
// member list is app-wide state (AppState::allUsers).
class MatchRoomClient {
public:
    virtual ~MatchRoomClient() = default;

    // Connects (or, connected already, goes on with the room); `isRoomChecking`: the
    // connection serves the main scene's check of a friends' room code.
    virtual void startRetryConnect(bool isRoomChecking) = 0;
    virtual void SendInitialDataMessage() = 0;
    virtual void SendMessageDiecRoll() = 0;
    virtual void SendRealTimeChangeTurnUpdates(const std::string& user) = 0;
    virtual void SendMessagePlayerMovement(const Player& currentPlayer, int steps, const std::string& movementType) = 0;
    virtual void SendStartGameMessage() = 0;
    virtual void SendWinnerModalRealTimeMessage(const std::string& user) = 0;
    virtual void leaveRoom() = 0;
    // A peer's move replayed here has settled.
    virtual void peerMoveSettled() {}
};

}  // namespace game
