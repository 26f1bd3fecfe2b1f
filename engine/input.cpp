#include "engine/input.hpp"

namespace engine {

void Input::beginFrame() {
    down_ = queuedDown_;
    up_ = queuedUp_;
    held_ = queuedHeld_;
    queuedDown_ = queuedUp_ = false;
    touches_ = std::move(queuedTouches_);
    queuedTouches_.clear();
    clicks_ = std::move(queuedClicks_);
    queuedClicks_.clear();
}

}  // namespace engine
