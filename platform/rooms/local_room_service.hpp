#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/room_service.hpp"

namespace engine {
class App;
}

namespace platform {

class RoomHub;

// The requests a fault can refuse.
enum class RoomRequest { Subscribe, Join };

// A room service inside the process, shared by several instances (each its own App):
//
//     auto service = std::make_shared<LocalRoomService>(seed);
//     service->attach(appA);
//     service->attach(appB);
//
// Requests act on the shared rooms at once, in the order they are made; every answer and
// notice is queued for its client and delivered only by that client's pump(), once due on
// its App's clock, in the order queued (a delivery held back holds back the ones after it).
// So a room's joins, leaves and chat reach all its recipients in one order. What a callback
// asks for is answered in a later pump, never in the one running.
//
// Choices of this service:
// - A client is connected once its connect answer is delivered; until then, and after a
//   disconnect or a lost connection, every request is answered with ConnectionError (5).
//   A user name in use by another live connection is refused with BadRequest (4).
// - A client is a member of at most one room: joining another first needs a leave (4).
//   A full room refuses a join with ResourceMoved (6).
// - Join and leave notices go to every subscriber of the room, the member itself included
//   when subscribed, after its own join or leave answer.
// - A disconnect, a lost connection or a destroyed client leaves its room (the room's
//   subscribers are told) and drops its subscriptions. Empty rooms stay and stay searchable.
// - A lost connection is reported to its client as onConnectDone(ConnectionError).
// - The service keys a client is made with are not checked.
// Faults address the App the clients run on, except a lost connection, which also takes
// the connected user's name. Same seed and the same order of calls give the same run.
class LocalRoomService {
public:
    explicit LocalRoomService(std::uint64_t seed = 1);

    // Provides the App with a RoomService whose clients live here and are bound to its
    // clock, and registers its pump (its due time: the earliest delivery of its clients).
    void attach(engine::App& app);

    // Each delivery waits a random time in [min, max] seconds (default 0: the next pump).
    void setLatency(double minSeconds, double maxSeconds);

    // Faults.
    void failNextConnects(engine::App& app, int n);  // answered with ConnectionError
    // The connection of that user (or of every client of the App) is lost; false or 0 when
    // none is connected.
    bool loseConnection(const std::string& userName);
    int loseConnection(engine::App& app);
    // The next subscribe or join of a client of the App (or to that room) is refused with
    // `result`; several calls queue up.
    void refuseNext(RoomRequest request, engine::App& app, int result);
    void refuseNextOfRoom(RoomRequest request, const std::string& roomId, int result);
    // Deliveries to the App's clients, queued or to come, wait until `seconds` from now on
    // its clock.
    void holdDeliveries(engine::App& app, double seconds);

    // Called with the App whenever the deliveries queued for its clients change other than in
    // its own pump, so that a caller keeping the App's due time knows what became of it. When
    // one delivery was queued and nothing else changed, `queuedDue` is its due time: the App's
    // due time is then the earlier of the one before and it (queueing changes nothing else
    // the App's nextDueTime() reads). None when deliveries were held back or dropped: ask again.
    using DeliveriesChanged = std::function<void(const engine::App& app, std::optional<double> queuedDue)>;
    void onDeliveriesChanged(DeliveriesChanged changed);

    // The service's rooms, oldest first, and one room's live state.
    std::vector<RoomData> rooms() const;
    std::optional<LiveRoomInfo> liveRoom(const std::string& roomId) const;

private:
    std::shared_ptr<RoomHub> hub_;
};

}  // namespace platform
