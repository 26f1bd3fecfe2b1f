#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace testing_support {

// Holds back backend answers: a handler calls the waiter, which returns once the test opens
// the gate. The gate opens at the latest when it goes, so no handler is left waiting when a
// test ends early.
class ReplyGate {
public:
    explicit ReplyGate(bool open = false) : open_(std::make_shared<std::atomic<bool>>(open)) {}
    ~ReplyGate() { open(); }
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;

    void open() { *open_ = true; }
    // For a handler, which may outlive the gate.
    std::function<void()> waiter() const {
        return [open = open_] {
            while (!*open) std::this_thread::yield();
        };
    }

private:
    std::shared_ptr<std::atomic<bool>> open_;
};

}  // namespace testing_support
