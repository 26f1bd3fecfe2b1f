#pragma once

namespace engine {
class Scene;
}

namespace game {

class PanelOpener;

// The accounts screens of "MainScene": registration, password reset, mobile verification and
// invite-and-earn, inside their navigator panels, with their buttons bound.
void buildAccountScreens(engine::Scene& s, PanelOpener& o);

}  // namespace game
