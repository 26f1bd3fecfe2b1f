#include "platform/http/form.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <new>

namespace platform {

Form& Form::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string Form::value(const std::string& name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.first == name; });
    return it == fields_.end() ? std::string() : it->second;
}

bool Form::has(const std::string& name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return f.first == name; });
}

namespace {

// curl_easy_escape keeps [A-Za-z0-9-._~] and writes "%XX" (upper-case hex) for every other
// byte. The form encoding differs in three bytes: a space is "+", '*' stays as it is and
// '~' is "%7E".
void appendFormEscaped(std::string& out, const char* escaped) {
    for (const char* p = escaped; *p; ++p) {
        if (*p == '%' && p[1] == '2' && (p[2] == '0' || p[2] == 'A')) {
            out += p[2] == '0' ? '+' : '*';
            p += 2;
        } else if (*p == '~') {
            out += "%7E";
        } else {
            out += *p;
        }
    }
}

}  // namespace

std::string Form::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    constexpr size_t chunk = INT_MAX / 4;  // curl_easy_escape takes an int length
    for (size_t at = 0; at < text.size(); at += chunk) {
        const int length = static_cast<int>(std::min(chunk, text.size() - at));
        char* escaped = curl_easy_escape(nullptr, text.data() + at, length);
        if (!escaped) throw std::bad_alloc();
        appendFormEscaped(out, escaped);
        curl_free(escaped);
    }
    return out;
}

std::string Form::encoded() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        if (!body.empty()) body += '&';
        body += escape(name);
        body += '=';
        body += escape(value);
    }
    return body;
}

}  // namespace platform
