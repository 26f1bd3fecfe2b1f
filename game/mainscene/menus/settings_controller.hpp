#pragma once
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// The settings panel's script. The social sign-in buttons are kept as they are.
class SettingsController : public engine::Behaviour {
public:
    engine::GameObject* fbLoginButton = nullptr;   // set in the scene
    engine::GameObject* fbLogoutButton = nullptr;  // set in the scene

    void start() override { setFbLoginLogout(); }
    // Logs the stored sign-in kind; changes nothing.
    void setFbLoginLogout();
};

}  // namespace game
