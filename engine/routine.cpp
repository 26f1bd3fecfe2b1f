#include "engine/routine.hpp"

#include "engine/routine_scheduler.hpp"

namespace engine {

RoutineState::RoutineState(Routine r, std::string n) : h(r.release()), name(std::move(n)) {
    if (h) h.promise().state = this;
}

RoutineState::~RoutineState() {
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

RoutineHandle makeRoutine(Routine r, std::string name) { return RoutineHandle(new RoutineState(std::move(r), std::move(name))); }

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (s && s->scheduler) s->scheduler->arm(*s, kind, seconds, condition);
}

}  // namespace engine
