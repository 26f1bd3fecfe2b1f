/*
 * Picks the App's web request implementation, gives implementations their way to end a request,
 * and builds file addresses.
 */
#include "platform/http/web_requests.hpp"

#include <filesystem>
#include <system_error>

#include "engine/app.hpp"
#include "platform/http/http_client.hpp"

namespace platform {

WebRequests& WebRequests::of(engine::App& app) {
    if (WebRequests* chosen = app.find<WebRequests>()) return *chosen;
    return HttpClient::of(app);
}

// Friendship is not inherited, so implementations reach a request's private fields through this
// and fail(). A status of 404 gives the error "HTTP 404".
void WebRequests::reply(HttpRequest& request, long status, std::string body) {
    request.body_ = std::move(body);  // finish() drops it on a failure
    request.finish(false, false, status, status >= 400 ? "HTTP " + std::to_string(status) : std::string());
}

std::string fileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string out = "file://";
    // If the absolute path cannot be found, the path is encoded as given.
    for (const char ch : ec ? path : absolute.string()) {
        // Unsigned, because a negative char would index outside hex below. A space, 0x20, gives
        // digits 2 and 0, so "%20".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

void WebRequests::fail(HttpRequest& request, std::string error) { request.finish(true, false, 0, std::move(error)); }

}  // namespace platform
