#pragma once
#include <unordered_map>
#include <vector>

#include "engine/routine.hpp"

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace game {

// The closing routines under way of the panels one script closes. Each hides its panel when
// its wait ends, so a panel opened again in the meantime stops them first.
class PanelClosings {
public:
    // Keeps `closing` as one of the panel's (a second tap on a cancel starts a second one).
    void keep(const engine::GameObject* panel, engine::RoutineHandle closing);
    // Stops the panel's closings, started on `owner`; true when one was still under way.
    bool stop(engine::Behaviour& owner, const engine::GameObject* panel);
    // Shows the panel, its closings on `owner` stopped first (each would hide it when its wait ends).
    void show(engine::Behaviour& owner, engine::GameObject& panel);
    // Whether one of the panel's closings is still under way.
    bool closing(const engine::GameObject* panel) const;

private:
    std::unordered_map<const engine::GameObject*, std::vector<engine::RoutineHandle>> closings_;
};

}  // namespace game
