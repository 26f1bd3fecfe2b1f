/*
 * Turns text into masked log lines and hands each to the error stream, a listener and the kept
 * list, as the switches allow. Masking happens once, before the outputs, so a secret must be
 * registered before the text that holds it is written.
 */
#include "engine/log.hpp"

#include <algorithm>
#include <iostream>

namespace engine {

namespace {
constexpr std::string_view kEscaped = " ended by an exception";
}  // namespace

void Log::write(std::string_view text) {
    if (!keep_ && !echo_ && !listener_) return;
    std::string line(text);
    for (const auto& secret : secrets_) {
        // The search resumes after the three stars, so a secret that itself consists of stars
        // cannot loop forever.
        for (size_t pos = line.find(secret); pos != std::string::npos; pos = line.find(secret, pos + 3))
            line.replace(pos, secret.size(), "***");
    }
    if (echo_) std::cerr << line << '\n';
    if (listener_) listener_(line);
    if (keep_) lines_.push_back(std::move(line));
}

void Log::escapedException(std::string_view where, std::string_view what) {
    std::string line(where);
    line.append(kEscaped);
    if (!what.empty()) line.append(": ").append(what);
    error(line);
}

bool Log::isEscapedException(std::string_view line) { return isError(line) && line.find(kEscaped) != std::string_view::npos; }

void Log::addSecret(std::string value) {
    // Very short values ("0", "1") would mask ordinary text everywhere.
    if (value.size() < 3) return;
    if (std::find(secrets_.begin(), secrets_.end(), value) != secrets_.end()) return;
    secrets_.push_back(std::move(value));
    // Longest first: with "pass" and "password" registered, masking "pass" first would leave
    // "***word" in the line.
    std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace engine
