#pragma once
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/shared/panel_closings.hpp"

namespace game {

// Holds the checking-connection overlay that the main scene's probe-first handlers show
// while their probe runs; they find it by type. Its routines run on its own object.
class PanelOpenerForCheckConnection : public engine::Behaviour {
public:
    engine::GameObject* CheckingConnectionPanel = nullptr;  // set in the scene

    // Overlay shown, a closing under way stopped; its animator off after 0.2 s. No click.
    void OpenCheckingConnectionPanel();
    // Animator on, then after 0.2 s off and the overlay hidden. No click.
    void CancelCheckingConnectionPanel();

private:
    engine::Routine delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToHide);
    engine::Routine delayForClosingPanelExit(engine::GameObject* panel);

    PanelClosings closings_;
};

}  // namespace game
