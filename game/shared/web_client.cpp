/*
 * Hands out the app's web requests and the time limit callers pass with them.
 */
#include "game/shared/web_client.hpp"

#include <cmath>

#include "engine/app.hpp"
#include "game/shared/build_settings.hpp"
#include "platform/http/web_requests.hpp"

namespace game {

platform::WebRequests& webClient(engine::App& app) {
    platform::WebRequests& client = platform::WebRequests::of(app);
    client.setCaFile(BuildSettings::of(app).caFile());
    return client;
}

double requestTimeLimit(engine::App& app) {
    float seconds = app.store().getFloat("API_CHECK_MAXTIME");
    // NaN, infinity, zero and negative values give 120 too; a stored 15 gives 15.0.
    return std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) : 120.0;
}

}  // namespace game
