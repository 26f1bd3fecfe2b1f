/*
 * Serves canned bytes over a loopback socket from one background thread, which handles connections
 * one after another. The constructor binds and listens before it starts the thread, so a client
 * can connect as soon as it returns. The thread polls the listener and any connection waiting to
 * be dropped, reads a request head, sends the bytes and then treats the socket as the chosen mode
 * says. The destructor raises a flag and joins the thread.
 */
#include "tests/support/raw_reply_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

// The plain fields are set before the thread starts, and the two socket lists belong to the thread
// alone, so only the flag and the counters need to be atomic.
struct RawReplyServer::Impl {
    std::string bytes;
    Then then;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
    std::atomic<int> requests{0};
    std::vector<int> held;
    std::vector<int> dropNext;  // answered, waiting for a request to drop
    std::thread thread;

    // Reads the request's head, so that the reply never races the request.
    void readHead(int fd) {
        std::string head;
        char buffer[4096];
        // The blank line may arrive split over two reads, so the search covers all the text
        // gathered so far.
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            // Two seconds of silence, or a closed peer below, ends the read without counting a
            // request.
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
        ++requests;
    }

    void answer(int fd) {
        readHead(fd);
        for (size_t at = 0; at < bytes.size();) {
            // One send may take only part of the bytes, so the loop goes on from the offset.
            // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end
            // the test process.
            const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        if (then == Then::Hold) {
            held.push_back(fd);
            return;
        }
        if (then == Then::DropNext) {
            dropNext.push_back(fd);
            return;
        }
        if (then == Then::Reset) {
            // Lingering for zero seconds makes close send a reset instead of an orderly end.
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        ::close(fd);
    }

    void run() {
        while (!stopping) {
            // Rebuilt each turn because dropNext changes; the listener stays at index 0.
            std::vector<pollfd> polled{{listener, POLLIN, 0}};
            for (int fd : dropNext) polled.push_back({fd, POLLIN, 0});
            // The 50 ms limit lets an idle thread notice the stop flag.
            if (::poll(polled.data(), polled.size(), 50) <= 0) continue;
            for (size_t i = 1; i < polled.size(); ++i) {
                if (!polled[i].revents) continue;
                // A request read here counts too, so one connection can add two requests.
                readHead(polled[i].fd);
                ::close(polled[i].fd);
                std::erase(dropNext, polled[i].fd);
            }
            if (!(polled[0].revents & POLLIN)) continue;
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections;
            answer(fd);
        }
        for (int fd : held) ::close(fd);
        for (int fd : dropNext) ::close(fd);
    }
};

RawReplyServer::RawReplyServer(std::string bytes, Then then) : impl_(std::make_unique<Impl>()) {
    impl_->bytes = std::move(bytes);
    impl_->then = then;
    impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays zero, so the system picks a free one, which getsockname then reads back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (impl_->listener < 0 || ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(impl_->listener, 16) != 0 ||
        ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the raw reply server cannot listen");
    impl_->port = ntohs(address.sin_port);
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

RawReplyServer::~RawReplyServer() {
    impl_->stopping = true;
    // Joins before closing the listener, because the thread polls it until it ends.
    impl_->thread.join();
    ::close(impl_->listener);
}

std::string RawReplyServer::root() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

int RawReplyServer::connections() const { return impl_->connections; }

int RawReplyServer::requests() const { return impl_->requests; }

}  // namespace testing_support
