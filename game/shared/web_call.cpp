/*
 * Starts web requests under the shared time limit and turns the end of one into a single ended()
 * call, noticed by polling.
 */
#include "game/shared/web_call.hpp"

#include "game/shared/web_client.hpp"
#include "platform/http/web_requests.hpp"

namespace game {

WebCall::WebCall(engine::App& app, std::shared_ptr<platform::HttpRequest> request)
    : app_(app), request_(std::move(request)) {}

std::shared_ptr<platform::HttpRequest> WebCall::startGet(engine::App& app, const std::string& url) {
    return webClient(app).get(url, requestTimeLimit(app));
}

std::shared_ptr<platform::HttpRequest> WebCall::startPost(engine::App& app, const std::string& url,
                                                          const platform::Form& form) {
    return webClient(app).post(url, form, requestTimeLimit(app));
}

// The captured shared reference keeps the call alive while the wait holds the lambda; the object
// must already be owned by a shared_ptr.
engine::WaitAwaiter WebCall::finished() {
    return engine::until([self = shared_from_this()] { return self->done(); });
}

bool WebCall::done() {
    if (ended_) return true;
    if (!request_->done()) return false;
    // Set before ended() runs, so a done() from inside it returns true and doesn't report the end
    // again.
    ended_ = true;
    ended(*request_);
    return true;
}

}  // namespace game
