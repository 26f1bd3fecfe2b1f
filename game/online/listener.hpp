#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "platform/rooms/room_client.hpp"

namespace game {

class RoomClientController;
struct RoomClientStatics;

// Receives every callback of the scene's room client (from the controller's pump) and
// takes the next step: connection results and retries, the strangers' room search, the
// friends' rooms and the main scene's room-code check, and the seats once the room is full.
class Listener : public engine::Behaviour, public platform::RoomListener {
public:
    void start() override;

    // --- connection ---
    void onConnectDone(int result) override;
    void onDisconnectDone(int result) override;
    void onInitUDPDone(int result) override;

    // --- rooms ---
    void onGetMatchedRoomsDone(int result, const std::vector<platform::RoomData>& rooms) override;
    void onCreateRoomDone(int result, const platform::RoomData& room) override;
    void onSubscribeRoomDone(int result, const platform::RoomData& room) override;
    void onUnSubscribeRoomDone(int result, const platform::RoomData& room) override;
    void onJoinRoomDone(int result, const platform::RoomData& room) override;
    void onLeaveRoomDone(int result, const platform::RoomData& room) override;
    void onGetLiveRoomInfoDone(int result, const platform::LiveRoomInfo& info) override;
    void onUserJoinedRoom(const platform::RoomData& room, const std::string& userName) override;
    void onUserLeftRoom(const platform::RoomData& room, const std::string& userName) override;
    void onChatReceived(const std::string& sender, const std::string& roomId, const std::string& text) override;
    void onUpdatePeersReceived(const std::vector<std::uint8_t>& bytes, bool fromUdp) override;
    void onSendChatDone(int result) override;
    void onSendUpdateDone(int result) override;

    // A line of the developer log.
    void Log(const std::string& msg);

    RoomClientController* m_orlaxo = nullptr;
    std::string gameType;
    int retryAttempts = 0;  // connection errors of this scene's object, never reset
    int currentRoomCheckingIndex = 0;
    int state = 0;  // 1 after the first successful join
    std::string myId;
    std::vector<std::string> allRoomIds;
    // This device has seated the room: later answers change neither the members nor the seats.
    bool isSeated = false;

    static constexpr int kMaxConnectionErrors = 10;
    static constexpr const char* kMatchmakingRoom = "matchmaking_room";
    static constexpr const char* kFriendsRoom = "pwf_room";

private:
    RoomClientStatics& statics() const;
    // The play scene's match was called off before play (this device left the room): a room
    // answer or notice that comes after takes no further step.
    bool matchCalledOff(const char* what);
    platform::RoomProperties roomProperties() const;
    void nextCandidate();
    // Whether `roomId` is the found room the search examines now.
    bool isCandidate(const std::string& roomId) const;
    void createMatchmakingRoom();
    void checkRoomCode(int result, const platform::LiveRoomInfo& info);
    void strangersRoomAnswer(const platform::LiveRoomInfo& info);
    void roomComplete();
    // This device joins a friends' room another member created. Only that creator can start
    // its match: without the creator in it, the room never begins.
    bool joinedOthersRoom(const platform::RoomData& room) const;
    void leaveRoomWithoutCreator();
    // The friends' room of the typed code is gone: the play scene's message popup.
    void noSuchRoom();
    // A friends' room that cannot be created or joined: out of the room, back to the menus.
    void giveUpRoom(const std::string& heading);
    // The connection is lost for good: the play scene's disconnected popup, or in the main
    // scene the end of the code check with a message.
    void giveUpConnection();
    void refuseRoomCode(const std::string& heading);
};

}  // namespace game
