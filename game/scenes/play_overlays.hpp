#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The play scene's overlays under `canvas`: the overlay controller with its popups, the
// results panel with its three layouts, the crediting path, and their buttons.
void buildPlayOverlays(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace game
