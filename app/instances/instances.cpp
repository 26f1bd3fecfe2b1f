#include "app/instances/instances.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/earlier_due.hpp"
#include "game/scenes/scenes.hpp"

namespace app {

Instances::Instances(Options options) {
    if (options.count < 1) throw std::invalid_argument("at least one instance");
    for (int i = 0; i < options.count; ++i) {
        engine::App::Options o;
        if (options.dataRoot) {
            o.dataFolder = *options.dataRoot / ("instance" + std::to_string(i));
            std::filesystem::create_directories(*o.dataFolder);
        }
        o.virtualClock = true;
        o.fixedStep = options.step;
        o.seed = options.seed + static_cast<std::uint64_t>(i);
        o.echoLog = options.echoLog;
        owned_.push_back(std::make_unique<engine::App>(o));
        apps_.push_back(owned_.back().get());
    }
    setUp(options.seed, options.registerScenes);
}

Instances::Instances(std::vector<engine::App*> apps, std::uint64_t seed, bool registerScenes) : apps_(std::move(apps)) {
    if (apps_.empty()) throw std::invalid_argument("at least one instance");
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        engine::App* a = apps_[i];
        if (!a) throw std::invalid_argument("a null instance");
        for (std::size_t j = 0; j < i; ++j)
            if (apps_[j] == a) throw std::invalid_argument("an instance given twice");
        if (!a->clock().isVirtual() || a->clock().step() != apps_.front()->clock().step() ||
            a->clock().frameCount() != apps_.front()->clock().frameCount())
            throw std::invalid_argument("the instances must share one virtual clock step and frame");
    }
    setUp(seed, registerScenes);
}

// The owned instances go first (their clients leave the rooms), the service after them.
// Borrowed instances may outlive this, and the service with them: it stops calling here.
Instances::~Instances() {
    rooms_->onDeliveriesChanged({});
    owned_.clear();
}

void Instances::setUp(std::uint64_t seed, bool registerScenes) {
    if (apps_.size() > 64) throw std::invalid_argument("at most 64 instances");
    rooms_ = std::make_shared<platform::LocalRoomService>(seed);
    for (engine::App* a : apps_) {
        rooms_->attach(*a);
        if (registerScenes) game::registerScenes(*a);
    }
    kept_.assign(apps_.size(), Kept{});
    // A delivery queued can only bring the due time forward to its own; any other change is
    // asked for again.
    rooms_->onDeliveriesChanged([this](const engine::App& changed, std::optional<double> queuedDue) {
        engine::App* const* apps = apps_.data();
        for (std::size_t i = 0, n = apps_.size(); i < n; ++i)
            if (apps[i] == &changed) {
                Kept& k = kept_[i];
                if (!queuedDue || std::isnan(*queuedDue) || std::isnan(k.due)) k.fresh = false;
                else if (*queuedDue < k.due) k.due = *queuedDue;
                return;
            }
    });
}

void Instances::runFrame() {
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        apps_[i]->runFrame();
        kept_[i].fresh = false;
    }
    ran_ = apps_.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << apps_.size()) - 1;
}

std::size_t Instances::runDueFrame() {
    std::size_t ran = 0;
    ran_ = 0;
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        kept_[i].fresh = false;
        if (apps_[i]->passIdleFrame()) continue;
        apps_[i]->runFrame();
        ran_ |= std::uint64_t{1} << i;
        ++ran;
    }
    return ran;
}

std::size_t Instances::skipAndRunDueFrame(double limitTime) {
    // The lists do not change here: their elements are read through local pointers.
    engine::App* const* apps = apps_.data();
    Kept* kept = kept_.data();
    const std::size_t n = apps_.size();
    double next = limitTime;
    for (std::size_t i = 0; i < n; ++i) {
        const double due = dueOf(*apps[i], kept[i]);
        next = engine::earlierDue(next, due);
    }
    // One clock step and frame for all: the others jump to the frame the first jumps to.
    engine::Clock& clock = apps[0]->clock();
    if (std::isfinite(next) && apps[0]->skipBefore(next)) {
        const std::uint64_t last = clock.frameCount();
        const double lastTime = clock.time();
        for (std::size_t i = 1; i < n; ++i) apps[i]->clock().showFrame(last, lastTime);
    }
    // The frame each instance passes or runs; one that passes it shows it as passed.
    const std::uint64_t frame = clock.frameCount() + 1;
    const double time = clock.timeOfFrame(frame);
    // What an instance that runs queues for the ones after it makes them ask again.
    std::size_t ran = 0;
    std::uint64_t ranSet = 0;
    for (std::size_t i = 0; i < n; ++i) {
        engine::App& a = *apps[i];
        Kept& k = kept[i];
        // As passIdleFrame() tells: the frame does not reach the due time (or it is not a number).
        if (time + engine::kTimeEpsilon < dueOf(a, k)) {
            a.passFrameAt(frame, time);
            continue;
        }
        a.runFrame();
        // Asked now, while what it reads is fresh from the frame.
        k.due = a.nextDueTime();
        k.fresh = true;
        ranSet |= std::uint64_t{1} << i;
        ++ran;
    }
    ran_ = ranSet;
    return ran;
}

void Instances::runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
}

void Instances::runFor(double seconds) {
    const double end = time() + seconds - 1e-6;
    while (time() < end) runFrame();
}

bool Instances::runUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = time() + limitSeconds - 1e-6;
    while (!done()) {
        if (time() >= end) return false;
        runFrame();
    }
    return true;
}

bool Instances::skipIdleFrames(double limitTime) {
    double next = limitTime;
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        kept_[i].fresh = false;
        next = engine::earlierDue(next, apps_[i]->nextDueTime());
    }
    if (!std::isfinite(next)) return false;
    // One clock step and frame for all: each jumps to the same frame.
    bool skipped = false;
    for (engine::App* a : apps_) skipped = a->skipBefore(next);
    return skipped;
}

}  // namespace app
