/*
 * Forwards a script's calls to its object and scene through the pointers set when the script is
 * attached, so none of this works on a script not yet added to an object.
 */
#include "engine/behaviour.hpp"

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace engine {

RectTransform& Component::rectTransform() const { return object_->rect(); }

bool Behaviour::isActiveAndEnabled() const { return enabled && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::startRoutine(Routine routine, const char* name) {
    // The caller gets this handle back even when the start below is refused; only the log tells of
    // it.
    auto handle = makeRoutine(std::move(routine), name);
    startRoutine(handle);
    return handle;
}

void Behaviour::startRoutine(const RoutineHandle& routine) {
    // Only the object's activity is checked here: a script whose enabled is false can still start
    // a routine.
    if (!gameObject().activeInHierarchy()) {
        log().error("Coroutine couldn't be started because the game object '" + gameObject().name() + "' is inactive!");
        return;
    }
    scene().routines().start(routine, this);
}

void Behaviour::stopRoutine(const RoutineHandle& routine) { scene().routines().stop(routine); }
void Behaviour::stopRoutine(const std::string& name) { scene().routines().stopByName(this, name); }
void Behaviour::stopAllRoutines() { scene().routines().stopAll(this); }

void Behaviour::invoke(const std::string& method, float delay) { scene().invoke(*this, method, delay); }
void Behaviour::cancelInvoke(const std::string& method) { scene().cancelInvoke(*this, &method); }
void Behaviour::cancelInvoke() { scene().cancelInvoke(*this, nullptr); }
bool Behaviour::isInvoking(const std::string& method) const { return scene().isInvoking(*this, method); }


}  // namespace engine
