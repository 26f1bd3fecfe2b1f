/*
 * Swaps the current scene for one made by its registered builder. A request made during a frame is
 * held in pending_ until applyPendingLoad() passes it to loadNow().
 */
#include "engine/scene_manager.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"

namespace engine {

SceneManager::SceneManager(App& app) : app_(app) {}
SceneManager::~SceneManager() { unload(); }

void SceneManager::load(const std::string& name) {
    if (!has(name)) {
        app_.log().error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    pending_ = name;
}

bool SceneManager::loadNow(const std::string& name) {
    if (!has(name)) {
        app_.log().error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // Inside a frame the running scripts and routines still belong to the current scene.
    if (app_.inFrame()) {
        pending_ = name;
        return true;
    }
    // Cleared before building, so a load() called by the builder or an awake hook stays pending.
    pending_.reset();
    app_.store().save();
    unload();
    scene_ = std::make_unique<Scene>(app_, name);
    // Set before the builder runs, so invokes made while building or waking count from the current
    // time, not from 0.
    scene_->routines().setNow(app_.clock().frameCount(), app_.clock().time());
    builders_.at(name)(*scene_);
    ++loads_;
    scene_->awakeAll();
    return true;
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    // A copy, because loadNow() resets pending_ and goes on using the name.
    std::string name = *pending_;
    loadNow(name);
}

void SceneManager::unload() { scene_.reset(); }

std::string SceneManager::currentName() const { return scene_ ? scene_->name() : std::string(); }

}  // namespace engine
