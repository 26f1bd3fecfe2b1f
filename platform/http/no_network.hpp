#pragma once
#include "platform/http/web_requests.hpp"

namespace platform {

// Web requests on a machine without a network: every request ends at once as a network
// failure ("no network"), the same way every run. For the headless simulator, whose runs
// must not depend on what the machine can reach.
class NoNetwork final : public WebRequests {
public:
    std::shared_ptr<HttpRequest> get(const std::string& url, double timeoutSeconds) override;
    std::shared_ptr<HttpRequest> post(const std::string& url, const Form& form, double timeoutSeconds) override;
    std::shared_ptr<HttpRequest> getImage(const std::string& url, double timeoutSeconds) override;
    void setCaFile(std::string) override {}

private:
    static std::shared_ptr<HttpRequest> failed(HttpRequest::Kind kind, const std::string& url);
};

}  // namespace platform
