/*
 * Ties a coroutine frame to its shared state, so a wait inside the frame can find its scheduler.
 */
#include "engine/routine.hpp"

#include "engine/routine_scheduler.hpp"

namespace engine {

RoutineState::RoutineState(Routine r, const char* n) : h(r.release()), name(n ? n : "") {
    if (h) h.promise().state = this;
}

RoutineState::~RoutineState() {
    // Unlinks first, so the scheduler's list of known routines holds no pointer to a dead state.
    if (scheduler) scheduler->forget(*this);
    destroyFrame();
}

void RoutineState::destroyFrame() {
    if (h) {
        h.destroy();
        h = {};
    }
    scheduled = false;
}

RoutineHandle makeRoutine(Routine r, const char* name) { return RoutineHandle(new RoutineState(std::move(r), name)); }

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (s && s->scheduler) s->scheduler->arm(*s, kind, seconds, condition);
}

}  // namespace engine
