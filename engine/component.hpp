#pragma once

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
