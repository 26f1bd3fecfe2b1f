#pragma once
#include <string>

namespace game {

// The room client's app-wide state: it outlives a scene load (the main scene's room-code
// check hands the room id to the play scene). Reached through app.state<RoomClientStatics>().
struct RoomClientStatics {
    std::string roomid;    // the current room id; for a joiner the code as typed
    std::string username;  // the local user name, new at every initialisation
    std::string myId;      // the same text, compared with member ids
    bool hasConnected = false;       // this scene's client reported a connection
    bool roomAvailable = false;      // a matchmaking room has been taken
    bool hasJoinedRoom = false;      // the local player is in the room
    bool hasSubscribedRoom = false;  // some subscription succeeded since initialisation
    bool isRoomCheckingFromMainScene = false;  // the connection serves the main scene's code check
    std::string LiveRoomInfoCalledFrom;        // "BeforeJoining" or "AfterJoining"
};

}  // namespace game
