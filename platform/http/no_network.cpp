/*
 * Answers each kind of request with one that has already failed: failed() ends it through the base
 * class's fail() before returning it, so done() holds at once and the time limit plays no part.
 */
#include "platform/http/no_network.hpp"

namespace platform {

std::shared_ptr<HttpRequest> NoNetwork::failed(HttpRequest::Kind kind, const std::string& url) {
    auto request = std::make_shared<HttpRequest>(kind, url);
    fail(*request, "no network");
    return request;
}

std::shared_ptr<HttpRequest> NoNetwork::get(const std::string& url, double) { return failed(HttpRequest::Kind::Get, url); }

std::shared_ptr<HttpRequest> NoNetwork::post(const std::string& url, const Form&, double) {
    return failed(HttpRequest::Kind::Post, url);
}

std::shared_ptr<HttpRequest> NoNetwork::getImage(const std::string& url, double) {
    return failed(HttpRequest::Kind::Image, url);
}

}  // namespace platform
