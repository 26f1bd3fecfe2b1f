/*
 * Finds the App's room service, or attaches a local one seeded from the App's options; attach()
 * must register it, since the second lookup is dereferenced unchecked.
 */
#include "platform/rooms/room_service.hpp"

#include "engine/app.hpp"
#include "platform/rooms/local_room_service.hpp"

namespace platform {

RoomService& RoomService::of(engine::App& app) {
    if (auto* service = app.find<RoomService>()) return *service;
    LocalRoomService(app.options().seed).attach(app);
    return *app.find<RoomService>();
}

void RoomService::provide(engine::App& app, std::shared_ptr<RoomService> service) {
    app.provide<RoomService>(std::move(service));
}

}  // namespace platform
