#pragma once

namespace engine {
class Scene;
}

namespace game {

class MainSceneController;
class PanelOpener;

// The store panel with its tabs and plan slots, the store client and the top-up history.
void buildStore(engine::Scene& scene, PanelOpener& opener, MainSceneController& controller);

}  // namespace game
