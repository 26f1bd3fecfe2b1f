#include "engine/routine_scheduler.hpp"

#include <algorithm>
#include <cassert>

#include "engine/clock.hpp"
#include "engine/log.hpp"

namespace engine {


void RoutineScheduler::start(const RoutineHandle& r, Behaviour* owner) {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    if (!r || r->done()) return;
    r->owner = owner;
    if (r->scheduler != this) {
        if (r->scheduler) r->scheduler->forget(*r);
        r->scheduler = this;
        r->knownPrev = nullptr;
        r->knownNext = known_;
        if (known_) known_->knownPrev = r.get();
        known_ = r.get();
    }
    r->scheduled = true;
    r->stopDueFrame = RoutineState::kRunning;
    if (!r->inList) {
        r->inList = true;
        list_.push_back(r);
    }
    // Started again from inside its own step: that step runs on to its next wait as usual.
    if (r->running) return;
    resume(*r);  // a pending wait is dropped: the next step runs now
}

void RoutineScheduler::unlist(const RoutineHandle& r) {
    if (!r || r->scheduled || !r->inList || r->scheduler != this) return;
    // A phase may be running over list_: the place is filled, not erased.
    const auto place = std::find(list_.begin(), list_.end(), r);
    if (place == list_.end()) return;
    if (!vacant_) vacant_ = makeRoutine(Routine{}, "");
    *place = vacant_;
    r->inList = false;
    mayCompact_ = true;
}

void RoutineScheduler::forget(RoutineState& r) {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    if (r.knownPrev) r.knownPrev->knownNext = r.knownNext;
    else if (known_ == &r) known_ = r.knownNext;
    if (r.knownNext) r.knownNext->knownPrev = r.knownPrev;
    r.knownPrev = r.knownNext = nullptr;
    r.scheduler = nullptr;
}

void RoutineScheduler::stop(const RoutineHandle& r) {
    if (!r) return;
    if (r->scheduled) r->stopDueFrame = lastDueFrame(*r);
    r->scheduled = false;
    mayCompact_ = true;
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    for (auto& r : list_)
        if (r->owner == owner) stop(r);
    mayCompact_ = true;
}

void RoutineScheduler::stopByName(const Behaviour* owner, const std::string& name) {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    for (auto& r : list_)
        if (r->owner == owner && name == r->name) stop(r);
    mayCompact_ = true;
}

uint64_t RoutineScheduler::lastDueFrame(const RoutineState& s) const {
    if (!inFrame_ || dueDone_) return frame_;
    if (dueAt_ == kNotInDue || frame_ == 0) return frame_ == 0 ? 0 : frame_ - 1;
    for (size_t i = 0; i < dueAt_ && i < list_.size(); ++i)
        if (list_[i].get() == &s) return frame_;
    return frame_ - 1;
}

void RoutineScheduler::arm(RoutineState& s, WaitKind kind, double seconds, std::function<bool()>& condition) {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    s.wait = kind;
    s.startFrame = frame_;
    s.dueTime = time_ + seconds;
    if (kind == WaitKind::Until) s.condition = std::move(condition);
    // During a frame (before its end phase) the end of this frame is still to come;
    // between frames and during the end phase it is the end of the next one.
    s.dueFrame = (inFrame_ && !inEndOfFrame_) ? frame_ : frame_ + 1;
    if (kind == WaitKind::EndOfFrame) endOfFrameArmed_ = true;
}

bool RoutineScheduler::waitOver(const RoutineState& s) const {
    switch (s.wait) {
        case WaitKind::Time: return frame_ > s.startFrame && time_ + kTimeEpsilon >= s.dueTime;
        case WaitKind::NextFrame: return frame_ > s.startFrame;
        case WaitKind::Until: return true;  // the condition is asked last
        default: return false;
    }
}

void RoutineScheduler::resume(RoutineState& s) {
    s.wait = WaitKind::None;
    if (s.condition) s.condition = nullptr;
    s.running = true;
    s.h.resume();
    s.running = false;
    if (s.h.done()) {
        s.scheduled = false;
        mayCompact_ = true;
        if (auto error = s.h.promise().error) {
            s.h.promise().error = nullptr;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log_.escapedException(std::string("Routine '") + s.name + "'", e.what());
            } catch (...) {
                log_.escapedException(std::string("Routine '") + s.name + "'", {});
            }
        }
    }
}

// The list holds every routine it names until compact(), which no step can reach while a
// phase runs: a step may drop every other reference to its routine.
void RoutineScheduler::runDue() {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    const bool outer = ++depth_ == 1;
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = list_[i].get();
        // A time wait not yet over is the common case, so it is checked first, on its own; a
        // condition is only asked of a routine that may resume.
        if (s->wait == WaitKind::Time && time_ + kTimeEpsilon < s->dueTime) continue;
        if (!s->scheduled || !waitOver(*s) || s->running || s->done()) continue;
        // The condition may have stopped its own routine.
        if (s->wait == WaitKind::Until && !(s->condition && s->condition() && s->scheduled)) continue;
        if (outer) dueAt_ = i;
        resume(*s);
    }
    if (outer) {
        dueAt_ = kNotInDue;
        dueDone_ = true;
    }
    --depth_;
    compact();
}

void RoutineScheduler::runEndOfFrame() {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    // Every end-of-frame wait was armed since the last end phase, or resumed in it.
    if (!endOfFrameArmed_) return;
    endOfFrameArmed_ = false;
    ++depth_;
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = list_[i].get();
        if (!s->scheduled || s->running || s->done() || s->wait != WaitKind::EndOfFrame || frame_ < s->dueFrame) continue;
        resume(*s);
    }
    --depth_;
    compact();
}

void RoutineScheduler::compact() {
    if (!mayCompact_ || depth_ > 0) return;
    mayCompact_ = false;
    auto keep = std::remove_if(list_.begin(), list_.end(), [](const RoutineHandle& r) {
        bool drop = !r->scheduled || r->done();
        if (drop) r->inList = false;
        return drop;
    });
    list_.erase(keep, list_.end());
}

void RoutineScheduler::destroyAll() {
    assert(thread_.onOwnThread() && "a scene's routines run on the thread that made the scene");
    // Unlinked first: destroying a frame may drop the last handle of another routine.
    std::vector<RoutineHandle> alive;
    for (RoutineState* r = known_; r; r = r->knownNext)
        alive.emplace_back(r);
    for (auto& r : alive) {
        if (r->scheduled) r->stopDueFrame = lastDueFrame(*r);
        r->scheduled = false;
        forget(*r);
        r->inList = false;
        r->owner = nullptr;
    }
    known_ = nullptr;
    list_.clear();
    for (auto& r : alive) r->destroyFrame();
}

double RoutineScheduler::nextWakeTime() const {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& r : list_) {
        if (!r->scheduled) continue;
        switch (r->wait) {
            case WaitKind::Time: best = std::min(best, r->dueTime); break;
            case WaitKind::None: break;
            default: return -std::numeric_limits<double>::infinity();
        }
    }
    return best;
}

size_t RoutineScheduler::running() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](const RoutineHandle& r) { return r->scheduled; }));
}

}  // namespace engine
