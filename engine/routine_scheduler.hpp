#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "engine/thread_check.hpp"

namespace engine {

class Log;

// Runs the routines of one scene. Frames are numbered by the clock; between two frames
// the current frame is the last one run.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Log& log) : log_(log) {}
    ~RoutineScheduler() { destroyAll(); }

    // Sets the current frame (its time) at the start of a frame; the frame is then in progress
    // until runEndOfFrame() ends it.
    void setNow(uint64_t frame, double time) { frame_ = frame; time_ = time; }
    void beginFrame(uint64_t frame, double time) {
        setNow(frame, time);
        inFrame_ = true;
        inEndOfFrame_ = false;
        dueDone_ = false;
    }
    uint64_t frame() const { return frame_; }
    double time() const { return time_; }

    void start(const RoutineHandle& r, Behaviour* owner);
    // Takes a stopped routine out of the order: started again, it comes after every routine
    // started before, as a routine made now would (for a script that runs one routine's body
    // again in place of making a new routine).
    void unlist(const RoutineHandle& r);
    void stop(const RoutineHandle& r);
    void stopAll(const Behaviour* owner);
    void stopByName(const Behaviour* owner, const std::string& name);

    // Frame phases.
    void runDue();
    void beginEndOfFrame() { inEndOfFrame_ = true; }
    void runEndOfFrame();
    void endFrame() { inEndOfFrame_ = false; inFrame_ = false; }

    // Destroys every routine frame without resuming it.
    void destroyAll();

    // The earliest time a time wait is due (infinity when there is none); minus infinity
    // when a routine waits for the next frame, the end of a frame or a condition.
    double nextWakeTime() const;
    size_t running() const;
    // The last frame whose due phase has come to `s`'s place in the list: the current one once
    // the phase has passed that place (or between frames), else the one before. For a
    // routine that stands for steps it does not run, such as a countdown's ticks.
    uint64_t lastDueFrame(const RoutineState& s) const;

    // A routine state going away unlinks itself.
    void forget(RoutineState& r);

    // Used by the awaiters.
    void arm(RoutineState& s, WaitKind kind, double seconds, std::function<bool()>& condition);

private:
    void resume(RoutineState& s);
    // Whether s's wait lets it resume in the due phase now, a condition aside.
    bool waitOver(const RoutineState& s) const;
    void compact();

    Log& log_;
    std::vector<RoutineHandle> list_;
    // Fills the place of an unlisted routine: never scheduled, so every phase passes it and
    // compact() drops it.
    RoutineHandle vacant_;
    // Every routine ever started here and still alive, so that unloading destroys stopped
    // ones too (an intrusive list: starting and ending a routine allocates nothing here).
    RoutineState* known_ = nullptr;
    int depth_ = 0;  // phases running now (a step may run a nested one)
    uint64_t frame_ = 0;
    double time_ = 0;
    bool inEndOfFrame_ = false;
    bool inFrame_ = false;
    bool dueDone_ = false;  // this frame's due phase is over
    size_t dueAt_ = kNotInDue;  // the place the due phase has come to
    static constexpr size_t kNotInDue = static_cast<size_t>(-1);
    bool mayCompact_ = false;     // a routine was stopped or ended since the list was compacted
    bool endOfFrameArmed_ = false;  // a routine armed an end-of-frame wait since the last end phase
    [[no_unique_address]] ThreadCheck thread_;  // the list and the routines' links: main thread only
    friend class Scene;
};

}  // namespace engine
