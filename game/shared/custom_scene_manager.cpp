/*
 * Hands parameters from one scene to the next through the AppState shared by the whole app. Load()
 * replaces the whole map, setParam() changes one pair of it, and the getters read whatever was
 * stored last.
 */
#include "game/shared/custom_scene_manager.hpp"

#include <utility>

#include "engine/app.hpp"
#include "game/shared/app_state.hpp"

namespace game {

void CustomSceneManager::Load(engine::App& app, const std::string& sceneName, const std::string& paramKey,
                              const std::string& paramValue) {
    Load(app, sceneName, Parameters{{paramKey, paramValue}});
}

void CustomSceneManager::Load(engine::App& app, const std::string& sceneName, Parameters parameters) {
    auto& state = app.state<AppState>();
    // Stored before the load is requested, so the new scene finds its own parameters and not the
    // last ones.
    state.sceneParameters = std::move(parameters);
    state.sceneParametersSet = true;
    app.scenes().load(sceneName);
}

std::string CustomSceneManager::getParam(engine::App& app, const std::string& paramKey) {
    const auto& params = app.state<AppState>().sceneParameters;
    auto it = params.find(paramKey);
    return it == params.end() ? std::string() : it->second;
}

std::optional<CustomSceneManager::Parameters> CustomSceneManager::getSceneParameters(engine::App& app) {
    const auto& state = app.state<AppState>();
    // The flag tells "set, but empty" from "never set": after a Load with an empty map the caller
    // gets an empty map, not nullopt.
    if (!state.sceneParametersSet && state.sceneParameters.empty()) return std::nullopt;
    return state.sceneParameters;
}

void CustomSceneManager::setParam(engine::App& app, const std::string& paramKey, const std::string& paramValue) {
    auto& state = app.state<AppState>();
    state.sceneParametersSet = true;
    state.sceneParameters[paramKey] = paramValue;
}

}  // namespace game
