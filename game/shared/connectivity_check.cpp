#include "game/shared/connectivity_check.hpp"

#include "engine/app.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/http_client.hpp"

namespace game {

std::shared_ptr<ConnectivityCheck> ConnectivityCheck::start(engine::App& app, ProbeTarget target,
                                                            const std::string& logLine) {
    app.log().write(logLine);
    const BuildSettings& settings = BuildSettings::of(app);
    const std::string url = target == ProbeTarget::probeUrl ? settings.probeUrl() : settings.probeUrlSite();
    return std::make_shared<ConnectivityCheck>(app, webClient(app).get(url, requestTimeLimit(app)));
}

ConnectivityCheck::ConnectivityCheck(engine::App& app, std::shared_ptr<platform::HttpRequest> request)
    : app_(app), request_(std::move(request)) {}

engine::WaitAwaiter ConnectivityCheck::finished() {
    return engine::until([self = shared_from_this()] { return self->done(); });
}

bool ConnectivityCheck::done() {
    if (ended_) return true;
    if (!request_->done()) return false;
    ended_ = true;
    connected_ = request_->succeeded();
    app_.log().write(connected_ ? "internet connection successfull!" : "Error. Check internet connection!");
    return true;
}

}  // namespace game
