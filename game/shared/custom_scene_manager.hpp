#pragma once
#include <string>

namespace engine {
class App;
}

namespace game {

// Loads a scene with one scene parameter, kept in the app-wide state across the load.
class CustomSceneManager {
public:
    // Replaces the scene parameters by paramKey = paramValue, then loads sceneName
    // (after the current frame).
    static void Load(engine::App& app, const std::string& sceneName, const std::string& paramKey,
                     const std::string& paramValue);
    // The value stored under paramKey, or "" when there is none.
    static std::string getParam(engine::App& app, const std::string& paramKey);
};

}  // namespace game
