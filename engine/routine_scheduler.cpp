#include "engine/routine_scheduler.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void RoutineScheduler::start(const RoutineHandle& r, Behaviour* owner) {
    if (!r || r->done()) return;
    r->owner = owner;
    if (r->scheduler != this) {
        r->scheduler = this;
        if (known_.size() >= knownLimit_) {
            std::erase_if(known_, [](const std::weak_ptr<RoutineState>& w) { return w.expired(); });
            knownLimit_ = std::max<size_t>(64, 2 * known_.size());
        }
        known_.push_back(r);
    }
    r->scheduled = true;
    if (!r->inList) {
        r->inList = true;
        list_.push_back(r);
    }
    // Started again from inside its own step: that step runs on to its next wait as usual.
    if (r->running) return;
    resume(*r);  // a pending wait is dropped: the next step runs now
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    for (auto& r : list_)
        if (r->owner == owner) r->scheduled = false;
    mayCompact_ = true;
}

void RoutineScheduler::stopByName(const Behaviour* owner, const std::string& name) {
    for (auto& r : list_)
        if (r->owner == owner && r->name == name) r->scheduled = false;
    mayCompact_ = true;
}

void RoutineScheduler::arm(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> condition) {
    s.wait = kind;
    s.startFrame = frame_;
    s.dueTime = time_ + seconds;
    s.condition = std::move(condition);
    // During a frame (before its end phase) the end of this frame is still to come;
    // between frames and during the end phase it is the end of the next one.
    s.dueFrame = (inFrame_ && !inEndOfFrame_) ? frame_ : frame_ + 1;
    if (kind == WaitKind::EndOfFrame) endOfFrameArmed_ = true;
}

bool RoutineScheduler::due(const RoutineState& s) const {
    switch (s.wait) {
        case WaitKind::Time: return frame_ > s.startFrame && time_ + kTimeEpsilon >= s.dueTime;
        case WaitKind::NextFrame: return frame_ > s.startFrame;
        case WaitKind::Until: return s.condition && s.condition();
        default: return false;
    }
}

void RoutineScheduler::resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.condition = nullptr;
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
                log_.error("Routine '" + s.name + "' ended by an exception: " + e.what());
            } catch (...) {
                log_.error("Routine '" + s.name + "' ended by an exception");
            }
        }
    }
}

void RoutineScheduler::runDue() {
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = list_[i].get();
        if (!s->scheduled || s->running || s->done() || s->wait == WaitKind::EndOfFrame || !due(*s)) continue;
        RoutineHandle keep = list_[i];  // the step may drop every other reference
        resume(*s);
    }
    compact();
}

void RoutineScheduler::runEndOfFrame() {
    // Every end-of-frame wait was armed since the last end phase, or resumed in it.
    if (!endOfFrameArmed_) return;
    endOfFrameArmed_ = false;
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = list_[i].get();
        if (!s->scheduled || s->running || s->done() || s->wait != WaitKind::EndOfFrame || frame_ < s->dueFrame) continue;
        RoutineHandle keep = list_[i];
        resume(*s);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (!mayCompact_) return;
    mayCompact_ = false;
    auto keep = std::remove_if(list_.begin(), list_.end(), [](const RoutineHandle& r) {
        bool drop = !r->scheduled || r->done();
        if (drop) r->inList = false;
        return drop;
    });
    list_.erase(keep, list_.end());
}

void RoutineScheduler::destroyAll() {
    list_.clear();
    auto known = std::move(known_);
    known_.clear();
    for (auto& w : known) {
        RoutineHandle r = w.lock();
        if (!r || r->scheduler != this) continue;
        r->inList = false;
        r->destroyFrame();
        r->scheduler = nullptr;
        r->owner = nullptr;
    }
}

double RoutineScheduler::nextDueTime() const {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& r : list_)
        if (r->scheduled && r->wait == WaitKind::Time) best = std::min(best, r->dueTime);
    return best;
}

bool RoutineScheduler::hasPerFrameWaits() const {
    return std::any_of(list_.begin(), list_.end(), [](const RoutineHandle& r) {
        return r->scheduled && (r->wait == WaitKind::NextFrame || r->wait == WaitKind::EndOfFrame || r->wait == WaitKind::Until);
    });
}

size_t RoutineScheduler::running() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](const RoutineHandle& r) { return r->scheduled; }));
}

}  // namespace engine
