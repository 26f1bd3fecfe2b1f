#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace testing_support {

// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A game instance on the virtual clock in a temporary data folder, driven by hand.
// An error line in its log (an exception that escaped a routine, or any other error) fails
// the test, unless the test declared it with expectErrors().
class Harness {
public:
    struct Options {
        double step = 0.005;
        uint64_t seed = 1;
        bool echoLog = false;
        std::optional<std::filesystem::path> dataFolder;  // default: a fresh temporary folder
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();

    engine::App& app() { return *app_; }
    engine::Random& random() { return app_->random(); }
    engine::KeyValueStore& store() { return app_->store(); }
    engine::Log& log() { return app_->log(); }
    engine::Audio& audio() { return app_->audio(); }
    engine::Application& application() { return app_->application(); }
    engine::Input& input() { return app_->input(); }
    engine::Scene& scene();
    const std::filesystem::path& dataFolder() const { return folder_; }

    // Error lines containing `part` are expected: they do not fail the test, and at least
    // one must come before the harness ends.
    void expectErrors(std::string part) { expected_.push_back({std::move(part), false}); }

    void addScene(const std::string& name, engine::SceneManager::Builder builder);
    void load(const std::string& name);  // immediate

    // A user's tap on the object of that name: false when it is missing, inactive, or
    // its button is not interactable.
    bool click(const std::string& objectName);
    void pressBack() { app_->input().pressBack(); }
    void releaseBack() { app_->input().releaseBack(); }
    void tapBack() { pressBack(); runFrames(1); releaseBack(); runFrames(1); }

    void runFrames(int n);
    // Runs frames until the clock has advanced by `seconds` (a wait of that length started
    // before the call has ended when it returns).
    void runFor(double seconds);
    double time() const { return app_->clock().time(); }

    engine::GameObject* find(const std::string& name) { return scene().find(name); }
    engine::GameObject& object(const std::string& name);  // active or not; fails the test when missing
    template <class T>
    T& component(const std::string& objectName);

    // Restart the instance on the same data folder (the store is saved first); the scenes
    // added so far are registered again, none is loaded.
    void restart();
    // Copies the data folder as it is on disk now into `to`: what the next run finds when the
    // instance is killed at this moment, with nothing more saved. This instance runs on.
    void copyDataFolder(const std::filesystem::path& to) const;

private:
    Options options_;
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::App> app_;
    std::vector<std::pair<std::string, engine::SceneManager::Builder>> scenes_;
    struct Expected {
        std::string part;
        bool seen;
    };
    std::vector<Expected> expected_;
    std::vector<std::string> errors_;  // every error line of every instance so far
    void make();
    void checkErrors();
};

template <class T>
T& Harness::component(const std::string& objectName) {
    T* c = object(objectName).get<T>();
    if (!c) throw std::runtime_error("object '" + objectName + "' has no such component");
    return *c;
}

}  // namespace testing_support
