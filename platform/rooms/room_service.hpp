#pragma once
#include <memory>
#include <string>

#include "platform/rooms/room_client.hpp"

namespace engine {
class App;
}

namespace platform {

// Where an instance's room clients come from. Tests and app/ choose one per App; game code
// only asks it for clients.
class RoomService {
public:
    virtual ~RoomService() = default;

    // A fresh, unconnected client initialised with the service's two keys.
    virtual std::unique_ptr<RoomClient> createClient(const std::string& apiKey, const std::string& secretKey) = 0;

    // The instance's service; when none was provided, a local service of its own.
    static RoomService& of(engine::App& app);
    static void provide(engine::App& app, std::shared_ptr<RoomService> service);
};

}  // namespace platform
