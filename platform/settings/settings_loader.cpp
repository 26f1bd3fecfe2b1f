/*
 * Builds a key-to-text map in layers: defaults first, then an optional JSON file, then environment
 * variables. Both JSON layers go through merge(), which overwrites key by key, so a file need only
 * name what it changes. Environment values go on last, and again after each file that merges,
 * because a file may overwrite them or add keys.
 */
#include "platform/settings/settings_loader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"

namespace platform {

namespace {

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
            // A read may return fewer bytes than asked, so only 0 ends the file; an interrupted
            // read is retried.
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

// Only a view of the defaults is kept, so their text must outlive the loader. Parsing does not
// throw; malformed defaults leave no known keys.
SettingsLoader::SettingsLoader(std::string_view defaultsText) : defaults_(defaultsText) {
    auto json = nlohmann::json::parse(defaults_.begin(), defaults_.end(), nullptr, false);
    if (json.is_object())
        for (auto it = json.begin(); it != json.end(); ++it) known_.insert(it.key());
}

SettingValues SettingsLoader::load(engine::Log& log) const {
    SettingValues values;
    if (!mergeText(values, defaults_)) log.error("built-in settings are not a JSON object of strings");
    // An empty variable counts as unset. A failed file leaves the defaults in place, and the
    // environment is still applied below.
    if (const char* file = std::getenv("LUDO_SETTINGS_FILE"); file && *file) loadFile(values, file, log);
    applyEnvironment(values);
    return values;
}

void SettingsLoader::applyEnvironment(SettingValues& values) const {
    // A variable set to an empty string still overrides; only an unset one leaves the value alone.
    for (auto& [key, value] : values)
        if (const char* env = std::getenv(environmentName(key).c_str())) value = env;
}

bool SettingsLoader::mergeText(SettingValues& values, std::string_view text) {
    // The temporary loader knows no keys, which does not matter: with a null log, merge() never
    // consults them.
    return SettingsLoader(std::string_view()).merge(values, text, nullptr, {});
}

bool SettingsLoader::merge(SettingValues& values, std::string_view text, engine::Log* log,
                           const std::string& source) const {
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it->is_string()) {
            if (log) log->error(source + ": setting " + it.key() + " is " + it->type_name() + ", not a string; skipped");
            // The value from the layer below, if there is one, stays.
            continue;
        }
        if (log && !known_.contains(it.key())) log->error(source + ": no setting is named " + it.key());
        values[it.key()] = it->get<std::string>();
    }
    return true;
}

bool SettingsLoader::loadFile(SettingValues& values, const std::filesystem::path& file, engine::Log& log) const {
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
    if (!merge(values, text, &log, source)) {
        log.error(source + " is not a JSON object");
        return false;
    }
    applyEnvironment(values);  // the environment stays above any file
    return true;
}

std::string SettingsLoader::environmentName(const std::string& key) {
    std::string name = "LUDO_";
    // The unsigned char matters: isalnum and toupper are undefined for negative values. "api.path"
    // becomes LUDO_API_PATH, and "api-path" the same, so keys differing only in case or
    // punctuation share one variable.
    for (unsigned char c : key) name += static_cast<char>(std::isalnum(c) ? std::toupper(c) : '_');
    return name;
}

}  // namespace platform
