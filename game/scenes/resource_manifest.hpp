#pragma once

namespace engine {
class Resources;
}

namespace game {

// Adds every resource path the game's scripts load (sprites, faces, clips, avatars).
void addResources(engine::Resources& resources);

}  // namespace game
