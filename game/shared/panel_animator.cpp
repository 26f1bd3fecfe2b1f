/*
 * Plays a panel's animation for a fixed time by keeping its engine::Animator enabled during a
 * wait. stepBackAfter does the full on, wait, off cycle and closeAfter reuses it with a hiding
 * callback, while stopAfter leaves the switching on to its caller.
 */
#include "game/shared/panel_animator.hpp"

#include "engine/game_object.hpp"
#include "engine/widgets.hpp"

namespace game {

void PanelAnimator::set(engine::GameObject* panel, bool on) {
    if (!panel) return;
    if (auto* a = panel->get<engine::Animator>()) a->enabled = on;
}

engine::Routine PanelAnimator::stopAfter(float seconds, engine::GameObject* panel, engine::GameObject* toHide) {
    co_await engine::wait(seconds);
    set(panel, false);
    if (toHide) toHide->setActive(false);
}

engine::Routine PanelAnimator::closeAfter(float seconds, engine::GameObject* panel) {
    return stepBackAfter(seconds, panel, [panel] {
        if (panel) panel->setActive(false);
    });
}

engine::Routine PanelAnimator::stepBackAfter(float seconds, engine::GameObject* panel, std::function<void()> back) {
    set(panel, true);
    co_await engine::wait(seconds);
    set(panel, false);
    // Must hold a callable even when the panel is null, since calling an empty std::function
    // throws.
    back();
}

}  // namespace game
