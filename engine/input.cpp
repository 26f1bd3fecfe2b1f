#include "engine/input.hpp"

namespace engine {

void Input::takeQueued() {
    down_ = queuedDown_;
    up_ = queuedUp_;
    held_ = queuedHeld_;
    queuedDown_ = queuedUp_ = false;
    current_ = queued_;
    queued_ = false;
    // Swaps keep both buffers' storage: an idle frame allocates nothing.
    touches_.clear();
    touches_.swap(queuedTouches_);
    clicks_.clear();
    clicks_.swap(queuedClicks_);
}

}  // namespace engine
