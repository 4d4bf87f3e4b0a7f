/*
 * Runs HTTP GETs on one worker thread over a libcurl multi handle. get() queues a request under
 * mutex_ and wakes the worker; run() swaps the queue out, begins the transfers, drives them and
 * completes those that libcurl reports as finished. The active map is touched by the worker thread
 * alone. Storing done_ hands a request to its readers, and the worker writes nothing to it
 * afterwards. The destructor joins the thread before it frees the multi handle the thread uses.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <map>

namespace engine {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

// Lets the worker reach a request's private fields while the transfer runs.
struct HttpClient::Worker {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    // Runs inside curl_multi_perform(), once per chunk. A body exactly at the limit is kept: with
    // maxBytes 5242880 and 5242000 bytes held, a chunk of 880 is added and one of 881 ends the
    // transfer. tooLarge_ lets complete() tell this from other write errors.
    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
        HttpRequest& r = *static_cast<Transfer*>(user)->request;
        const std::size_t n = size * count;
        if (r.body_.size() + n > r.limits_.maxBytes) {
            r.tooLarge_ = true;
            return 0;  // ends the transfer with a write error
        }
        r.body_.insert(r.body_.end(), data, data + n);
        return n;
    }

    void begin(std::shared_ptr<HttpRequest> request) {
        CURL* easy = curl_easy_init();
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        const HttpRequest& r = *transfer->request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, r.limits_.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.limits_.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.limits_.timeoutMs);
        // Refuses a body whose announced length is over the limit; writeBody() covers a length
        // that was not announced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits_.maxBytes));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "haulier/" HAULIER_VERSION);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_multi_add_handle(multi, easy);
        // Moving the unique_ptr leaves the Transfer at its address, which libcurl holds for the
        // body and the error text.
        active.emplace(easy, std::move(transfer));
    }

    // Order matters: error_ and body_ are final before the release store, which pairs with the
    // acquire load in done(). An empty error means success, and a failed request keeps no partial
    // body.
    static void finish(HttpRequest& r, const std::string& error) {
        r.error_ = error;
        if (!error.empty()) r.body_.clear();
        r.done_.store(true, std::memory_order_release);
    }

    void complete(CURL* easy, CURLcode result) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        Transfer& t = *it->second;
        HttpRequest& r = *t.request;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status_);
        std::string error;
        if (r.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            error = "larger than " + std::to_string(r.limits_.maxBytes) + " bytes";
        } else if (result != CURLE_OK) {
            error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
        } else if (r.status_ >= 400) {
            error = std::to_string(r.status_) + (r.status_ == 404 ? " Not Found" : " HTTP error");
        } else if (r.status_ >= 300) {
            error = std::to_string(r.status_) + " too many redirects";
        }
        finish(r, error);
        // The Transfer goes last, because the easy handle points at its error buffer until the
        // cleanup.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        active.erase(it);
    }

    void cancelAll() {
        for (auto& [easy, t] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            finish(*t->request, "cancelled: the game is closing");
        }
        active.clear();
    }
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {
    // Its construction ends before that of the shared() client, so at exit libcurl's global
    // cleanup comes after that client's destructor.
    static CurlGlobal global;
    worker_->multi = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(worker_->multi);
    thread_.join();
    curl_multi_cleanup(worker_->multi);
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

bool HttpClient::isAllowedUrl(const std::string& url) {
    if (url.size() > 4096) return false;
    // Read as unsigned, bytes from 0x80 up pass; as a signed char they would be negative and
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url.starts_with("http://") || url.starts_with("https://");
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, HttpLimits limits) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->limits_ = limits;
    if (!isAllowedUrl(url)) {
        // A refused address is finished on the caller's thread: it does not reach the queue and is
        // not counted in started_.
        Worker::finish(*request, "not an http(s) address: " + url);
        return request;
    }
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(request);
    }
    ++started_;
    curl_multi_wakeup(worker_->multi);
    return request;
}

void HttpClient::run() {
    for (;;) {
        std::vector<std::shared_ptr<HttpRequest>> incoming;
        {
            std::lock_guard lock(mutex_);
            // Leaving before the swap keeps waiting requests in queued_, where the code after the
            // loop cancels them.
            if (stopping_) break;
            incoming.swap(queued_);
        }
        for (auto& r : incoming) worker_->begin(std::move(r));
        int running = 0;
        curl_multi_perform(worker_->multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(worker_->multi, &left)) {
            if (m->msg == CURLMSG_DONE) worker_->complete(m->easy_handle, m->data.result);
        }
        // Sleeps until a socket is ready, a wakeup arrives or 500 ms pass, so a new request need
        // not wait out the interval.
        curl_multi_poll(worker_->multi, nullptr, 0, 500, nullptr);
    }
    worker_->cancelAll();
    std::lock_guard lock(mutex_);
    for (auto& r : queued_) Worker::finish(*r, "cancelled: the game is closing");
    queued_.clear();
}

}  // namespace engine
