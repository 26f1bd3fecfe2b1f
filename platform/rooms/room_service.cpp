// The per-instance choice of room service. Until a local service is provided, an instance
// reaches no service: its clients' connection attempts fail with a connection error.
#include "platform/rooms/room_service.hpp"

#include <deque>
#include <functional>
#include <limits>

#include "engine/app.hpp"

namespace platform {

namespace {

class UnreachableClient final : public RoomClient {
public:
    void setListener(RoomListener* listener) override { listener_ = listener; }
    void connect(const std::string&) override {
        pending_.push_back([this] {
            if (listener_) listener_->onConnectDone(RoomResult::ConnectionError);
        });
    }
    bool isConnected() const override { return false; }
    void initUDP() override {}
    void disconnect() override {}
    void getRoomsWithProperties(const RoomProperties&) override {}
    void createRoom(const std::string&, const std::string&, int, const RoomProperties&) override {}
    void subscribeRoom(const std::string&) override {}
    void unsubscribeRoom(const std::string&) override {}
    void joinRoom(const std::string&) override {}
    void leaveRoom(const std::string&) override {}
    void getLiveRoomInfo(const std::string&) override {}
    void sendChat(const std::string&) override {}
    void sendUpdatePeers(const std::vector<std::uint8_t>&, bool) override {}
    void pump() override {
        for (size_t n = pending_.size(); n > 0 && !pending_.empty(); --n) {
            auto answer = std::move(pending_.front());
            pending_.pop_front();
            answer();
        }
    }
    double nextDue() const override {
        return pending_.empty() ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }

private:
    RoomListener* listener_ = nullptr;
    std::deque<std::function<void()>> pending_;
};

class UnreachableService final : public RoomService {
public:
    std::unique_ptr<RoomClient> createClient(const std::string&, const std::string&) override {
        return std::make_unique<UnreachableClient>();
    }
};

struct ServiceHolder {
    std::shared_ptr<RoomService> service;
};

}  // namespace

RoomService& RoomService::of(engine::App& app) {
    auto& holder = app.state<ServiceHolder>();
    if (!holder.service) holder.service = std::make_shared<UnreachableService>();
    return *holder.service;
}

void RoomService::provide(engine::App& app, std::shared_ptr<RoomService> service) {
    app.state<ServiceHolder>().service = std::move(service);
}

}  // namespace platform
