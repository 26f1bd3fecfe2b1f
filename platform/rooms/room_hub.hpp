#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/rooms/local_room_service.hpp"
#include "platform/rooms/room_client.hpp"
#include "platform/rooms/room_session.hpp"

namespace engine {
class App;
}

namespace platform {

// The open sessions of one App, shared with the App's pump, which reads their due times
// without going through the hub. Emptied when the App leaves the hub or the hub goes.
struct AppSessions {
    std::vector<RoomSession*> open;
    double nextDue() const;  // the earliest delivery queued in any of them
};

// The state shared by every client of one local room service: sessions, rooms, the one
// global sequence of deliveries, the seeded random numbers and the injected faults.
// Requests act at once; their answers and notices queue in each recipient's session.
class RoomHub {
public:
    explicit RoomHub(std::uint64_t seed);
    ~RoomHub();
    RoomHub(const RoomHub&) = delete;
    RoomHub& operator=(const RoomHub&) = delete;

    void attach(engine::App& app);
    void detach(engine::App& app);  // the App is going: its sessions are closed

    std::shared_ptr<RoomSession> open(engine::App& app);
    void close(RoomSession& s);  // leaves silently for itself, the others are told

    void connect(RoomSession& s, const std::string& userName);
    void initUDP(RoomSession& s);
    void disconnect(RoomSession& s);
    void getRoomsWithProperties(RoomSession& s, const RoomProperties& properties);
    void createRoom(RoomSession& s, const std::string& name, const std::string& owner, int maxUsers,
                    const RoomProperties& properties);
    void subscribeRoom(RoomSession& s, const std::string& roomId);
    void unsubscribeRoom(RoomSession& s, const std::string& roomId);
    void joinRoom(RoomSession& s, const std::string& roomId);
    void leaveRoom(RoomSession& s, const std::string& roomId);
    void getLiveRoomInfo(RoomSession& s, const std::string& roomId);
    void sendChat(RoomSession& s, const std::string& text);
    void sendUpdatePeers(RoomSession& s, const std::vector<std::uint8_t>& bytes, bool useUdp);

    // Runs the session's due deliveries (RoomSession::hasDue()). A callback may destroy the
    // client holding the session (its hold then passes to RoomSession::keptForPump) and with
    // it the hub: after the callbacks, only the session is used.
    void pump(RoomSession& s);
    double nextDue(const RoomSession& s) const;
    // The App's sessions as its pump sees them (none for an App not attached).
    std::shared_ptr<const AppSessions> sessionsOf(const engine::App& app) const;

    void setLatency(double minSeconds, double maxSeconds);
    void failNextConnects(engine::App& app, int n);
    bool loseConnection(const std::string& userName);
    int loseConnection(engine::App& app);
    void refuseNext(RoomRequest request, engine::App& app, int result);
    void refuseNextOfRoom(RoomRequest request, const std::string& roomId, int result);
    void holdDeliveries(engine::App& app, double seconds);
    // As LocalRoomService::onDeliveriesChanged.
    void onDeliveriesChanged(LocalRoomService::DeliveriesChanged changed) { changed_ = std::move(changed); }

    std::vector<RoomData> rooms() const;
    std::optional<LiveRoomInfo> liveRoom(const std::string& roomId) const;

private:
    struct Room {
        RoomData data;
        RoomProperties properties;
        std::vector<RoomSession*> members;  // join order
        std::vector<RoomSession*> subscribers;
    };
    struct AppRecord {
        int failConnects = 0;
        std::deque<int> refuseSubscribe, refuseJoin;
        double heldUntil = 0;
        std::shared_ptr<AppSessions> sessions = std::make_shared<AppSessions>();
    };

    Room* find(const std::string& roomId);
    const Room* find(const std::string& roomId) const;
    AppRecord* record(const engine::App* app);
    std::optional<int> takeRefusal(RoomRequest request, const RoomSession& s, const std::string& roomId);
    std::string newRoomId();
    double latency();
    LiveRoomInfo info(const Room& room) const;

    // Queues a step in the session (it runs in the session's pump, in order).
    void post(RoomSession& s, std::function<void(RoomSession&)> run);
    // Queues a delivery of another kind (a Chat with its record).
    void post(RoomSession& s, RoomSession::Kind kind, const ChatRecords::Ref& chat = {});
    // Queues the delivery at its due time; the session is open.
    void enqueue(RoomSession& s, RoomSession::Kind kind, const ChatRecords::Ref& chat);
    // Queues a listener callback.
    template <class Call>
    void tell(RoomSession& s, Call call);
    // Whether the session is connected; else the session is told `refusal`.
    template <class Call>
    bool requireConnection(RoomSession& s, Call refusal);
    // Removes the session from a room it has joined, telling the room's subscribers.
    void removeMember(RoomSession& s);
    // The connection ends (disconnect, loss, destruction): rooms left, subscriptions dropped.
    void endConnection(RoomSession& s);
    // `queuedDue`: the due time of the one delivery queued, when that is the whole change.
    void deliveriesChanged(const RoomSession& s, std::optional<double> queuedDue = std::nullopt) const {
        if (changed_ && s.app) changed_(*s.app, queuedDue);
    }

    std::mt19937_64 random_;
    std::uint64_t seq_ = 0;
    double latencyMin_ = 0, latencyMax_ = 0;
    std::vector<RoomSession*> sessions_;
    std::vector<Room> rooms_;  // oldest first
    std::map<const engine::App*, AppRecord> apps_;
    std::map<std::string, std::deque<int>> refuseSubscribeOfRoom_, refuseJoinOfRoom_;
    LocalRoomService::DeliveriesChanged changed_;
    // Shared with the sessions, whose deliveries hold records: they stay while a session
    // pumps, even should a callback let the hub go.
    std::shared_ptr<ChatRecords> chats_ = std::make_shared<ChatRecords>();
};

}  // namespace platform
