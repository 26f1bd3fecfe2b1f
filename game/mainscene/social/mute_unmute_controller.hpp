#pragma once
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// The sound switch: flips "soundMuted" and the sound button's sprite.
class MuteUnmuteController : public engine::Behaviour {
public:
    // Bound to the sound button, which passes its own object. A stored value other than
    // "true" or "false" changes nothing.
    void ToggleSound(engine::GameObject* button);

private:
    // The click through the button's own audio source, its animator on for 0.25 s.
    engine::Routine delayForPlayingSound(engine::GameObject* button);
};

}  // namespace game
