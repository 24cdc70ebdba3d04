/*
 * Provides raw loopback sockets for network failure tests: a server thread that answers with fixed
 * bytes, and a port that refuses connections.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gorge::test {

namespace {
int listenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}
}  // namespace

GarbageServer::GarbageServer(std::string reply) : reply_(std::move(reply)) {
    listenFd_ = listenOnLoopback(port);
    ::listen(listenFd_, 8);
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            // Waking every 20 ms lets the loop notice stop_ even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(listenFd_, nullptr, nullptr);
            if (c < 0) continue;
            char buffer[4096];
            pollfd r{c, POLLIN, 0};
            // Waits up to 500 ms for a request, then replies whether or not one came.
            if (::poll(&r, 1, 500) > 0) (void)::read(c, buffer, sizeof buffer);
            (void)::write(c, reply_.data(), reply_.size());
            ::close(c);
        }
    });
}

GarbageServer::~GarbageServer() {
    stop_ = true;
    // Joined before the socket is closed, since the thread still polls it.
    thread_.join();
    ::close(listenFd_);
}

int closedPort() {
    int port = 0;
    int fd = listenOnLoopback(port);
    ::close(fd);  // bound but never listening, then released: connections are refused
    return port;
}

}  // namespace gorge::test
