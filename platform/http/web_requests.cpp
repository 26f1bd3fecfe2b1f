#include "platform/http/web_requests.hpp"

#include "engine/app.hpp"
#include "platform/http/http_client.hpp"

namespace platform {

WebRequests& WebRequests::of(engine::App& app) {
    if (WebRequests* chosen = app.find<WebRequests>()) return *chosen;
    return HttpClient::of(app);
}

void WebRequests::reply(HttpRequest& request, long status, std::string body) {
    request.body_ = std::move(body);  // finish() drops it on a failure
    request.finish(false, false, status, status >= 400 ? "HTTP " + std::to_string(status) : std::string());
}

void WebRequests::fail(HttpRequest& request, std::string error) { request.finish(true, false, 0, std::move(error)); }

}  // namespace platform
