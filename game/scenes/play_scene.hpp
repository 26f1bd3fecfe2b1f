#pragma once

namespace engine {
class Scene;
}

namespace game {

// Builds "PlayScene": the board and its markers, the sixteen token buttons, the four
// dice, the seat widgets and the match scripts, with their references set.
void buildPlayScene(engine::Scene& scene);
// The same "PlayScene" played by the offline variant controller, PlaySceneControllerRealTime.
void buildPlaySceneRealTime(engine::Scene& scene);

}  // namespace game
