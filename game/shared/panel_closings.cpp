/*
 * Remembers, per panel, the handles of the routines that will hide it, so that showing the panel
 * can stop them first. A handle leaves the map when a later keep finds it ended, or when stop
 * drops the panel's whole entry.
 */
#include "game/shared/panel_closings.hpp"

#include <algorithm>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

void PanelClosings::keep(const engine::GameObject* panel, engine::RoutineHandle closing) {
    auto& kept = closings_[panel];
    std::erase_if(kept, [](const engine::RoutineHandle& r) { return !r.underWay(); });
    kept.push_back(std::move(closing));
}

bool PanelClosings::stop(engine::Behaviour& owner, const engine::GameObject* panel) {
    const auto it = closings_.find(panel);
    if (it == closings_.end()) return false;
    bool stopped = false;
    for (const engine::RoutineHandle& closing : it->second) {
        // Asked before the stop, so the result tells whether this closing was still running until
        // now.
        stopped = stopped || closing.underWay();
        owner.stopRoutine(closing);
    }
    closings_.erase(it);
    return stopped;
}

void PanelClosings::show(engine::Behaviour& owner, engine::GameObject& panel) {
    stop(owner, &panel);
    panel.setActive(true);
}

// An entry can hold handles that have ended since the last keep, so finding one is not enough.
bool PanelClosings::closing(const engine::GameObject* panel) const {
    const auto it = closings_.find(panel);
    return it != closings_.end() &&
           std::any_of(it->second.begin(), it->second.end(), [](const engine::RoutineHandle& r) { return r.underWay(); });
}

}  // namespace game
