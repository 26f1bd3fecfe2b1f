/*
 * Finds the instance's game-services client, providing a local one when there is none, and
 * implements that local client. It records the setup calls and queues each authentication with the
 * outcome and delay set at that moment. Its pump, run by the frame loop, answers those that are
 * due and updates the signed-in state.
 */
#include "platform/gameservices/game_services.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/app.hpp"

namespace platform {

GameServices& GameServices::of(engine::App& app) {
    if (auto* services = app.find<GameServices>()) return *services;
    return LocalGameServices::of(app);
}

LocalGameServices& LocalGameServices::of(engine::App& app) {
    if (auto* services = app.find<GameServices>()) {
        if (auto* local = dynamic_cast<LocalGameServices*>(services)) return *local;
        throw std::logic_error("the game services in use are not the local ones");
    }
    auto local = std::make_shared<LocalGameServices>(app);
    // Registered under the base type, because both of() functions look it up by that type.
    app.provide<GameServices>(local);
    return *local;
}

LocalGameServices::LocalGameServices(engine::App& app) : app_(app) {
    app_.addPump(engine::Pump{[this] { pump(); }, [this] { return nextDue(); }});
}

void LocalGameServices::initialize(const GameServicesConfig& config) { initialized_.push_back(config); }

void LocalGameServices::enableDebugLog(bool on) { debugLog_.push_back(on); }

void LocalGameServices::activate() { ++activations_; }

void LocalGameServices::authenticate(std::weak_ptr<const void> owner, Completion done) {
    ++authentications_;
    pending_.push_back({app_.clock().time() + delay_, outcome_, std::move(owner), std::move(done)});
}

double LocalGameServices::nextDue() const {
    double due = engine::Pump::idle;
    for (const auto& p : pending_) due = std::min(due, p.due);
    return due;
}

void LocalGameServices::pump() {
    const double now = app_.clock().time();
    // Answers due now leave the queue before any runs: a completion may ask again.
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) {
        // Updated before the completion runs, so that can already read isSignedIn(), and also when
        // the owner is gone. SuccessWithoutPlayer reports true to the completion yet leaves
        // signedIn_ false.
        signedIn_ = p.outcome == Outcome::Success;
        if (p.owner.expired()) continue;
        p.done(p.outcome != Outcome::Failure);
    }
}

}  // namespace platform
