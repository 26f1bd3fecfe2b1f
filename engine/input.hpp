#pragma once
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vec2 position;
    enum class Phase { Began, Moved, Ended } phase = Phase::Began;
};

// Per-frame input. What the user does between two frames is queued and becomes the
// state of the next frame.
class Input {
public:
    void pressBack() { queuedDown_ = true; queuedHeld_ = true; queued_ = true; }
    void releaseBack() { queuedUp_ = true; queuedHeld_ = false; queued_ = true; }
    void touch(Touch t) { queuedTouches_.push_back(t); queued_ = true; }
    void queueClick(std::string objectName) { queuedClicks_.push_back(std::move(objectName)); queued_ = true; }

    void beginFrame() {
        if (queued_ || current_) takeQueued();  // else nothing was there and nothing comes
    }
    // Something the user did is waiting for the next frame.
    bool hasQueued() const { return queued_; }

    bool backKeyDown() const { return down_; }
    bool backKeyUp() const { return up_; }
    bool backKey() const { return held_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool hasClicks() const { return !clicks_.empty(); }
    std::vector<std::string> takeClicks() { return std::move(clicks_); }

private:
    bool queuedDown_ = false, queuedUp_ = false, queuedHeld_ = false;
    bool down_ = false, up_ = false, held_ = false;
    bool queued_ = false;   // something is queued for the next frame
    bool current_ = false;  // this frame has a key change, touches or clicks
    void takeQueued();
    std::vector<Touch> queuedTouches_, touches_;
    std::vector<std::string> queuedClicks_, clicks_;
};

}  // namespace engine
