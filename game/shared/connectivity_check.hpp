#pragma once
#include <memory>
#include <string>

#include "engine/routine.hpp"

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
class ConnectivityCheck : public std::enable_shared_from_this<ConnectivityCheck> {
public:
    static std::shared_ptr<ConnectivityCheck> start(engine::App& app, ProbeTarget target,
                                                    const std::string& logLine = "checkInternetConnection");
    ConnectivityCheck(engine::App& app, std::shared_ptr<platform::HttpRequest> request);

    bool done();
    engine::WaitAwaiter finished();
    bool connected() const { return connected_; }

private:
    engine::App& app_;
    std::shared_ptr<platform::HttpRequest> request_;
    bool ended_ = false;
    bool connected_ = false;
};

}  // namespace game
