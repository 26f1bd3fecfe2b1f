#pragma once
#include <memory>
#include <string>

#include "game/shared/web_call.hpp"

namespace engine {
class App;
}
namespace platform {
class HttpRequest;
}

namespace game {

// The two outside web-site roots the probe fetches (values from BuildSettings).
enum class ProbeTarget { probeUrl, probeUrlSite };

// One connectivity probe, awaited inside the caller's own routine:
//   auto probe = ConnectivityCheck::start(app(), ProbeTarget::probeUrl);
//   while (!probe->done()) co_await probe->finished();
//   if (probe->connected()) ...
// Logs logLine, GETs the target (bounded by the stored "API_CHECK_MAXTIME"); connected when
// the request ended with neither a network error nor a status of 400 or more (the body is
// ignored). The first done() that sees the end logs "internet connection successfull!" or
// "Error. Check internet connection!". Dropping the last reference aborts the request.
class ConnectivityCheck : public WebCall {
public:
    static std::shared_ptr<ConnectivityCheck> start(engine::App& app, ProbeTarget target,
                                                    const std::string& logLine = "checkInternetConnection");
    ConnectivityCheck(engine::App& app, std::shared_ptr<platform::HttpRequest> request);

    bool connected() const { return connected_; }

private:
    void ended(const platform::HttpRequest& request) override;
    bool connected_ = false;
};

}  // namespace game
