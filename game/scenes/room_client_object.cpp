/*
 * Puts the room client and its listener on one scene object and links them both ways, so each can
 * reach the other once the object is returned.
 */
#include "game/scenes/room_client_object.hpp"

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/online/listener.hpp"
#include "game/online/room_client_controller.hpp"

namespace game {

engine::GameObject& buildRoomClientObject(engine::Scene& s) {
    engine::GameObject& object = s.create("RoomClientController");
    auto& controller = object.add<RoomClientController>();
    auto& listener = object.add<Listener>();
    controller.listen = &listener;
    listener.m_orlaxo = &controller;
    return object;
}

}  // namespace game
