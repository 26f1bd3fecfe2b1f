#include "engine/app.hpp"

#include <cmath>

#include "engine/earlier_due.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace engine {

App::App(Options options)
    : options_(std::move(options)),
      clock_(options_.virtualClock ? Clock::virtualClock(options_.fixedStep) : Clock::realClock()),
      random_(options_.seed),
      store_(options_.dataFolder, log_),
      resources_(log_),
      application_(options_.dataFolder, &log_),
      scenes_(*this) {
    log_.setEcho(options_.echoLog);
    log_.setKeepLines(options_.keepLog);
    audio_.setKeepRecords(options_.keepRecords);
}

App::~App() {
    scenes_.unload();
    store_.save();
}

Pump& App::addPump(Pump pump) {
    Pump& added = *pumps_.emplace_back(std::make_unique<Pump>(std::move(pump)));
    if (!added.sleeping) awake_.push_back(&added);
    return added;
}

void App::setPumpAwake(Pump& pump, bool awake) {
    if (pump.sleeping == !awake) return;
    pump.sleeping = !awake;
    if (pumping_) awakeStale_ = true;
    else refreshAwake();
}

void App::refreshAwake() {
    awakeStale_ = false;
    awake_.clear();
    for (const auto& p : pumps_)
        if (!p->sleeping) awake_.push_back(p.get());
}

void App::runFrame() {
    clock_.beginFrame();
    input_.beginFrame();
    inFrame_ = true;
    Scene* s = scene();
    if (s) s->routines().beginFrame(clock_.frameCount(), clock_.time());
    if (input_.hasClicks())
        for (const auto& name : input_.takeClicks()) {
            if (!s) break;
            if (GameObject* o = s->find(name))
                if (auto* b = o->get<Button>()) b->userClick();
        }
    // By index: a pump may add another.
    pumping_ = true;
    for (size_t i = 0; i < awake_.size(); ++i)
        if (awake_[i]->pump) awake_[i]->pump();
    pumping_ = false;
    if (awakeStale_) refreshAwake();
    if ((s = scene())) {
        s->runStarts();
        s->runUpdates();
        s->runDue();
        s->runEndOfFrame();
    }
    inFrame_ = false;
    if (scenes_.loadPending()) {
        scenes_.applyPendingLoad();
    }
    store_.tick(clock_.time());
}

double App::nextDueTime() const {
    if (!clock_.isVirtual() || scenes_.loadPending() || input_.hasQueued()) return Pump::now;
    const Scene* s = scene();
    double next = s ? s->nextWakeTime() : Pump::idle;  // without a scene only the pumps act
    if (next == Pump::now) return next;
    // A due time that is not a number stops skipping too.
    for (const Pump* p : awake_) next = earlierDue(next, p->nextDue ? p->nextDue() : Pump::now);
    for (const auto& d : dueTimes_) next = earlierDue(next, d->nextDue());
    return next;
}

bool App::skipIdleFrames(double limitTime) {
    const double due = nextDueTime();
    return skipBefore(due >= limitTime ? limitTime : due);  // NaN stays NaN
}

bool App::skipBefore(double next) {
    if (!clock_.isVirtual()) return false;
    if (!std::isfinite(next)) return false;  // every frame must run, or nothing is ever due
    // First frame whose time reaches `next` (with the scheduler's tolerance): from an
    // estimate, stepped to the exact frame whatever the rounding.
    if (next <= clock_.timeOfFrame(clock_.frameCount() + 1)) return false;  // the next frame is due anyway
    auto frame = static_cast<uint64_t>((next - kTimeEpsilon) / clock_.step());
    while (frame > 0 && clock_.timeOfFrame(frame - 1) + kTimeEpsilon >= next) --frame;
    while (clock_.timeOfFrame(frame) + kTimeEpsilon < next) ++frame;
    if (frame <= clock_.frameCount() + 1) return false;
    // The scene's routines show the frame skipped to, as after passing it.
    passFrameAt(frame - 1, clock_.timeOfFrame(frame - 1));
    return true;
}

bool App::passIdleFrame(double due) {
    if (!clock_.isVirtual()) return false;
    // The next frame is idle when it does not reach `due` (with the scheduler's tolerance),
    // as skipBefore() tells; false for a due time that is not a number.
    const double next = clock_.timeOfFrame(clock_.frameCount() + 1);
    if (!(next + kTimeEpsilon < due)) return false;
    passFrameAt(clock_.frameCount() + 1, next);
    return true;
}

void App::passFrameAt(uint64_t frame, double time) {
    clock_.showFrame(frame, time);
    if (Scene* s = scene()) s->routines().setNow(frame, time);
}

void App::quit() {
    if (Scene* s = scene()) s->broadcastQuit();
    store_.save();
    application_.requestQuit();
}

void App::setFocus(bool focused) {
    if (Scene* s = scene()) s->broadcastFocus(focused);
}

}  // namespace engine
