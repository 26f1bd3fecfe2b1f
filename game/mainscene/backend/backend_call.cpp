#include "game/mainscene/backend/backend_call.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/http_client.hpp"

namespace game {

namespace {

// The last segment of the address's path ("login.php"), without query or fragment: the
// host and the rest of the path stay out of the log.
std::string endpointOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = std::min(url.find_first_of("?#", from), url.size());
    const size_t path = url.find('/', from);
    if (path == std::string::npos || path >= end) return "/";
    const size_t slash = url.rfind('/', end - 1);
    return slash + 1 == end ? "/" : url.substr(slash + 1, end - slash - 1);
}

}  // namespace

std::shared_ptr<BackendCall> BackendCall::start(engine::App& app, const std::string& url, const platform::Form& form,
                                                std::string logTag) {
    std::string names;
    for (const auto& field : form.fields()) names += (names.empty() ? "" : ",") + field.first;
    app.log().write(logTag + ": POST " + endpointOf(url) + " [" + names + "]");
    auto request = webClient(app).post(url, form, requestTimeLimit(app));
    return std::make_shared<BackendCall>(app, std::move(request), std::move(logTag));
}

BackendCall::BackendCall(engine::App& app, std::shared_ptr<platform::HttpRequest> request, std::string logTag)
    : app_(app), request_(std::move(request)), logTag_(std::move(logTag)) {}

engine::WaitAwaiter BackendCall::finished() {
    return engine::until([self = shared_from_this()] { return self->done(); });
}

bool BackendCall::done() {
    if (ended_) return true;
    if (!request_->done()) return false;
    ended_ = true;
    if (!request_->succeeded()) {
        app_.log().write(logTag_ + ": request failed: " + request_->error());
        failure_ = RequestFailure::Network;
        return true;
    }
    reply_ = ApiRespone::CreateFromJSON(request_->text());
    if (!reply_) {
        app_.log().error(logTag_ + ": the reply is not a JSON object");
        failure_ = RequestFailure::BadReply;
        return true;
    }
    app_.log().write(logTag_ + ": res=" + reply_->res + " message=" + reply_->message +
                     (reply_->sql.empty() ? "" : " (sql present)"));
    return true;
}

}  // namespace game
