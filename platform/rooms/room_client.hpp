#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Result codes of the room service's answers.
namespace RoomResult {
constexpr int Success = 0;
constexpr int ResourceNotFound = 2;  // no such room
constexpr int ConnectionError = 5;
constexpr int BadRequest = 4;        // any other failure code is also possible
constexpr int ResourceMoved = 6;     // e.g. a join refused because the room is full
}  // namespace RoomResult

// A room property: an integer or a text. Equal only when both kind and value are equal.
using RoomPropertyValue = std::variant<std::int64_t, std::string>;
using RoomProperties = std::map<std::string, RoomPropertyValue>;

// A room's record as the service reports it.
struct RoomData {
    std::string id;
    std::string owner;
    std::string name;
    int maxUsers = 0;
    friend bool operator==(const RoomData&, const RoomData&) = default;
};

// The answer to a live room information request: the room, its members (absent for an
// empty room) in the room's join order, the same on every client, and its properties.
struct LiveRoomInfo {
    RoomData room;
    std::optional<std::vector<std::string>> members;
    RoomProperties properties;
};

// Receives every callback of one client. Callbacks run only inside RoomClient::pump(),
// on the thread that pumps; a listener may call the client from inside a callback.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    // Connection
    virtual void onConnectDone(int result) { (void)result; }
    virtual void onDisconnectDone(int result) { (void)result; }
    virtual void onInitUDPDone(int result) { (void)result; }
    // Lobby and rooms
    virtual void onGetMatchedRoomsDone(int result, const std::vector<RoomData>& rooms) { (void)result, (void)rooms; }
    virtual void onCreateRoomDone(int result, const RoomData& room) { (void)result, (void)room; }
    virtual void onSubscribeRoomDone(int result, const RoomData& room) { (void)result, (void)room; }
    virtual void onUnSubscribeRoomDone(int result, const RoomData& room) { (void)result, (void)room; }
    virtual void onJoinRoomDone(int result, const RoomData& room) { (void)result, (void)room; }
    virtual void onLeaveRoomDone(int result, const RoomData& room) { (void)result, (void)room; }
    virtual void onGetLiveRoomInfoDone(int result, const LiveRoomInfo& info) { (void)result, (void)info; }
    // Notifications of a room this client subscribed to
    virtual void onUserJoinedRoom(const RoomData& room, const std::string& userName) { (void)room, (void)userName; }
    virtual void onUserLeftRoom(const RoomData& room, const std::string& userName) { (void)room, (void)userName; }
    virtual void onChatReceived(const std::string& sender, const std::string& roomId, const std::string& text) {
        (void)sender, (void)roomId, (void)text;
    }
    virtual void onUpdatePeersReceived(const std::vector<std::uint8_t>& bytes, bool fromUdp) { (void)bytes, (void)fromUdp; }
    // Updates
    virtual void onSendChatDone(int result) { (void)result; }
    virtual void onSendUpdateDone(int result) { (void)result; }
};

// A client of the real-time room service, owned by the scene that made it. Every request
// is answered later, through the listener, from pump(). Destroying a client disconnects
// it: it leaves its rooms and the other members are told.
class RoomClient {
public:
    virtual ~RoomClient() = default;

    // The one listener of every callback (null: callbacks are dropped). Not owned.
    virtual void setListener(RoomListener* listener) = 0;

    virtual void connect(const std::string& userName) = 0;
    virtual bool isConnected() const = 0;
    virtual void initUDP() = 0;
    virtual void disconnect() = 0;

    // Rooms whose properties include every given one with an equal value, oldest first.
    virtual void getRoomsWithProperties(const RoomProperties& properties) = 0;
    virtual void createRoom(const std::string& name, const std::string& owner, int maxUsers,
                            const RoomProperties& properties) = 0;
    virtual void subscribeRoom(const std::string& roomId) = 0;
    virtual void unsubscribeRoom(const std::string& roomId) = 0;
    virtual void joinRoom(const std::string& roomId) = 0;
    virtual void leaveRoom(const std::string& roomId) = 0;
    virtual void getLiveRoomInfo(const std::string& roomId) = 0;

    // To every member of the room this client has joined, the sender included.
    virtual void sendChat(const std::string& text) = 0;
    // To the other members of the joined room.
    virtual void sendUpdatePeers(const std::vector<std::uint8_t>& bytes, bool useUdp) = 0;

    // Delivers every callback due by now on this client's clock, in order.
    virtual void pump() = 0;
    // The earliest time on this client's clock at which pump() has something to deliver.
    virtual double nextDue() const = 0;
};

}  // namespace platform
