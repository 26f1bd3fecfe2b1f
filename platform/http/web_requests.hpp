#pragma once
#include <memory>
#include <string>

#include "engine/routine.hpp"
#include "platform/http/form.hpp"
#include "platform/http/http_request.hpp"

namespace engine {
class App;
}

namespace platform {

// Web requests whose results are filled in on the main thread from the frame loop. A
// request that nobody holds any more is aborted; nothing calls back into the caller.
class WebRequests {
public:
    virtual ~WebRequests() = default;

    // The App's implementation: the one provided as WebRequests, else its HttpClient.
    static WebRequests& of(engine::App& app);

    // Each request ends as a network failure when it runs longer than timeoutSeconds.
    virtual std::shared_ptr<HttpRequest> get(const std::string& url, double timeoutSeconds) = 0;
    // Fields URL-encoded in their order; a redirect is refused.
    virtual std::shared_ptr<HttpRequest> post(const std::string& url, const Form& form, double timeoutSeconds) = 0;
    // A GET of an image (http, https or a local "file://" address); a reply that is not a
    // PNG or JPEG image is a failure.
    virtual std::shared_ptr<HttpRequest> getImage(const std::string& url, double timeoutSeconds) = 0;

    // An extra CA certificate file trusted for HTTPS, besides the system's; "" for none.
    virtual void setCaFile(std::string path) = 0;

protected:
    // For implementations: ends a request with the server's status and body (a status of
    // 400 or more fails and drops the body), or as a network failure.
    static void reply(HttpRequest& request, long status, std::string body);
    static void fail(HttpRequest& request, std::string error);
};

// The "file://" address of a local path, each byte other than a letter, a digit, "-._~" or
// "/" percent-encoded, so that a space, "#", "?" or "%" in it stays part of the path. A
// relative path is taken from the working folder (its first part would read as a host).
std::string fileUrl(const std::string& path);

// Awaitable: resumes the routine in the first frame after the request has ended.
inline engine::WaitAwaiter finished(std::shared_ptr<HttpRequest> req) {
    return engine::until([req = std::move(req)] { return req->done(); });
}

}  // namespace platform
