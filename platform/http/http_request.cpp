/*
 * Records how a request ended and settles whether its body is kept; succeeded() reads the fields
 * set here, so they must be assigned before it is called.
 */
#include "platform/http/http_request.hpp"

#include "engine/utf8.hpp"

namespace platform {

void HttpRequest::finish(bool networkError, bool timedOut, long status, std::string error, bool refused) {
    networkError_ = networkError;
    refused_ = refused;
    timedOut_ = timedOut;
    status_ = status;
    error_ = std::move(error);
    done_ = true;
    if (!succeeded()) body_.clear();  // a failed request's body is never used
}

std::string HttpRequest::decodeUtf8(std::string_view bytes) { return engine::decodeUtf8(bytes); }

}  // namespace platform
