#pragma once
#include <functional>
#include <string>

#include "engine/routine.hpp"
#include "game/shared/connectivity_check.hpp"

namespace engine {
class App;
}

namespace game {

// The connectivity probe as a routine of its own, run on the calling script:
//   startRoutine(game::checkInternetConnection(app(), game::ProbeTarget::probeUrl,
//                                              [this](bool connected) { ... }));
// Runs a ConnectivityCheck (which writes the log lines) and calls action(connected).
// Stopping the routine first means action never runs.
engine::Routine checkInternetConnection(engine::App& app, ProbeTarget target, std::function<void(bool)> action,
                                        std::string logLine = "checkInternetConnection");

}  // namespace game
