/*
 * Runs web requests as libcurl easy handles on one multi handle, driven from the frame loop.
 * start() configures a handle, pairs it with a Transfer and files both in active_, keyed by the
 * handle. From then on pump() does the work: it aborts requests that nobody else holds, lets curl
 * move bytes through writeBody and readHeader, and passes finished handles to complete(). Both
 * complete() and abandon() take the entry out of active_, free the handle and end the request
 * through finish().
 */
#include "platform/http/http_client.hpp"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/app.hpp"

namespace platform {

// Holds what curl's options and callbacks point into while a transfer runs. It lives on the heap,
// so its address stays the same when the owning pointer moves into active_, and it must stay alive
// for as long as curl can use the handle.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    std::string postBody;  // curl reads it in place until the transfer ends
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    // The blank line that ends the last reply's headers has arrived.
    bool headersEnded = false;
};

// Appends to the request's body as bytes arrive. A body of exactly maxBodyBytes passes; one byte
// more sets tooLarge, which lets complete() name the cause, since curl itself reports only a
// failed write.
size_t HttpClient::writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    size_t n = size * count;
    std::string& body = t->request->body_;
    if (body.size() + n > HttpClient::maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.append(data, n);
    return n;
}

size_t HttpClient::readHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const std::string_view line(data, size * count);
    // Redirects and interim replies bring several header blocks in one transfer, so each status
    // line resets the flag and the last block decides.
    if (line.starts_with("HTTP/")) t->headersEnded = false;  // a reply's status line: its headers begin
    else if (line == "\r\n" || line == "\n") t->headersEnded = true;
    return line.size();
}

namespace {

// The transfer spoke HTTP or HTTPS (not a local file).
bool overHttp(CURL* easy) {
    const char* scheme = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme) return false;
    // Comparing four letters matches both "http" and "https", in either letter case.
    return ::strncasecmp(scheme, "http", 4) == 0;
}

bool looksLikeImage(const std::string& b) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    // compare() gives non-zero for a body shorter than the signature, so short and empty bodies
    // fail here without a length check.
    return b.compare(0, png.size(), png) == 0 || (b.size() > 3 && b[0] == '\xFF' && b[1] == '\xD8' && b[2] == '\xFF');
}

}  // namespace

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The handles go first, while the Transfers they point into and the multi handle they belong
    // to still exist.
    for (auto& [easy, transfer] : active_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
    }
    active_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

HttpClient& HttpClient::of(engine::App& app) {
    if (HttpClient* c = app.find<HttpClient>()) return *c;
    HttpClient& client = app.provide<HttpClient>(std::make_shared<HttpClient>());
    app.addPump({.pump = [&client] { client.pump(); },
                 .nextDue = [&client] { return client.inFlight() ? engine::Pump::now : engine::Pump::idle; }});
    return client;
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, double timeoutSeconds) {
    return start(std::make_shared<HttpRequest>(HttpRequest::Kind::Get, url), nullptr, timeoutSeconds);
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const Form& form, double timeoutSeconds) {
    std::string body = form.encoded();
    return start(std::make_shared<HttpRequest>(HttpRequest::Kind::Post, url), &body, timeoutSeconds);
}

std::shared_ptr<HttpRequest> HttpClient::getImage(const std::string& url, double timeoutSeconds) {
    return start(std::make_shared<HttpRequest>(HttpRequest::Kind::Image, url), nullptr, timeoutSeconds);
}

std::shared_ptr<HttpRequest> HttpClient::start(std::shared_ptr<HttpRequest> req, std::string* postBody,
                                               double timeoutSeconds) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        req->finish(true, false, 0, "could not create a transfer");
        return req;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = req;
    const bool image = req->kind() == HttpRequest::Kind::Image;
    const char* protocols = image ? "http,https,file" : "http,https";

    curl_easy_setopt(easy, CURLOPT_URL, req->url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    if (req->kind() == HttpRequest::Kind::Post) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // libcurl sends a request again, on a new connection, when a reused one closes before
        // any reply byte; the server may already have acted on a form. A post never reuses one.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        // Redirects are held to https even though the first address may be http or, for an image,
        // file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    // A NaN, infinite, zero or negative limit becomes 120 seconds. Rounding up matters because
    // curl reads 0 as no limit: 0.0004 s is 0.4 ms and becomes 1 ms instead of 0. The cut to
    // maxTimeoutMs keeps the cast in range where long has 32 bits.
    double seconds = std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 120.0;
    const double ms = std::min(std::ceil(seconds * 1000.0), static_cast<double>(maxTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (postBody) {
        // The body moves into the Transfer before its address is taken, because curl does not copy
        // CURLOPT_POSTFIELDS. The explicit size keeps curl from measuring the body as a C string.
        transfer->postBody = std::move(*postBody);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        req->finish(true, false, 0, "could not start the transfer");
        return req;
    }
    active_.emplace(easy, std::move(transfer));
    return req;
}

void HttpClient::pump() {
    if (active_.empty()) return;
    // Requests nobody waits for any more are aborted.
    std::vector<void*> orphans;
    // A count of 1 means that only the Transfer still holds the request. The handles are collected
    // first because abandon() erases from active_, which would invalidate this loop's iterator.
    for (auto& [easy, transfer] : active_)
        if (transfer->request.use_count() == 1) orphans.push_back(easy);
    for (void* easy : orphans) abandon(easy);

    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        // complete() frees the handle, after which msg may no longer be read, so it gets the
        // handle and the result by value.
        if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
    }
}

void HttpClient::waitForActivity(int timeoutMs) {
    if (active_.empty()) return;
    int numfds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeoutMs, &numfds);
}

// Ends one finished transfer. The entry leaves active_ but the Transfer stays alive in a local,
// since the error buffer and the request are read after the handle is gone. Whatever needs the
// handle, such as the status and the scheme, is fetched before the cleanup. The checks then run
// from transport errors to reply contents, and the first that matches ends the request.
void HttpClient::complete(void* easyPtr, int resultCode) {
    auto it = active_.find(easyPtr);
    if (it == active_.end()) return;
    CURL* easy = static_cast<CURL*>(easyPtr);
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    active_.erase(it);
    auto result = static_cast<CURLcode>(resultCode);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // libcurl takes a connection closed inside the headers as the end of a reply.
    const bool headersCutOff = result == CURLE_OK && overHttp(easy) && !transfer->headersEnded;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);

    HttpRequest& req = *transfer->request;
    if (result != CURLE_OK) {
        // The most specific text wins: our own size limit, then curl's message for this transfer,
        // then the general text for the result code.
        std::string error = transfer->tooLarge ? "reply too large"
                            : transfer->errorBuffer[0] ? transfer->errorBuffer
                                                       : curl_easy_strerror(result);
        req.finish(true, result == CURLE_OPERATION_TIMEDOUT, status, std::move(error));
        return;
    }
    if (headersCutOff) {
        req.finish(true, false, status, "reply cut off in its headers");
        return;
    }
    // The server did answer, so this counts as refused and not as a network error: a 302 ends with
    // status 302 and "HTTP 302 redirect refused".
    if (req.kind() == HttpRequest::Kind::Post && status >= 300 && status < 400) {
        req.finish(false, false, status, "HTTP " + std::to_string(status) + " redirect refused", true);
        return;
    }
    // A local file has status 0 and is checked too. An image reply of 404 skips this test and ends
    // below as "HTTP 404".
    if (req.kind() == HttpRequest::Kind::Image && status < 400 && !looksLikeImage(req.body_)) {
        req.finish(true, false, status, "not an image");
        return;
    }
    req.finish(false, false, status, status >= 400 ? "HTTP " + std::to_string(status) : std::string());
}

void HttpClient::abandon(void* easyPtr) {
    auto it = active_.find(easyPtr);
    if (it == active_.end()) return;
    CURL* easy = static_cast<CURL*>(easyPtr);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    // finish() runs before the erase, which drops the Transfer and with it its hold on the
    // request.
    it->second->request->finish(true, false, 0, "abandoned");
    active_.erase(it);
}

}  // namespace platform
