#include "game/shared/build_settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"

namespace game {

std::string_view builtInSettingsText();

namespace {

const std::set<std::string, std::less<>>& builtInKeys() {
    static const std::set<std::string, std::less<>> keys = [] {
        std::set<std::string, std::less<>> found;
        const std::string_view text = builtInSettingsText();
        auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (json.is_object())
            for (auto it = json.begin(); it != json.end(); ++it) found.insert(it.key());
        return found;
    }();
    return keys;
}

enum class FileRead { ok, unreadable, notRegular };

// Only a regular file is read: a FIFO or a device could block start-up or never end. The
// open does not wait for a FIFO's writer, and fstat confirms what stat saw.
FileRead readRegularFile(const std::filesystem::path& file, std::string& text) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return FileRead::unreadable;
    if (!S_ISREG(info.st_mode)) return FileRead::notRegular;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileRead::unreadable;
    FileRead result = FileRead::ok;
    if (::fstat(fd, &info) != 0) {
        result = FileRead::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::notRegular;
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                result = FileRead::unreadable;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

BuildSettings& BuildSettings::of(engine::App& app) {
    BuildSettings& s = app.state<BuildSettings>();
    if (!s.loaded_) s.loadLayers(app.log());
    return s;
}

void BuildSettings::loadLayers(engine::Log& log) {
    loaded_ = true;
    if (!mergeText(builtInSettingsText())) log.error("built-in settings are not a JSON object of strings");
    if (const char* file = std::getenv("LUDO_SETTINGS_FILE"); file && *file) loadFile(file, log);
    applyEnvironment();
}

void BuildSettings::applyEnvironment() {
    for (auto& [key, value] : values_)
        if (const char* env = std::getenv(environmentName(key).c_str())) value = env;
}

std::string BuildSettings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool BuildSettings::mergeText(std::string_view text) { return merge(text, nullptr, {}); }

bool BuildSettings::merge(std::string_view text, engine::Log* log, const std::string& source) {
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it->is_string()) {
            if (log) log->error(source + ": setting " + it.key() + " is " + it->type_name() + ", not a string; skipped");
            continue;
        }
        if (log && !builtInKeys().contains(it.key())) log->error(source + ": no setting is named " + it.key());
        values_[it.key()] = it->get<std::string>();
    }
    return true;
}

bool BuildSettings::loadFile(const std::filesystem::path& file, engine::Log& log) {
    const std::string source = "settings file " + file.string();
    std::string text;
    switch (readRegularFile(file, text)) {
        case FileRead::unreadable:
            log.error(source + " is missing or cannot be read");
            return false;
        case FileRead::notRegular:
            log.error(source + " is not a regular file; skipped");
            return false;
        case FileRead::ok:
            break;
    }
    if (!merge(text, &log, source)) {
        log.error(source + " is not a JSON object");
        return false;
    }
    applyEnvironment();  // the environment stays above any file
    return true;
}

std::string BuildSettings::environmentName(const std::string& key) {
    std::string name = "LUDO_";
    for (unsigned char c : key) name += static_cast<char>(std::isalnum(c) ? std::toupper(c) : '_');
    return name;
}

}  // namespace game
