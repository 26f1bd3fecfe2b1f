#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A web form: fields in the order they were added, each sent once, empty values included.
class Form {
public:
    using Field = std::pair<std::string, std::string>;

    Form& add(std::string name, std::string value);
    const std::vector<Field>& fields() const { return fields_; }
    // The value of the first field of that name, or "" when there is none.
    std::string value(const std::string& name) const;
    bool has(const std::string& name) const;
    // application/x-www-form-urlencoded body (UTF-8 bytes percent-encoded, space as "+").
    std::string encoded() const;

    // Percent-encodes every byte outside [A-Za-z0-9*-._]; a space becomes "+".
    static std::string escape(const std::string& text);

private:
    std::vector<Field> fields_;
};

}  // namespace platform
