/*
 * Posts a form and turns the end of the request into either a mapped reply or the reason there is
 * none. start() logs the field names and sends; ended() then fills reply_ or failure_, not both,
 * which callers rely on when they read failure() after finding no reply.
 */
#include "game/mainscene/backend/backend_call.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "platform/http/http_request.hpp"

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
    return std::make_shared<BackendCall>(app, startPost(app, url, form), std::move(logTag));
}

BackendCall::BackendCall(engine::App& app, std::shared_ptr<platform::HttpRequest> request, std::string logTag)
    : WebCall(app, std::move(request)), logTag_(std::move(logTag)) {}

void BackendCall::ended(const platform::HttpRequest& request) {
    if (!request.succeeded()) {
        app().log().write(logTag_ + ": request failed: " + request.error());
        failure_ = RequestFailure::Network;
        return;
    }
    // A refusal by the backend still counts as a reply; callers tell it apart with succeeded().
    reply_ = ApiRespone::CreateFromJSON(request.text());
    if (!reply_) {
        app().log().error(logTag_ + ": the reply is not a JSON object");
        failure_ = RequestFailure::BadReply;
        return;
    }
    app().log().write(logTag_ + ": res=" + reply_->res + " message=" + reply_->message +
                     (reply_->sql.empty() ? "" : " (sql present)"));
}

}  // namespace game
