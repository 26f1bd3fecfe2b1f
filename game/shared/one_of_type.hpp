#pragma once
#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace game {

// The scene's one script of type T on an active object, as Scene::findObjectOfType finds
// it, kept after it is found: while its object stays active it is returned without a
// lookup by type. Meant for scripts a scene holds once for its whole life.
template <class T>
class OneOfType {
public:
    T* find(const engine::Scene& scene) {
        if (found_ && found_->gameObject().activeInHierarchy()) return found_;
        T* now = scene.findObjectOfType<T>();
        if (now) found_ = now;
        return now;
    }

private:
    T* found_ = nullptr;
};

}  // namespace game
