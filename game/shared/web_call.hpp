#pragma once
#include <memory>
#include <string>

#include "engine/routine.hpp"

namespace engine {
class App;
}
namespace platform {
class Form;
class HttpRequest;
}

namespace game {

// One web request bounded by the stored "API_CHECK_MAXTIME", awaited inside the caller's
// own routine:
//   while (!call->done()) co_await call->finished();
// The first done() that sees the request end calls ended() once, which decides the outcome
// and logs it. Dropping the last reference aborts the request.
class WebCall : public std::enable_shared_from_this<WebCall> {
public:
    virtual ~WebCall() = default;
    WebCall(const WebCall&) = delete;
    WebCall& operator=(const WebCall&) = delete;

    bool done();
    engine::WaitAwaiter finished();

    // A GET, or a form post, of url through the instance's web requests.
    static std::shared_ptr<platform::HttpRequest> startGet(engine::App& app, const std::string& url);
    static std::shared_ptr<platform::HttpRequest> startPost(engine::App& app, const std::string& url,
                                                            const platform::Form& form);

protected:
    WebCall(engine::App& app, std::shared_ptr<platform::HttpRequest> request);
    virtual void ended(const platform::HttpRequest& request) = 0;
    engine::App& app() const { return app_; }

private:
    engine::App& app_;
    std::shared_ptr<platform::HttpRequest> request_;
    bool ended_ = false;
};

}  // namespace game
