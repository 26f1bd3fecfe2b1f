#pragma once

namespace engine {
class Scene;
}

namespace game {

class PanelOpener;

// The settings, statistics and leaderboard screens of "MainScene", their main-menu and
// login-canvas entries, built into the navigator's empty panels.
void buildSocialScreens(engine::Scene& scene, PanelOpener& navigator);

}  // namespace game
