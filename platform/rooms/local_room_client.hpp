#pragma once
#include <memory>

#include "platform/rooms/room_client.hpp"

namespace platform {

class RoomHub;
struct RoomSession;

// A client of a local room service, bound to one App's clock. It must not outlive its App.
class LocalRoomClient final : public RoomClient {
public:
    LocalRoomClient(std::shared_ptr<RoomHub> hub, std::shared_ptr<RoomSession> session);
    ~LocalRoomClient() override;
    LocalRoomClient(const LocalRoomClient&) = delete;
    LocalRoomClient& operator=(const LocalRoomClient&) = delete;

    void setListener(RoomListener* listener) override;
    void connect(const std::string& userName) override;
    bool isConnected() const override;
    void initUDP() override;
    void disconnect() override;
    void getRoomsWithProperties(const RoomProperties& properties) override;
    void createRoom(const std::string& name, const std::string& owner, int maxUsers,
                    const RoomProperties& properties) override;
    void subscribeRoom(const std::string& roomId) override;
    void unsubscribeRoom(const std::string& roomId) override;
    void joinRoom(const std::string& roomId) override;
    void leaveRoom(const std::string& roomId) override;
    void getLiveRoomInfo(const std::string& roomId) override;
    void sendChat(const std::string& text) override;
    void sendUpdatePeers(const std::vector<std::uint8_t>& bytes, bool useUdp) override;
    void pump() override;
    double nextDue() const override;

private:
    // Out of line: the check of every frame stays small.
    [[gnu::noinline]] void pumpDue();

    std::shared_ptr<RoomHub> hub_;
    std::shared_ptr<RoomSession> session_;
};

}  // namespace platform
