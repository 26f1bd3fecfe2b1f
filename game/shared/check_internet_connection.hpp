#pragma once
#include <functional>
#include <string>

#include "engine/routine.hpp"

namespace engine {
class App;
}

namespace game {

// The two outside web-site roots the probe fetches (values from BuildSettings).
enum class ProbeTarget { probeUrl, probeUrlSite };

// The connectivity probe, run as a routine on the calling script:
//   startRoutine(game::checkInternetConnection(app(), game::ProbeTarget::probeUrl,
//                                              [this](bool connected) { ... }));
// Logs logLine, GETs the target, and calls action(connected): connected when the request
// ended with neither a network error nor a status of 400 or more (the body is ignored).
// It logs "internet connection successfull!" or "Error. Check internet connection!" before
// calling action. Stopping the routine first means action never runs.
engine::Routine checkInternetConnection(engine::App& app, ProbeTarget target, std::function<void(bool)> action,
                                        std::string logLine = "checkInternetConnection");

}  // namespace game
