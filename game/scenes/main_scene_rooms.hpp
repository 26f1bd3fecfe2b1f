#pragma once

namespace engine {
class Scene;
}

namespace game {

class PanelOpener;

// The friends' create/join-room panel inside PWFPanel2: its tabs, the stake stepper, the
// room-code field and the create and join buttons.
void buildRoomPanel(engine::Scene& scene, PanelOpener& opener);

}  // namespace game
