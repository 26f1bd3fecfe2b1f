#pragma once

namespace engine {
class App;
}

namespace game {

// Registers the game's scenes and adds its resources to the instance.
void registerScenes(engine::App& app);
// From now on "PlayScene" is built with the offline variant controller in place of the
// first one (nothing in the menus asks for it; the simulator and tests do).
void usePlaySceneVariant(engine::App& app);

}  // namespace game
