#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

class MainSceneController;
class UpdateProfilePanelController;

// The profile screen's grid: one cell per sprite of "Avatars/", named after it; a tap shows
// that avatar as the profile picture.
class AvatarGridViewController : public engine::Behaviour {
public:
    // Set in the scene.
    engine::GameObject* ParentPanel = nullptr;
    engine::GameObject* Pic = nullptr;  // the profile screen's picture
    std::vector<std::string> Sprites;   // filled by Populate
    MainSceneController* mainSceneController = nullptr;
    UpdateProfilePanelController* updateProfilePanelController = nullptr;

    void start() override;
    void Populate();
    void avatarClickListener(engine::GameObject& cell);
};

}  // namespace game
