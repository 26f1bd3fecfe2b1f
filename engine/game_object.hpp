#pragma once
#include <array>
#include <memory>
#include <typeinfo>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/component.hpp"
#include "engine/recent_by_type.hpp"
#include "engine/transform.hpp"
#include "engine/type_number.hpp"

namespace engine {

class Scene;

class alignas(64) GameObject {
public:
    GameObject(Scene& scene, std::string name, GameObject* parent);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return inHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(const std::string& name) const;

    Transform& transform() { return transform_; }
    RectTransform& rect() { return rect_; }
    Scene& scene() const { return scene_; }

    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    T* getInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void attach(Component& c);
    // Sets the hierarchy activity of this object and its self-active descendants, listing
    // each one whose activity changed.
    template <class List>
    void propagate(bool active, List& changed);
    void notify(GameObject& o, bool active);

    // What lookups and activity changes read comes first: get<T>() answers and the activity
    // on the object's first cache line, the lists and the scene on the second.
    // Recent get<T>() answers (null included), by type; cleared when a component is added.
    mutable RecentByType<void> recent_;
    bool active_ = true;
    bool inHierarchy_ = true;  // active itself and every ancestor active
    bool hasScripts_ = false;  // only then do activity changes concern the scene
    GameObject* parent_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<GameObject*> children_;
    Scene& scene_;
    size_t index_ = 0;  // creation order in the scene
    std::string name_;
    std::string tag_;
    Transform transform_;
    RectTransform rect_;
};

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        ref.behaviour_ = &ref;
        ref.hasUpdate_ = !std::is_same_v<decltype(&T::update), void (Behaviour::*)()>;
        ref.hasFrameNeed_ = !std::is_same_v<decltype(&T::needsEveryFrame), bool (Behaviour::*)() const>;
    }
    components_.push_back(std::move(c));
    attach(ref);
    return ref;
}

template <class T>
T* GameObject::get() const {
    const uint32_t type = TypeNumber::of<T>();
    void* kept = nullptr;
    if (recent_.find(type, kept)) return static_cast<T*>(kept);
    T* found = nullptr;
    for (const auto& c : components_)
        if ((found = c->template as<T>())) break;
    recent_.remember(type, found);
    return found;
}

template <class T>
T* GameObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
