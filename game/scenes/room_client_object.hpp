#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The scene object that carries the room client and its listener (both scenes have one).
engine::GameObject& buildRoomClientObject(engine::Scene& s);

}  // namespace game
