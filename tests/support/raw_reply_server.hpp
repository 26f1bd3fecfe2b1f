#pragma once
#include <memory>
#include <string>

namespace testing_support {

// A server on 127.0.0.1 (a free port) that answers every connection with the same bytes,
// whatever they are, in its own thread: for replies no well-behaved web server would send.
// After the bytes it closes the connection, resets it, or keeps it open until stopped; or
// it keeps it open for one more request, which it reads and drops unanswered (a server that
// dies after taking a request on a kept-alive connection).
class RawReplyServer {
public:
    enum class Then { Close, Reset, Hold, DropNext };

    RawReplyServer(std::string bytes, Then then);
    ~RawReplyServer();
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    // "http://127.0.0.1:PORT/".
    std::string root() const;
    // Connections taken so far.
    int connections() const;
    // Requests whose head was read whole so far.
    int requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
