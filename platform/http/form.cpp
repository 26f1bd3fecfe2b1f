#include "platform/http/form.hpp"

#include <algorithm>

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

std::string Form::escape(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                     c == '-' || c == '.' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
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
