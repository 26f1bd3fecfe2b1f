#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class App;
class Scene;

// Scenes registered by name with a builder. load() takes effect after the current frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    explicit SceneManager(App& app);
    ~SceneManager();

    void add(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool has(const std::string& name) const { return builders_.count(name) > 0; }
    // Deferred to the end of the frame; an unknown name is logged and changes nothing.
    void load(const std::string& name);
    // Immediate (start-up, tests); called during a frame it acts as load().
    bool loadNow(const std::string& name);
    void applyPendingLoad();
    bool loadPending() const { return pending_.has_value(); }
    void unload();

    Scene* current() const { return scene_.get(); }
    std::string currentName() const;
    int loads() const { return loads_; }

private:
    App& app_;
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pending_;
    int loads_ = 0;
};

}  // namespace engine
