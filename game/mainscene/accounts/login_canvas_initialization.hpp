#pragma once
#include "engine/behaviour.hpp"

namespace game {

class MainSceneController;

// On the login canvas: when it first shows after the scene loads with an invitation pending
// ("isInvitedBySet" "true"), presses the register button once.
class LoginCanvasInitialization : public engine::Behaviour {
public:
    MainSceneController* mainSceneController = nullptr;  // found by type at awake

    void awake() override;
    void invokeRegistrationModal();
};

}  // namespace game
