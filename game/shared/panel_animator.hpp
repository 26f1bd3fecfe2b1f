#pragma once
#include <functional>

#include "engine/routine.hpp"

namespace engine {
class GameObject;
}

namespace game {

// How a panel's entrance and closing animations run: its animator is switched on, and a
// routine switches it off after a fixed wait. Every panel script starts these under its
// own routine names; a null panel is left alone.
class PanelAnimator {
public:
    static void set(engine::GameObject* panel, bool on);
    // After `seconds`: the panel's animator off, then `toHide` (may be null) inactive.
    static engine::Routine stopAfter(float seconds, engine::GameObject* panel, engine::GameObject* toHide);
    // The panel's animator on at once; after `seconds` off again and the panel inactive.
    static engine::Routine closeAfter(float seconds, engine::GameObject* panel);
    // A step back inside a flow: the panel's animator on at once; after `seconds` off
    // again, then `back` (which hides the panel and shows the earlier one).
    static engine::Routine stepBackAfter(float seconds, engine::GameObject* panel, std::function<void()> back);
};

}  // namespace game
