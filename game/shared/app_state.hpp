#pragma once
#include <map>
#include <string>

namespace game {

// The game's app-wide values: what would otherwise be static fields of the scripts.
// One per game instance, reached through engine::App::state<AppState>().
struct AppState {
    // Scene parameters carried from one scene to the next ("fromWhere" = "quitGame").
    std::map<std::string, std::string> sceneParameters;
};

}  // namespace game
