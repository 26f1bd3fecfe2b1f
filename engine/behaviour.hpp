#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/app.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace engine {

class KeyValueStore;
class Log;
class Random;

// A script. The engine calls awake once when its object first becomes active, start
// once before its first update, update every frame while active.
class Behaviour : public Component {
public:
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onApplicationQuit() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    // A script whose update() can act in a frame in which no routine or invoke is due
    // returns true; the virtual clock then runs every frame.
    virtual bool needsEveryFrame() const { return false; }

    bool enabled = true;
    bool isActiveAndEnabled() const;

    // Timed routines started on this script; `name` must outlive the routine (a literal).
    RoutineHandle startRoutine(Routine routine, const char* name = "");
    void startRoutine(const RoutineHandle& routine);
    void stopRoutine(const RoutineHandle& routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();

    // Delayed call of a registered method by name; not a routine.
    void invoke(const std::string& method, float delay);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    bool isInvoking(const std::string& method) const;

    // Shortcuts to the instance's services.
    KeyValueStore& store() const { return app().store(); }
    Log& log() const { return app().log(); }
    Random& random() const { return app().random(); }
    double time() const { return app().clock().time(); }
    float deltaTime() const { return app().clock().deltaTime(); }

protected:
    void registerMethod(const std::string& name, std::function<void()> method) { methods_[name] = std::move(method); }

private:
    friend class Scene;
    friend class GameObject;
    // Whether the script's class declares its own update() / needsEveryFrame(); set when
    // it is added, so a frame calls only the scripts that do something each frame.
    // (The flags come right after `enabled`, which a frame reads with them: one cache line.)
    bool hasUpdate_ = true;
    bool hasFrameNeed_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace engine
