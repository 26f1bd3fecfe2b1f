/*
 * Turns one web request into a yes or no on the connection. start() logs first, picks the address
 * from BuildSettings and wraps the GET it begins; ended() later stores the outcome.
 */
#include "game/shared/connectivity_check.hpp"

#include "engine/app.hpp"
#include "game/shared/build_settings.hpp"
#include "platform/http/http_request.hpp"

namespace game {

std::shared_ptr<ConnectivityCheck> ConnectivityCheck::start(engine::App& app, ProbeTarget target,
                                                            const std::string& logLine) {
    app.log().write(logLine);
    const BuildSettings& settings = BuildSettings::of(app);
    const std::string url = target == ProbeTarget::probeUrl ? settings.probeUrl() : settings.probeUrlSite();
    return std::make_shared<ConnectivityCheck>(app, startGet(app, url));
}

ConnectivityCheck::ConnectivityCheck(engine::App& app, std::shared_ptr<platform::HttpRequest> request)
    : WebCall(app, std::move(request)) {}

void ConnectivityCheck::ended(const platform::HttpRequest& request) {
    // Until this runs connected() is false, so a caller must wait for done() before trusting a
    // "no".
    connected_ = request.succeeded();
    app().log().write(connected_ ? "internet connection successfull!" : "Error. Check internet connection!");
}

}  // namespace game
