#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {
class App;
}

namespace game {

// Loads a scene with scene parameters, kept in the app-wide state across the load and for
// the rest of the run.
class CustomSceneManager {
public:
    using Parameters = std::map<std::string, std::string>;

    // Replaces the scene parameters by paramKey = paramValue, then loads sceneName
    // (after the current frame).
    static void Load(engine::App& app, const std::string& sceneName, const std::string& paramKey,
                     const std::string& paramValue);
    // Replaces the scene parameters by `parameters`, then loads sceneName.
    static void Load(engine::App& app, const std::string& sceneName, Parameters parameters);
    // The value stored under paramKey, or "" when there is none.
    static std::string getParam(engine::App& app, const std::string& paramKey);
    // The parameters; absent before the first load with parameters or setParam.
    static std::optional<Parameters> getSceneParameters(engine::App& app);
    // Creates the parameters when absent, then sets the pair.
    static void setParam(engine::App& app, const std::string& paramKey, const std::string& paramValue);
};

}  // namespace game
