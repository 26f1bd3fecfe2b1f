#pragma once
#include <string>

#include "engine/behaviour.hpp"

namespace game {

// Loads the play scene from a scene button.
class PlaySceneOpener : public engine::Behaviour {
public:
    void OpenPlayScene();
    std::string currentScene;
};

}  // namespace game
