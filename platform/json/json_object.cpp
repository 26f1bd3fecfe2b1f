/*
 * Reads JSON objects through nlohmann::json, which stays hidden behind Impl. parse() checks the
 * nesting depth before it builds a value, so the copies made later by object(), objects() and the
 * copy operations recurse to a bounded depth. Nested objects are returned as copies and do not
 * depend on the object they came from.
 */
#include "platform/json/json_object.hpp"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Copying or printing a value recurses once per level, so a text nested without bound
// could exhaust the stack; no record of ours comes near this depth.
constexpr int maxDepth = 256;

}  // namespace

// Counts open brackets without building a value, skipping those inside strings. It does not check
// that the text is valid JSON. With 256 nested lists depth reaches 256 and passes; the 257th
// bracket returns true.
bool JsonObject::nestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// The value is an object from the start and is only ever replaced by another object, so the
// readers can look up members without checking its type.
struct JsonObject::Impl {
    nlohmann::json value = nlohmann::json::object();
};

JsonObject::JsonObject() : impl_(std::make_unique<Impl>()) {}
JsonObject::~JsonObject() = default;
JsonObject::JsonObject(const JsonObject& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
JsonObject& JsonObject::operator=(const JsonObject& o) {
    if (this != &o) impl_ = std::make_unique<Impl>(*o.impl_);
    return *this;
}
// The source gets a fresh empty object, so impl_ is never null and a moved-from object can still
// be read.
JsonObject::JsonObject(JsonObject&& o) noexcept : impl_(std::exchange(o.impl_, std::make_unique<Impl>())) {}
JsonObject& JsonObject::operator=(JsonObject&& o) noexcept {
    std::swap(impl_, o.impl_);
    return *this;
}

std::optional<JsonObject> JsonObject::parse(std::string_view text) {
    if (nestedTooDeep(text)) return std::nullopt;
    try {
        // The last argument turns parse exceptions off: bad text gives a discarded value, tested
        // next.
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded() || !value.is_object()) return std::nullopt;
        JsonObject o;
        o.impl_->value = std::move(value);
        return o;
    } catch (...) {
        return std::nullopt;
    }
}

bool JsonObject::has(const std::string& name) const { return impl_->value.contains(name); }

std::string JsonObject::text(const std::string& name) const {
    try {
        auto it = impl_->value.find(name);
        if (it == impl_->value.end()) return {};
        if (it->is_string()) return it->get<std::string>();
        // dump() is kept for numbers and booleans, giving "5" or "true"; on a string it would add
        // quotes and escapes.
        if (it->is_number() || it->is_boolean()) return it->dump();
        return {};
    } catch (...) {
        return {};
    }
}

JsonObject JsonObject::object(const std::string& name) const {
    JsonObject o;
    auto it = impl_->value.find(name);
    if (it != impl_->value.end() && it->is_object()) o.impl_->value = *it;
    return o;
}

std::vector<JsonObject> JsonObject::objects(const std::string& name) const {
    std::vector<JsonObject> out;
    auto it = impl_->value.find(name);
    if (it == impl_->value.end() || !it->is_array()) return out;
    for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        JsonObject o;
        o.impl_->value = entry;
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace platform
