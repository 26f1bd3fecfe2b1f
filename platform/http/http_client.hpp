#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/http/form.hpp"
#include "platform/http/http_request.hpp"
#include "platform/http/web_requests.hpp"

namespace engine {
class App;
}

namespace platform {

// WebRequests over libcurl's multi interface, driven from the frame loop: the pump
// registered on the App advances every transfer and fills in the finished requests on the
// main thread. TLS peer and host verification are always on.
//
// A form post never follows a redirect: a 3xx reply ends it as refused, so the fields go
// to the address they were meant for or nowhere. It goes out once, on a connection of its
// own. GETs follow up to maxRedirects redirects, to HTTPS addresses only.
//
// A request that nobody holds any more (its routine was destroyed with its scene) is
// aborted at the next pump; nothing calls back into the caller.
class HttpClient : public WebRequests {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The App's client, created and registered with the frame loop on first use.
    static HttpClient& of(engine::App& app);

    std::shared_ptr<HttpRequest> get(const std::string& url, double timeoutSeconds) override;
    std::shared_ptr<HttpRequest> post(const std::string& url, const Form& form, double timeoutSeconds) override;
    std::shared_ptr<HttpRequest> getImage(const std::string& url, double timeoutSeconds) override;

    void setCaFile(std::string path) override { caFile_ = std::move(path); }
    const std::string& caFile() const { return caFile_; }

    // Advances the transfers and completes the finished ones. Called by the frame loop.
    void pump();
    // Blocks up to timeoutMs for network activity (for loops that run frames faster than
    // real time, such as tests and the headless simulator).
    void waitForActivity(int timeoutMs);
    size_t inFlight() const { return active_.size(); }

    // Largest reply body kept; a longer reply ends as a network failure.
    static constexpr size_t maxBodyBytes = 16 * 1024 * 1024;
    // Longest time limit taken (about 24 days); a longer one is cut to it.
    static constexpr long maxTimeoutMs = 2147483647;
    // Most redirects a GET follows; one more is a network failure.
    static constexpr long maxRedirects = 3;

private:
    struct Transfer;
    static size_t writeBody(char* data, size_t size, size_t count, void* user);
    static size_t readHeader(char* data, size_t size, size_t count, void* user);
    // Takes the post body over (moved from); nullptr for a GET.
    std::shared_ptr<HttpRequest> start(std::shared_ptr<HttpRequest> req, std::string* postBody,
                                       double timeoutSeconds);
    void complete(void* easy, int result);
    void abandon(void* easy);

    void* multi_ = nullptr;
    std::string caFile_;
    std::unordered_map<void*, std::unique_ptr<Transfer>> active_;
};

}  // namespace platform
