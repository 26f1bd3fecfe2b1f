#pragma once

namespace engine {
class Scene;
}

namespace game {

// Builds "MainScene": the loading, login and main-menu canvases, the popup layer over them
// with the navigator, its popups and overlays, and the objects of the scene's controllers.
void buildMainScene(engine::Scene& scene);

}  // namespace game
