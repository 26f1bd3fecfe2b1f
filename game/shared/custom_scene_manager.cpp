#include "game/shared/custom_scene_manager.hpp"

#include "engine/app.hpp"
#include "game/shared/app_state.hpp"

namespace game {

void CustomSceneManager::Load(engine::App& app, const std::string& sceneName, const std::string& paramKey,
                              const std::string& paramValue) {
    auto& params = app.state<AppState>().sceneParameters;
    params.clear();
    params[paramKey] = paramValue;
    app.scenes().load(sceneName);
}

std::string CustomSceneManager::getParam(engine::App& app, const std::string& paramKey) {
    const auto& params = app.state<AppState>().sceneParameters;
    auto it = params.find(paramKey);
    return it == params.end() ? std::string() : it->second;
}

}  // namespace game
