#pragma once

namespace engine {

class App;
class GameObject;
class Scene;
struct Transform;
struct RectTransform;

// Something attached to a game object.
class Component {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    RectTransform& rectTransform() const;
    Scene& scene() const;
    App& app() const { return *app_; }

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
    App* app_ = nullptr;  // the instance of the object's scene
};

}  // namespace engine
