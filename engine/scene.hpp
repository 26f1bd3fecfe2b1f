#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/routine_scheduler.hpp"

namespace engine {

class App;
class Behaviour;

// A loaded scene: owns its objects (in creation order), their routines and invokes.
class Scene {
public:
    Scene(App& app, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    App& app() const { return app_; }
    RoutineScheduler& routines() { return routines_; }

    GameObject& create(std::string name, GameObject* parent = nullptr, std::string tag = {});

    // Lookups among active objects only.
    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    // Any object by name, active or not (for scene builders and tests).
    GameObject* findAny(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Invokes.
    void invoke(Behaviour& b, const std::string& method, float delay);
    void cancelInvoke(const Behaviour& b, const std::string* method);
    bool isInvoking(const Behaviour& b, const std::string& method) const;
    double nextInvokeTime() const;
    size_t pendingInvokes() const { return invokes_.size(); }

    // Lifecycle, driven by the app's frame loop.
    void awakeAll();
    void runStarts();
    void runUpdates();
    void runDue();
    void runEndOfFrame();
    void broadcastQuit();
    void broadcastFocus(bool focused);
    // False when no frame can do anything before the next due wait or invoke, so a
    // virtual clock may jump over the frames in between.
    bool needsEveryFrame() const;

    // Called by GameObject when objects change activity or get components.
    void activated(GameObject& o);
    void deactivated(GameObject& o);
    void componentAdded(GameObject& o, Component& c);

private:
    struct PendingInvoke {
        Behaviour* target;
        std::string method;
        double dueTime;
        uint64_t startFrame;
    };
    void awake(Behaviour& b);
    void runInvokes();

    App& app_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    RoutineScheduler routines_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<PendingInvoke> invokes_;
    bool awakened_ = false;
};

template <class T>
T* Scene::findObjectOfType() const {
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        if (auto* t = o->get<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

}  // namespace engine
