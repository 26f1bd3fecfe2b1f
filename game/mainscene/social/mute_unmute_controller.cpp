#include "game/mainscene/social/mute_unmute_controller.hpp"

#include "engine/key_value_store.hpp"
#include "engine/resources.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"

namespace game {

namespace {

void setSprite(engine::GameObject* button, const char* sprite) {
    if (auto* image = button ? button->get<engine::Image>() : nullptr) image->sprite = sprite;
}

void setAnimator(engine::GameObject* button, bool on) {
    if (auto* animator = button->get<engine::Animator>()) animator->enabled = on;
}

}  // namespace

void MuteUnmuteController::ToggleSound(engine::GameObject* button) {
    if (store().is("soundMuted", "true")) {
        if (!button) return;
        setSprite(button, "Sprites/unmute");
        store().setString("soundMuted", "false");
        // On the navigator: the settings panel closing within the quarter second would stop it
        // before it switches the button's animator off. An earlier one still running would
        // switch it off early.
        engine::Behaviour& runner = PanelOpener::runnerFor(*this);
        runner.stopRoutine("delayForPlayingSound");
        runner.startRoutine(delayForPlayingSound(button), "delayForPlayingSound");
    } else if (store().is("soundMuted", "false")) {
        setSprite(button, "Sprites/mute");
        store().setString("soundMuted", "true");
    }
}

engine::Routine MuteUnmuteController::delayForPlayingSound(engine::GameObject* button) {
    if (store().is("soundMuted", "false")) {
        auto* source = button->get<engine::AudioSource>();
        const engine::Resource* clip = app().resources().load("Audio/buttonclick1");
        if (source && clip) source->playClip(clip->path);
    }
    setAnimator(button, true);
    co_await engine::wait(0.25f);
    setAnimator(button, false);
}

}  // namespace game
