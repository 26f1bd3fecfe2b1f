#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class Harness;

// One request as the loopback backend received it.
struct ReceivedRequest {
    std::string method;  // "GET", "POST"
    std::string path;    // "/api/login.php"
    std::string contentType;
    std::string body;    // raw bytes
    std::vector<std::pair<std::string, std::string>> fields;  // the decoded form, in order

    std::string field(const std::string& name) const;  // "" when absent
    std::vector<std::string> fieldNames() const;
};

// What the backend answers.
struct Reply {
    int status = 200;
    std::string body;
    double delaySeconds = 0;  // wait this long before answering
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers = {};  // extra reply headers

    // A redirect to `location` (an absolute address).
    static Reply redirect(int status, std::string location) {
        return {status, "", 0, "text/plain", {{"Location", std::move(location)}}};
    }
};

// A web server on 127.0.0.1 (a free port) running in its own thread inside the test
// process. It records every request and answers what the test sets, chosen by the last
// path segment ("login.php"); unset paths get the default reply (404).
class LoopbackBackend {
public:
    struct Tls {
        std::filesystem::path certFile;  // PEM server certificate (chain)
        std::filesystem::path keyFile;   // PEM private key
    };
    LoopbackBackend();
    explicit LoopbackBackend(const Tls& tls);
    ~LoopbackBackend();
    LoopbackBackend(const LoopbackBackend&) = delete;
    LoopbackBackend& operator=(const LoopbackBackend&) = delete;

    // Largest request body taken (a picture upload is several megabytes).
    static constexpr size_t maxBodyBytes = 64 * 1024 * 1024;

    int port() const;
    // "http://127.0.0.1:PORT/" (or https).
    std::string root() const;

    // The answer for requests whose last path segment is `file` ("" = the root "/").
    void reply(const std::string& file, Reply reply);
    // An answer computed from the request (runs on the server thread).
    void handle(const std::string& file, std::function<Reply(const ReceivedRequest&)> handler);
    void setDefaultReply(Reply reply);

    std::vector<ReceivedRequest> requests() const;
    // The requests whose last path segment is `file`.
    std::vector<ReceivedRequest> requestsTo(const std::string& file) const;
    void clearRequests();

    // Stops the server: later connections are refused. Delayed replies are cut short.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A CA and a server certificate for 127.0.0.1 signed by it, made with the openssl
// command in `folder`.
struct TestCertificates {
    std::filesystem::path caFile;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    static TestCertificates make(const std::filesystem::path& folder);
};

// Runs frames of the instance until `done` holds or `realSeconds` of real time have passed,
// waiting for network activity between frames. Returns whether `done` held.
bool runUntil(Harness& game, const std::function<bool()>& done, double realSeconds = 10.0);

}  // namespace testing_support
