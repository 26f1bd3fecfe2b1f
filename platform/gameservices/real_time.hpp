#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class App;
}

namespace platform {

// A player in a real-time room.
struct Participant {
    std::string id;
    std::string displayName;
    friend bool operator==(const Participant&, const Participant&) = default;
};

// What a real-time room tells its listener. Calls come on the main thread from the frame
// loop, in the order the room produced them.
class RealTimeListener {
public:
    virtual ~RealTimeListener() = default;
    virtual void OnRoomSetupProgress(float percent) = 0;
    virtual void OnRoomConnected(bool success) = 0;
    virtual void OnLeftRoom() = 0;
    virtual void OnParticipantLeft(const Participant& participant) = 0;
    virtual void OnPeersConnected(const std::vector<std::string>& participantIds) = 0;
    virtual void OnPeersDisconnected(const std::vector<std::string>& participantIds) = 0;
    virtual void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                           const std::vector<uint8_t>& data) = 0;
};

// The real-time part of the game services: automatic matches and messages between the
// participants of the room.
class RealTimeMultiplayer {
public:
    virtual ~RealTimeMultiplayer() = default;
    // Asks for a room with this player and `minOpponents`..`maxOpponents` others of the same
    // `variant`. The listener is held weakly: once it is gone, its calls are dropped.
    virtual void CreateQuickGame(int minOpponents, int maxOpponents, int variant,
                                 std::weak_ptr<RealTimeListener> listener) = 0;
    // This player in the connected room; an empty id before a room is connected.
    virtual Participant GetSelf() const = 0;
    // Every participant of the connected room, this one included, in one order for all.
    virtual std::vector<Participant> GetConnectedParticipants() const = 0;
    // Sends `data` to every other participant of the connected room; nothing without one.
    virtual void SendMessageToAll(bool reliable, const std::vector<uint8_t>& data) = 0;
};

// A local real-time service shared by the game instances of one process. Each instance's
// calls are queued and delivered by that instance's frame pump. Quick games of the same
// size and variant are matched in the order they were asked for; the room's participants
// stand in that order. Rooms have an exact size: a request whose minimum and maximum
// differ, or that asks for no opponent, fails to connect.
class LocalRealTimeHub : public std::enable_shared_from_this<LocalRealTimeHub> {
public:
    // Gives the instance's local game services a real-time part on this hub. An instance
    // never attached has none.
    void attach(engine::App& app, std::string displayName = {});

    // Faults: the instance's next quick games fail to connect (while `fails` holds).
    void failRoomConnection(engine::App& app, bool fails = true);
    // The instance's participant leaves its room (or stops waiting for one).
    void leave(engine::App& app);

    // Quick games asked for and not matched yet.
    size_t waiting() const;

    class Client;

private:
    struct Room;
    struct Request {
        std::weak_ptr<Client> client;
        int minOpponents, maxOpponents, variant;
    };
    friend class Client;
    void request(const std::shared_ptr<Client>& client, int minOpponents, int maxOpponents, int variant);
    void send(const Client& from, bool reliable, const std::vector<uint8_t>& data);
    void depart(Client& client, bool tellSelf);
    Client* clientOf(engine::App& app) const;

    std::unordered_map<const engine::App*, std::weak_ptr<Client>> clients_;
    std::vector<Request> waiting_;  // in arrival order
    int nextParticipant_ = 0;
};

}  // namespace platform
