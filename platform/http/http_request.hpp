#pragma once
#include <string>
#include <string_view>

namespace platform {

// One web request. Its result is filled in on the main thread by HttpClient's pump; a
// routine awaits it with engine::until([req] { return req->done(); }) or platform::finished(req).
class HttpRequest {
public:
    enum class Kind { Get, Post, Image };

    HttpRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }

    bool done() const { return done_; }
    // Ended without a network error, with a status below 400 and a reply that was not refused.
    bool succeeded() const { return done_ && !networkError_ && !refused_ && status_ < 400; }
    // Connection refused, name not resolved, TLS refused, timed out, aborted...
    bool networkError() const { return networkError_; }
    // The server answered, but with a reply the client does not accept (a redirect of a
    // form post); status() is the server's.
    bool refused() const { return refused_; }
    bool timedOut() const { return timedOut_; }
    long status() const { return status_; }
    const std::string& error() const { return error_; }
    // The reply's bytes; empty unless the request succeeded.
    const std::string& body() const { return body_; }
    // The body as UTF-8 text: each ill-formed byte sequence becomes U+FFFD.
    std::string text() const { return decodeUtf8(body_); }

    // Bytes to well-formed UTF-8, replacing each maximal ill-formed subpart by U+FFFD.
    static std::string decodeUtf8(std::string_view bytes);

private:
    friend class HttpClient;
    friend class WebRequests;
    void finish(bool networkError, bool timedOut, long status, std::string error, bool refused = false);

    Kind kind_;
    std::string url_;
    bool done_ = false;
    bool networkError_ = false;
    bool timedOut_ = false;
    bool refused_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
};

}  // namespace platform
