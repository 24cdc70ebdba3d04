#pragma once
// Real servers on 127.0.0.1 for the network tests: a cpp-httplib server on a free port, and a raw
// socket that answers anything with bytes that are not HTTP. Both stop in their destructors.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/http.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {

class LocalServer {
public:
    explicit LocalServer(httplib::Server* server = nullptr) : own_(server ? nullptr : new httplib::Server), server_(server ? server : own_.get()) {}
    ~LocalServer() { stop(); }

    httplib::Server& operator*() { return *server_; }
    httplib::Server* operator->() { return server_; }

    // Call after the handlers are set.
    void start() {
        // One request per connection, so that stop() does not wait for idle keep-alive sockets.
        server_->set_keep_alive_max_count(1);
        port = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        release();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Handlers that hang wait here until the test ends.
    void hang() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    bool released() {
        std::lock_guard lock(mutex_);
        return released_;
    }

    int port = 0;

private:
    std::unique_ptr<httplib::Server> own_;
    httplib::Server* server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

// Accepts connections and answers each with `reply`, which is not HTTP.
class GarbageServer {
public:
    explicit GarbageServer(std::string reply);
    ~GarbageServer();
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int port = 0;

private:
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::string reply_;
};

// Timeouts short enough that a test of a server that never answers stays quick; {} puts the
// defaults back.
inline void useShortNetworkTimeouts() {
    Http::Limits l;
    l.connectTimeoutMs = 300;
    l.totalTimeoutMs = 700;
    Http::setLimits(l);
}

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// Runs frames of 20 ms game time, sleeping 1 ms of wall time between them, until `done` or the
// wall-time guard runs out. Returns the number of frames run.
template <class Pred>
int runFramesUntil(Engine& engine, Pred done, double guardSeconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
        engine.frame(0.02f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

}  // namespace gorge::test
