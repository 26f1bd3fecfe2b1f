#include "platform/http/web_requests.hpp"

#include "engine/app.hpp"
#include "platform/http/http_client.hpp"

namespace platform {

WebRequests& WebRequests::of(engine::App& app) {
    if (WebRequests* chosen = app.find<WebRequests>()) return *chosen;
    return HttpClient::of(app);
}

}  // namespace platform
