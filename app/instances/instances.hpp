#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app.hpp"
#include "platform/rooms/local_room_service.hpp"

namespace app {

// Several game instances in one process, on one time: each its own App on the virtual clock
// with the same fixed step, all attached to one local room service, stepped one frame each
// in a fixed order (instance 0 first). Every frame of every instance runs: idle frames are
// not skipped, which would let the instances' clocks part.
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
    void runFrames(int n);
    // Runs frames until the time has advanced by `seconds`.
    void runFor(double seconds);
    // Runs frames until `done` holds (checked before each frame) or `limitSeconds` have
    // passed; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double limitSeconds);

private:
    void setUp(std::uint64_t seed, bool registerScenes);
    std::shared_ptr<platform::LocalRoomService> rooms_;
    std::vector<std::unique_ptr<engine::App>> owned_;
    std::vector<engine::App*> apps_;
};

}  // namespace app
