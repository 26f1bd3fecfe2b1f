/*
 * Button and input listeners, the value of a stepped fill, UTF-16 counting and clip playing. A
 * user's tap passes the checks in userClick and then joins click, the path code uses directly. An
 * image needs no per-frame update: its fill is worked out from the scheduler's frame whenever it
 * is read.
 */
#include "engine/widgets.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/routine_scheduler.hpp"

namespace engine {

void Button::addListener(std::function<void()> listener) {
    auto next = listeners_ ? std::make_shared<Listeners>(*listeners_) : std::make_shared<Listeners>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
}

void Button::click() {
    if (!listeners_) return;
    const auto listeners = listeners_;  // kept alive while a listener replaces the list
    for (const auto& l : *listeners) l();
}

bool Button::userClick() {
    if (!interactable || !gameObject().activeInHierarchy()) return false;
    click();
    return true;
}

float SteppedFill::now() const {
    const RoutineState& r = *routine;
    std::uint64_t last = r.stopDueFrame;
    if (r.isScheduled() && r.scheduler) last = r.scheduler->lastDueFrame(r);
    // With start 10, 5 frames per step and last due frame 22, 12 / 5 gives step 2, so fills[2] is
    // shown. A frame at or before start gives step 0, which also keeps the unsigned subtraction
    // from wrapping.
    const std::uint64_t steps = last <= start ? 0 : (last - start) / framesPerStep;
    return fills[static_cast<size_t>(std::min<std::uint64_t>(steps, fills.size() - 1))];
}

void Image::setFillAmount(float fill) {
    fill_ = fill;
    // Dropping the routine makes fillAmount return fill_ again.
    steps_.routine.reset();
}

void Image::setFillSteps(SteppedFill steps) {
    // An empty list is ignored, since now() indexes up to size - 1.
    if (!steps.fills.empty()) steps_ = std::move(steps);
}

size_t utf16Length(const std::string& s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // Four-byte sequences need a surrogate pair, hence two units.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

void InputField::setText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    // Iterates over a copy, so a listener may add another.
    auto listeners = listeners_;
    for (auto& l : listeners) l(text_);
}

void AudioSource::play() {
    if (clip.empty()) return;
    if (!gameObject().activeInHierarchy()) {
        app().log().write("Can not play a disabled audio source: " + gameObject().name());
        return;
    }
    playing_ = true;
    app().audio().record(gameObject().name(), clip);
}

}  // namespace engine
