/*
 * Records the scene's name in currentScene before asking the app to load it.
 */
#include "game/match/play_scene_opener.hpp"

#include "engine/app.hpp"

namespace game {

void PlaySceneOpener::OpenPlayScene() {
    currentScene = "PlayScene";
    app().scenes().load("PlayScene");
}

}  // namespace game
