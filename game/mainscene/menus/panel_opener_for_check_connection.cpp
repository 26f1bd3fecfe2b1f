#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"

#include "engine/widgets.hpp"

namespace game {

namespace {

void setAnimator(engine::GameObject* panel, bool on) {
    if (!panel) return;
    if (auto* a = panel->get<engine::Animator>()) a->enabled = on;
}

}  // namespace

void PanelOpenerForCheckConnection::OpenCheckingConnectionPanel() {
    if (!CheckingConnectionPanel) return;
    CheckingConnectionPanel->setActive(true);
    startRoutine(delayForAnimationToStop(CheckingConnectionPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpenerForCheckConnection::CancelCheckingConnectionPanel() {
    if (CheckingConnectionPanel) startRoutine(delayForClosingPanelExit(CheckingConnectionPanel), "delayForClosingPanelExit");
}

engine::Routine PanelOpenerForCheckConnection::delayForAnimationToStop(engine::GameObject* panel,
                                                                       engine::GameObject* panelToHide) {
    co_await engine::wait(0.2f);
    setAnimator(panel, false);
    if (panelToHide) panelToHide->setActive(false);
}

engine::Routine PanelOpenerForCheckConnection::delayForClosingPanelExit(engine::GameObject* panel) {
    setAnimator(panel, true);
    co_await engine::wait(0.2f);
    setAnimator(panel, false);
    if (panel) panel->setActive(false);
}

}  // namespace game
