#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/routine_scheduler.hpp"
#include "engine/tag_index.hpp"
#include "engine/type_number.hpp"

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
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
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
    void runStarts() {
        if (!pendingStarts_.empty()) startPending();
    }
    void runUpdates();
    void runDue() {
        routines_.runDue();
        if (!invokes_.empty()) runInvokes();
    }
    // The end phase, then the frame is over.
    void runEndOfFrame() {
        routines_.beginEndOfFrame();
        if (routines_.endOfFrameArmed_) routines_.runEndOfFrame();
        routines_.endFrame();
    }
    void broadcastQuit();
    void broadcastFocus(bool focused);
    // The earliest time a routine or an invoke is due (infinity when nothing is), so a
    // virtual clock may jump over the frames before it; minus infinity when every frame
    // must run (a routine waits per frame, a start is pending, a script asks for them).
    double nextWakeTime() const;

    // Called by GameObject when objects change activity or get components.
    void activated(GameObject& o);
    void deactivated(GameObject& o);
    void componentAdded(GameObject& o, Component& c);
    void tagsChanged() { tagsValid_ = false; }

private:
    struct PendingInvoke {
        Behaviour* target;
        std::string method;
        double dueTime;
        uint64_t startFrame;
    };
    void awake(Behaviour& b);
    void startPending();
    void runInvokes();

    App& app_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    RoutineScheduler routines_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<PendingInvoke> invokes_;
    bool awakened_ = false;

    // The scripts whose classes declare update() or needsEveryFrame(), in object creation
    // order, then component order.
    std::vector<Behaviour*> updaters_;
    // The place in updaters_ of the script updating now.
    static constexpr size_t kNotUpdating = static_cast<size_t>(-1);
    size_t updateAt_ = kNotUpdating;
    std::vector<Behaviour*> frameNeeders_;
    // Every script in the same order, for lookups by a script type.
    std::vector<Behaviour*> scripts_;
    // Components by the type looked up, in the same order, indexed by the type's number; a
    // list is rebuilt when first asked after components were added.
    struct Typed {
        GameObject* object;
        void* component;  // points at the looked-up type
    };
    struct TypedList {
        std::vector<Typed> entries;
        uint64_t built = 0;  // the value of componentsAdded_ it was built at; 0: never
    };
    mutable std::vector<TypedList> byType_;
    uint64_t componentsAdded_ = 1;
    // Objects by tag; rebuilt after tags change or objects are created.
    mutable TagIndex byTag_;
    mutable bool tagsValid_ = false;
    std::span<GameObject* const> tagged(std::string_view tag) const;
    template <class T>
    const std::vector<Typed>& ofType() const;
};

template <class T>
const std::vector<Scene::Typed>& Scene::ofType() const {
    const uint32_t n = TypeNumber::of<T>();
    if (n >= byType_.size()) byType_.resize(n + 1);
    TypedList& list = byType_[n];
    if (list.built == componentsAdded_) return list.entries;
    list.entries.clear();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        for (Behaviour* b : scripts_)
            if (auto* t = b->template as<T>()) list.entries.push_back({&b->gameObject(), t});
    } else {
        for (const auto& o : objects_)
            for (const auto& c : o->components())
                if (auto* t = c->template as<T>()) list.entries.push_back({o.get(), t});
    }
    list.built = componentsAdded_;
    return list.entries;
}

template <class T>
T* Scene::findObjectOfType() const {
    for (const auto& e : ofType<T>())
        if (e.object->activeInHierarchy()) return static_cast<T*>(e.component);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& e : ofType<T>())
        if (e.object->activeInHierarchy()) out.push_back(static_cast<T*>(e.component));
    return out;
}

}  // namespace engine
