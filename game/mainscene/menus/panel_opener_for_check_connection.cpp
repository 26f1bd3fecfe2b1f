/*
 * Shows and hides the checking-connection overlay, with the timed animator steps run as routines
 * on this object. Opening goes through closings_, which stops a closing still pending; cancelling
 * hands closings_ the new closing's handle.
 */
#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"

#include "engine/widgets.hpp"
#include "game/shared/panel_animator.hpp"

namespace game {

void PanelOpenerForCheckConnection::OpenCheckingConnectionPanel() {
    if (!CheckingConnectionPanel) return;
    closings_.show(*this, *CheckingConnectionPanel);
    startRoutine(delayForAnimationToStop(CheckingConnectionPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpenerForCheckConnection::CancelCheckingConnectionPanel() {
    // The handle is kept because a closing left running would hide an overlay that was opened
    // again within its 0.2 s.
    if (CheckingConnectionPanel)
        closings_.keep(CheckingConnectionPanel,
                       startRoutine(delayForClosingPanelExit(CheckingConnectionPanel), "delayForClosingPanelExit"));
}

engine::Routine PanelOpenerForCheckConnection::delayForAnimationToStop(engine::GameObject* panel,
                                                                       engine::GameObject* panelToHide) {
    return PanelAnimator::stopAfter(0.2f, panel, panelToHide);
}

engine::Routine PanelOpenerForCheckConnection::delayForClosingPanelExit(engine::GameObject* panel) {
    return PanelAnimator::closeAfter(0.2f, panel);
}

}  // namespace game
