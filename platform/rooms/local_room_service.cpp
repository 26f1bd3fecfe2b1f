#include "platform/rooms/local_room_service.hpp"

#include "engine/app.hpp"
#include "platform/rooms/local_room_client.hpp"
#include "platform/rooms/room_hub.hpp"

namespace platform {

namespace {

// The earliest delivery queued for one App; holds its sessions' list, not the hub or a client
// (the list is emptied when the App leaves the hub), so the App may keep it for its whole life.
class SessionsDue final : public engine::DueTime {
public:
    explicit SessionsDue(std::shared_ptr<const AppSessions> sessions) : sessions_(std::move(sessions)) {}
    double nextDue() const override { return sessions_->nextDue(); }

private:
    std::shared_ptr<const AppSessions> sessions_;
};

// The service as one App sees it; it lives as long as the App's provided values.
class AttachedRoomService final : public RoomService {
public:
    AttachedRoomService(std::shared_ptr<RoomHub> hub, engine::App& app) : hub_(std::move(hub)), app_(app) {}
    ~AttachedRoomService() override { hub_->detach(app_); }
    const RoomHub* hub() const { return hub_.get(); }

    std::unique_ptr<RoomClient> createClient(const std::string&, const std::string&) override {
        return std::make_unique<LocalRoomClient>(hub_, hub_->open(app_));
    }

private:
    std::shared_ptr<RoomHub> hub_;
    engine::App& app_;
};

}  // namespace

LocalRoomService::LocalRoomService(std::uint64_t seed) : hub_(std::make_shared<RoomHub>(seed)) {}

void LocalRoomService::attach(engine::App& app) {
    if (auto* current = dynamic_cast<AttachedRoomService*>(app.find<RoomService>()); current && current->hub() == hub_.get())
        return;
    RoomService::provide(app, std::make_shared<AttachedRoomService>(hub_, app));
    hub_->attach(app);
    // The clients deliver from the frame's updates: nothing runs per frame here.
    app.addDueTime(std::make_unique<SessionsDue>(hub_->sessionsOf(app)));
}

void LocalRoomService::setLatency(double minSeconds, double maxSeconds) { hub_->setLatency(minSeconds, maxSeconds); }

void LocalRoomService::failNextConnects(engine::App& app, int n) { hub_->failNextConnects(app, n); }

bool LocalRoomService::loseConnection(const std::string& userName) { return hub_->loseConnection(userName); }

int LocalRoomService::loseConnection(engine::App& app) { return hub_->loseConnection(app); }

void LocalRoomService::refuseNext(RoomRequest request, engine::App& app, int result) {
    hub_->refuseNext(request, app, result);
}

void LocalRoomService::refuseNextOfRoom(RoomRequest request, const std::string& roomId, int result) {
    hub_->refuseNextOfRoom(request, roomId, result);
}

void LocalRoomService::holdDeliveries(engine::App& app, double seconds) { hub_->holdDeliveries(app, seconds); }

void LocalRoomService::onDeliveriesChanged(DeliveriesChanged changed) {
    hub_->onDeliveriesChanged(std::move(changed));
}

std::vector<RoomData> LocalRoomService::rooms() const { return hub_->rooms(); }

std::optional<LiveRoomInfo> LocalRoomService::liveRoom(const std::string& roomId) const {
    return hub_->liveRoom(roomId);
}

}  // namespace platform
