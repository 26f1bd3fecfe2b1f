/*
 * Answers HTTP or HTTPS requests on a loopback port from a server thread while the test runs on
 * its own thread. Each request is recorded, then answered by the handler for its last path segment
 * or by the fallback reply. One mutex guards the records, handlers, fallback and stop flag that
 * both sides use. The same source also makes the certificates for the HTTPS variant and steps a
 * harness until a condition holds.
 */
#include "tests/support/loopback_backend.hpp"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/http/http_client.hpp"
#include "tests/support/harness.hpp"

namespace testing_support {

namespace {

// "/api/login.php" gives "login.php", "/" gives an empty string, and a path without a slash comes
// back whole.
std::string lastSegment(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits on '&' and '=' before decoding, so an escaped %26 or %3D stays inside its value. "a=1&b"
// gives ("a", "1") and ("b", ""), and a '+' becomes a space.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (body.empty()) return fields;
    size_t start = 0;
    // start may equal the size: after a trailing '&' one last empty field is added, as in "a=1&",
    // where start and size are both 4.
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        std::string part = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = part.find('=');
        std::string name = eq == std::string::npos ? part : part.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
        fields.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return fields;
}

}  // namespace

// The first of several fields with the same name wins. An absent field and an empty one look alike
// here; fieldNames() tells them apart.
std::string ReceivedRequest::field(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return {};
}

std::vector<std::string> ReceivedRequest::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.first);
    return names;
}

struct LoopbackBackend::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;

    // Held for short accesses to stopped, received, handlers and fallback, and released while a
    // handler runs or a delay is waited out.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<ReceivedRequest> received;
    std::map<std::string, std::function<Reply(const ReceivedRequest&)>> handlers;
    Reply fallback{404, "not found", 0, "text/plain"};

    void serve(const httplib::Request& req, std::string body, httplib::Response& res) {
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.contentType = req.get_header_value("Content-Type");
        r.body = std::move(body);
        // Tests only the start of the header, so a type followed by "; charset=UTF-8" still counts
        // as a form.
        if (r.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) r.fields = decodeForm(r.body);
        std::function<Reply(const ReceivedRequest&)> handler;
        Reply reply;
        {
            std::lock_guard lock(mutex);
            // Recorded before the answer is worked out, so a test can see a request whose reply is
            // still delayed.
            received.push_back(r);
            auto it = handlers.find(lastSegment(r.path));
            if (it != handlers.end()) handler = it->second;
            else reply = fallback;
        }
        // Runs on a copy and without the lock, so a handler may itself call requests() or reply()
        // on the backend without deadlock.
        if (handler) reply = handler(r);
        if (reply.delaySeconds > 0) {
            std::unique_lock lock(mutex);
            // Sleeps for the delay but wakes early once stop() sets the flag; the wait gives up
            // the mutex meanwhile, so other requests go on.
            stopping.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [this] { return stopped; });
            if (stopped) return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name.c_str(), value);
        res.set_content(reply.body, reply.contentType.c_str());
    }

    void begin() {
        // One request per connection, so stopping never waits for an idle keep-alive client.
        server->set_keep_alive_max_count(1);
        server->set_payload_max_length(maxBodyBytes);
        server->Get(".*", [this](const httplib::Request& q, httplib::Response& s) { serve(q, q.body, s); });
        // Posts read their body through a content reader: the library's own form parsing
        // answers 413 to any form above 8 KB, and the form is decoded here anyway.
        server->Post(".*", [this](const httplib::Request& q, httplib::Response& s, const httplib::ContentReader& read) {
            std::string body;
            const bool whole = read([&body](const char* data, size_t n) {
                body.append(data, n);
                return true;
            });
            // A body that could not be read to its end is neither recorded nor given to a handler.
            if (whole) serve(q, std::move(body), s);
        });
        // Binding happens before the thread starts, so the port is known, and a bind failure
        // throws, in the constructor's own thread.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("loopback backend: cannot bind");
        thread = std::thread([this] { server->listen_after_bind(); });
        // Gives the listening loop up to 5000 sleeps of 1 ms to come up before the constructor
        // returns.
        for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

LoopbackBackend::LoopbackBackend() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    impl_->begin();
}

LoopbackBackend::LoopbackBackend(const Tls& tls) : impl_(std::make_unique<Impl>()) {
    auto server = std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str());
    if (!server->is_valid()) throw std::runtime_error("loopback backend: bad certificate or key");
    impl_->server = std::move(server);
    impl_->tls = true;
    impl_->begin();
}

LoopbackBackend::~LoopbackBackend() { stop(); }

void LoopbackBackend::stop() {
    {
        // The flag changes under the mutex so that a delayed reply cannot miss it between testing
        // it and going to sleep. Waking those replies comes before the join, which would otherwise
        // last as long as their delays. A second call, such as the destructor's after an explicit
        // stop(), finds no thread left to join.
        std::lock_guard lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackBackend::port() const { return impl_->port; }

std::string LoopbackBackend::root() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

void LoopbackBackend::reply(const std::string& file, Reply reply) {
    handle(file, [reply](const ReceivedRequest&) { return reply; });
}

void LoopbackBackend::handle(const std::string& file, std::function<Reply(const ReceivedRequest&)> handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[file] = std::move(handler);
}

void LoopbackBackend::setDefaultReply(Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(reply);
}

std::vector<ReceivedRequest> LoopbackBackend::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::vector<ReceivedRequest> LoopbackBackend::requestsTo(const std::string& file) const {
    std::vector<ReceivedRequest> out;
    // Walks a copy taken by requests(), so the lock is not held while filtering.
    for (auto& r : requests())
        if (lastSegment(r.path) == file) out.push_back(r);
    return out;
}

void LoopbackBackend::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}

// The folder must exist already, since the script starts by entering it. The steps are chained
// with &&, so the first failure ends the script and makes this throw. The server's address is
// given as a subjectAltName of type IP because clients match an IP address against that entry.
TestCertificates TestCertificates::make(const std::filesystem::path& folder) {
    TestCertificates c{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
    const std::string d = folder.string();
    const std::string script =
        "cd '" + d + "' && "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
        "-subj '/CN=Loopback Test CA' -addext basicConstraints=critical,CA:TRUE "
        "-addext keyUsage=critical,keyCertSign,cRLSign && "
        "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && "
        "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\nextendedKeyUsage=serverAuth\\n' > ext.cnf && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile ext.cnf";
    // The parentheses make the redirection cover the whole chain and not just its last command.
    const std::string command = "( " + script + " ) >'" + d + "/openssl.log' 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed, see " + d + "/openssl.log");
    return c;
}

bool runUntil(Harness& game, const std::function<bool()>& done, double realSeconds) {
    // The limit uses the steady clock because the instance's own time is virtual and moves only
    // with frames.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (auto* http = game.app().find<platform::HttpClient>()) http->waitForActivity(2);
        game.runFrames(1);
    }
    return true;
}

}  // namespace testing_support
