#include "engine/input.hpp"

namespace engine {

void Input::beginFrame() {
    down_ = queuedDown_;
    up_ = queuedUp_;
    held_ = queuedHeld_;
    queuedDown_ = queuedUp_ = false;
    const bool queued = !queuedTouches_.empty() || !queuedClicks_.empty();
    if (!queued && !current_) return;  // nothing was or will be there
    current_ = queued;
    // Swaps keep both buffers' storage: an idle frame allocates nothing.
    touches_.clear();
    touches_.swap(queuedTouches_);
    clicks_.clear();
    clicks_.swap(queuedClicks_);
}

}  // namespace engine
