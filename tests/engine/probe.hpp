#pragma once
// A recording script for engine tests: every hook and routine step is noted with the frame
// it ran in, so a test compares whole sequences of (frame, event).
#include <functional>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/behaviour.hpp"
#include "engine/scene.hpp"

namespace engine_test {

class Trace {
public:
    explicit Trace(engine::App& app) : app_(&app) {}
    void note(const std::string& event) { events.push_back(std::to_string(app_->clock().frameCount()) + " " + event); }
    void clear() { events.clear(); }
    // Only the events that contain `part`.
    std::vector<std::string> with(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.find(part) != std::string::npos) out.push_back(e);
        return out;
    }
    std::vector<std::string> events;

private:
    engine::App* app_;
};

class Probe : public engine::Behaviour {
public:
    Probe(Trace& trace, std::string id) : trace(&trace), id(std::move(id)) {}
    void awake() override { note("awake"); if (onAwake) onAwake(*this); }
    void start() override { note("start"); if (onStart) onStart(*this); }
    void update() override {
        if (noteUpdates) note("update");
        if (onUpdate) onUpdate(*this);
    }
    void onApplicationQuit() override { note("quit"); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
    bool needsEveryFrame() const override { return everyFrame; }

    void note(const std::string& what) { trace->note(id + " " + what); }
    void method(const std::string& name, std::function<void()> body = {}) {
        registerMethod(name, [this, name, body] {
            note("invoked " + name);
            if (body) body();
        });
    }

    Trace* trace;
    std::string id;
    bool noteUpdates = false;
    bool everyFrame = false;
    std::function<void(Probe&)> onAwake, onStart, onUpdate;
    engine::RoutineHandle self;  // for routines that stop themselves
};

// One wait of a table-driven routine.
struct Step {
    enum Kind { Wait, NextFrame, EndOfFrame } kind = Wait;
    float seconds = 0;
};
inline Step waitFor(float s) { return {Step::Wait, s}; }
inline Step nextFrame() { return {Step::NextFrame, 0}; }
inline Step endOfFrame() { return {Step::EndOfFrame, 0}; }

inline engine::WaitAwaiter awaiter(const Step& s) {
    switch (s.kind) {
        case Step::NextFrame: return engine::nextFrame();
        case Step::EndOfFrame: return engine::endOfFrame();
        default: return engine::wait(s.seconds);
    }
}

// Notes "<name> 0" at once, then "<name> i" after the i-th wait.
inline engine::Routine steps(Probe* p, std::string name, std::vector<Step> waits) {
    p->note(name + " 0");
    for (size_t i = 0; i < waits.size(); ++i) {
        co_await awaiter(waits[i]);
        p->note(name + " " + std::to_string(i + 1));
    }
}

// A scene of probes, one object each, named after them; all active.
inline std::function<void(engine::Scene&)> probes(Trace& trace, std::vector<std::string> names,
                                                  std::vector<Probe*>* out = nullptr) {
    return [&trace, names, out](engine::Scene& s) {
        if (out) out->clear();
        for (const auto& n : names) {
            Probe& p = s.create(n).add<Probe>(trace, n);
            if (out) out->push_back(&p);
        }
    };
}

}  // namespace engine_test
