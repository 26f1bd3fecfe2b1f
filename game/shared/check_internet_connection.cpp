#include "game/shared/check_internet_connection.hpp"

#include "engine/app.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/http_client.hpp"

namespace game {

engine::Routine checkInternetConnection(engine::App& app, ProbeTarget target, std::function<void(bool)> action,
                                        std::string logLine) {
    app.log().write(logLine);
    const BuildSettings& settings = BuildSettings::of(app);
    std::string url = target == ProbeTarget::probeUrl ? settings.probeUrl() : settings.probeUrlSite();
    auto request = webClient(app).get(url, requestTimeLimit(app));
    // A restarted routine resumes at once: wait again until the request has really ended.
    while (!request->done()) co_await platform::finished(request);
    const bool connected = request->succeeded();
    app.log().write(connected ? "internet connection successfull!" : "Error. Check internet connection!");
    if (action) action(connected);
}

}  // namespace game
