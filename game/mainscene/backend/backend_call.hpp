#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/shared/api_respone.hpp"
#include "game/shared/web_call.hpp"
#include "platform/http/form.hpp"

namespace engine {
class App;
}
namespace platform {
class HttpRequest;
}

namespace game {

// Why a backend request produced no reply record.
enum class RequestFailure {
    Network,   // network error, time-out, HTTP status of 400 or more or a redirect; the body was not read
    BadReply,  // the body was not a JSON object
};

// One backend form post, awaited inside the caller's own routine (no nested routine):
//   auto call = BackendCall::start(app(), ApiServices::getUpdateCoinsPath(app()), form, "debitCoins");
//   while (!call->done()) co_await call->finished();   // the loop also covers a restarted routine
//   if (call->reply() && call->reply()->succeeded()) ...
// Bounded by the stored "API_CHECK_MAXTIME". Logs the endpoint (the last path segment, not
// the backend's address), the field names, "res", "message" and whether "sql" was present;
// never field values or the "sql" text.
// Dropping the last reference aborts the request.
class BackendCall : public WebCall {
public:
    static std::shared_ptr<BackendCall> start(engine::App& app, const std::string& url, const platform::Form& form,
                                              std::string logTag);
    BackendCall(engine::App& app, std::shared_ptr<platform::HttpRequest> request, std::string logTag);

    // The mapped reply, or nothing with failure() telling why.
    const std::optional<ApiRespone>& reply() const { return reply_; }
    std::optional<RequestFailure> failure() const { return failure_; }

private:
    // Maps and logs the reply.
    void ended(const platform::HttpRequest& request) override;
    std::string logTag_;
    std::optional<ApiRespone> reply_;
    std::optional<RequestFailure> failure_;
};

}  // namespace game
