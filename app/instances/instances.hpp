#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/app.hpp"
#include "platform/rooms/local_room_service.hpp"

namespace app {

// Several game instances in one process, on one time: each its own App on the virtual clock
// with the same fixed step, all attached to one local room service, stepped one frame each
// in a fixed order (instance 0 first). The run functions run every frame; skipIdleFrames()
// jumps over idle frames for all instances at once, so their clocks never part.
class Instances {
public:
    struct Options {
        int count = 2;
        double step = 0.005;
        std::uint64_t seed = 1;  // the room service's; instance i is seeded seed + i
        // Instance i keeps its store in root/"instance<i>" (created); none: in memory.
        std::optional<std::filesystem::path> dataRoot;
        bool echoLog = false;
        bool registerScenes = true;  // the game's scenes and resources on each
    };

    // Owns `count` new instances.
    explicit Instances(Options options);
    // Borrows instances that outlive this (their clocks virtual, with one step); the game's
    // scenes are registered on them when asked.
    Instances(std::vector<engine::App*> apps, std::uint64_t seed, bool registerScenes);
    ~Instances();
    Instances(const Instances&) = delete;
    Instances& operator=(const Instances&) = delete;

    std::size_t size() const { return apps_.size(); }
    engine::App& app(std::size_t i) { return *apps_.at(i); }
    platform::LocalRoomService& rooms() { return *rooms_; }
    // The shared time (every instance's clock shows it between frames).
    double time() const { return apps_.front()->clock().time(); }

    void runFrame();  // one frame of each instance, in order
    // One frame of each instance that has work due in it (nextDueTime()), in order; each
    // other instance's clock passes over the frame without running it, so all stay on one
    // frame. An instance is asked only when its turn comes, after the ones before it have
    // run: what they queue for it in this frame reaches it in this frame, as with
    // runFrame(). Returns how many instances ran.
    std::size_t runDueFrame();
    // skipIdleFrames(limitTime), then runDueFrame(); a limit at or before the next frame's
    // time skips nothing. Each instance's due time is kept from one call to the next: asked
    // again right after the instance runs a frame (while what it reads is fresh from the
    // frame), when its room deliveries are held back or dropped, or after changed() (a
    // delivery queued for it only brings the kept time forward to the delivery's). A caller
    // that acts on an instance between two calls (a tap, a scene load) must call changed().
    // The other run functions keep nothing. Returns how many instances ran.
    std::size_t skipAndRunDueFrame(double limitTime);
    // Instance i was acted on between frames: its kept due time is asked for again.
    void changed(std::size_t i) { kept_.at(i).fresh = false; }
    void runFrames(int n);
    // Runs frames until the time has advanced by `seconds`.
    void runFor(double seconds);
    // Runs frames until `done` holds (checked before each frame) or `limitSeconds` have
    // passed; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double limitSeconds);
    // Jumps every instance to the frame before the earliest time any of them has work due
    // (a routine, an invoke, a pump such as a room delivery), at most to `limitTime`; the
    // frames left out are ones in which nothing would have happened. Returns whether it
    // skipped.
    bool skipIdleFrames(double limitTime);
    // Whether instance i ran the last frame of a run function (it did not pass it).
    bool ranLastFrame(std::size_t i) const {
        if (i >= size()) throw std::out_of_range("no such instance");
        return (ran_ >> i & 1u) != 0;
    }
    // The same for all: bit i for instance i.
    std::uint64_t ranLastFrames() const { return ran_; }

private:
    void setUp(std::uint64_t seed, bool registerScenes);
    // What is kept of instance i between two run functions.
    struct Kept {
        double due = 0;
        bool fresh = false;  // `due` holds the instance's due time
    };
    double dueOf(engine::App& a, Kept& k) {
        if (!k.fresh) {
            k.due = a.nextDueTime();
            k.fresh = true;
        }
        return k.due;
    }
    std::shared_ptr<platform::LocalRoomService> rooms_;
    std::vector<std::unique_ptr<engine::App>> owned_;
    std::vector<engine::App*> apps_;
    std::vector<Kept> kept_;  // one per instance
    std::uint64_t ran_ = 0;   // bit i: instance i ran the last frame
};

}  // namespace app
