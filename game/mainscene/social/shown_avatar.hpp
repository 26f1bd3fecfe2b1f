#pragma once
#include <string>

#include "engine/component.hpp"

namespace engine {
class GameObject;
}

namespace game {

class MainSceneController;

// Kept on a picture object beside its raw image: the avatar id of the picture it shows.
class ShownAvatar final : public engine::Component {
public:
    std::string id;

    // Shows the picture of `avatarId` on `picture` and keeps the id of the picture shown:
    // "default_user" for an id that has no picture of its own.
    static void show(engine::GameObject* picture, const MainSceneController& controller, const std::string& avatarId);
    // The id kept on `picture`, "" when none is.
    static std::string of(const engine::GameObject* picture);
};

}  // namespace game
