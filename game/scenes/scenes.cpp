/*
 * Connects scene names with their builder functions and fills the resource list.
 */
#include "game/scenes/scenes.hpp"

#include "engine/app.hpp"
#include "game/scenes/main_scene.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/scenes/resource_manifest.hpp"

namespace game {

void registerScenes(engine::App& app) {
    addResources(app.resources());
    app.scenes().add("MainScene", buildMainScene);
    app.scenes().add("PlayScene", buildPlayScene);
}

// Reuses the name "PlayScene", so call it after registerScenes, whose own entry would otherwise
// come last.
void usePlaySceneVariant(engine::App& app) { app.scenes().add("PlayScene", buildPlaySceneRealTime); }

}  // namespace game
