#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The developer log. Every line passes through write(), which masks every registered
// secret value, so a password or code handed to the log by mistake never appears in it.
class Log {
public:
    void write(std::string_view line);
    void error(std::string_view line) { write(std::string(kError).append(line)); }
    // An exception that escaped a routine or a script: "<where> ended by an exception: <what>".
    void escapedException(std::string_view where, std::string_view what);

    static constexpr std::string_view kError = "ERROR: ";
    static bool isError(std::string_view line) { return line.starts_with(kError); }
    static bool isEscapedException(std::string_view line);

    // Values that must never appear in the log (passwords, codes, ids sent in forms).
    void addSecret(std::string value);

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }
    void setKeepLines(bool keep) { keep_ = keep; }
    // Hears every line as written (masked), whether or not lines are kept.
    void setListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> secrets_;
    bool echo_ = false;
    bool keep_ = true;
    std::function<void(const std::string&)> listener_;
};

}  // namespace engine
