#pragma once
#include <type_traits>
#include <typeinfo>

namespace engine {

class App;
class Behaviour;
class GameObject;
class Scene;
struct Transform;
struct RectTransform;

// Something attached to a game object.
class Component {
public:
    // The component as a T, or null. A final T is matched by its exact type, without a cast search.
    template <class T>
    T* as() {
        if constexpr (std::is_final_v<T>) return typeid(*this) == typeid(T) ? static_cast<T*>(this) : nullptr;
        else return dynamic_cast<T*>(this);
    }
    virtual ~Component() = default;
    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return *transform_; }
    RectTransform& rectTransform() const;
    Scene& scene() const { return *scene_; }
    App& app() const { return *app_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    App* app_ = nullptr;  // the instance of the object's scene
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    Behaviour* behaviour_ = nullptr;  // this component when it is a script
};

}  // namespace engine
