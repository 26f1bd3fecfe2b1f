#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/instances/instances.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/loopback_backend.hpp"

namespace testing_support {

// An account a backend knows, stored on its instance as a login leaves it.
struct OnlineAccount {
    std::string u_id;
    std::string username;
    std::string coins;
    std::string u_f_name;
    std::string profile_picture;
};

// Several game instances in one process on one time (the stepper), sharing one local room
// service and one loopback backend. Each has its own temporary folder, its own error-line
// check and its own logged-in account; the backend's probe answers, and its account checks
// answer each instance with its own account. No scene is loaded yet.
class OnlineInstances {
public:
    // Accounts "101", "102", ... ("player1", ...) with 500 coins.
    explicit OnlineInstances(int count, uint64_t seed = 1);
    explicit OnlineInstances(std::vector<OnlineAccount> accounts, uint64_t seed = 1);
    ~OnlineInstances();

    std::size_t size() const { return harnesses_.size(); }
    GameHarness& instance(std::size_t i) { return *harnesses_.at(i); }
    const OnlineAccount& account(std::size_t i) const { return accounts_.at(i); }
    LoopbackBackend& backend() { return backend_; }
    app::Instances& stepper() { return *stepper_; }
    platform::LocalRoomService& rooms() { return stepper_->rooms(); }
    engine::KeyValueStore& store(std::size_t i) { return instance(i).store(); }

    // A user's tap on instance i (false when the object cannot be tapped). Acting on an
    // instance between frames, these tell the stepper, so that its next due frame runs.
    bool click(std::size_t i, const std::string& name) {
        stepper_->changed(i);
        return instance(i).click(name);
    }
    void load(std::size_t i, const std::string& scene) {
        stepper_->changed(i);
        instance(i).load(scene);
    }
    // Every instance, one frame each in order.
    void runFrames(int n) { stepper_->runFrames(n); }
    void runFor(double seconds) { stepper_->runFor(seconds); }
    // Skips the idle frames ahead (at most `seconds` of them), then runs the next frame of
    // each instance that has work due in it.
    void runNextDueFrame(double seconds = 0.5) { stepper_->skipAndRunDueFrame(stepper_->time() + seconds); }
    // Steps every instance until `done` holds or `realSeconds` of real time have passed,
    // waiting for the backend's answers between frames.
    bool until(const std::function<bool()>& done, double realSeconds = 10);

private:
    void storeAccount(GameHarness& game, const OnlineAccount& account);
    std::vector<OnlineAccount> accounts_;
    LoopbackBackend backend_;
    std::vector<std::unique_ptr<GameHarness>> harnesses_;
    std::unique_ptr<app::Instances> stepper_;
};

}  // namespace testing_support
