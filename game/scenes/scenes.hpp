#pragma once

namespace engine {
class App;
}

namespace game {

// Registers the game's scenes and adds its resources to the instance.
void registerScenes(engine::App& app);

}  // namespace game
