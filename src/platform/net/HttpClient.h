#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Bounds every request keeps to; the defaults are the game's.
struct HttpLimits {
    long timeoutMs = 10000;
    std::size_t maxBytes = 5u * 1024u * 1024u;
    long maxRedirects = 3;
};

// One GET request. Written by the client's worker thread until done() turns true; read it only
// after that, on any thread.
class HttpRequest {
public:
    const std::string& url() const { return url_; }
    bool done() const { return done_.load(std::memory_order_acquire); }
    bool succeeded() const { return done() && error_.empty(); }
    // Why it failed: the HTTP status line ("404 Not Found") or the transfer error.
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    const std::vector<std::uint8_t>& body() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }

private:
    friend class HttpClient;
    std::string url_;
    HttpLimits limits_;
    std::vector<std::uint8_t> body_;
    std::string error_;
    long status_ = 0;
    bool tooLarge_ = false;
    std::atomic<bool> done_{false};
};

// Downloads on one background thread, many transfers at once; the main thread only polls.
// Only http and https, TLS peers verified, a bounded size, time and number of redirects.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process's client, started on first use.
    static HttpClient& shared();

    std::shared_ptr<HttpRequest> get(const std::string& url, HttpLimits limits = {});
    static bool isAllowedUrl(const std::string& url);
    // Requests started so far, for the log and for tests.
    int requestsStarted() const { return started_.load(); }

private:
    void run();

    struct Worker;
    std::unique_ptr<Worker> worker_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpRequest>> queued_;
    bool stopping_ = false;
    std::atomic<int> started_{0};
    std::thread thread_;
};

}  // namespace engine
