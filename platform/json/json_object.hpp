#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Read-only view of a JSON object for mapping into records by member name. Never throws:
// a missing member reads as "", an empty object or an empty list.
class JsonObject {
public:
    // An empty object.
    JsonObject();
    ~JsonObject();
    JsonObject(const JsonObject&);
    JsonObject& operator=(const JsonObject&);
    JsonObject(JsonObject&&) noexcept;
    JsonObject& operator=(JsonObject&&) noexcept;

    // The object a text holds; nothing when the text is not one JSON object or nests
    // deeper than 256 levels.
    static std::optional<JsonObject> parse(std::string_view text);
    // Whether a JSON text nests deeper than 256 levels: copying or printing its value could
    // exhaust the stack.
    static bool nestedTooDeep(std::string_view text);

    bool has(const std::string& name) const;
    // A string member's value; a number or a boolean as its JSON text; "" for null,
    // objects, lists and missing members.
    std::string text(const std::string& name) const;
    // A nested object member; an empty object when it is missing or not an object.
    JsonObject object(const std::string& name) const;
    // The objects of a list member, in order; other entries are skipped.
    std::vector<JsonObject> objects(const std::string& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
