#pragma once
#include <thread>

namespace engine {

// Remembers the thread that made it; debug builds check that later use comes from that
// thread (for state that is shared without atomics or locks, on the one game loop).
class ThreadCheck {
public:
#ifndef NDEBUG
    bool onOwnThread() const { return owner_ == std::this_thread::get_id(); }

private:
    std::thread::id owner_ = std::this_thread::get_id();
#else
    bool onOwnThread() const { return true; }
#endif
};

}  // namespace engine
