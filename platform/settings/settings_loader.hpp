#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace platform {

using SettingValues = std::map<std::string, std::string>;

// Named text settings, layered, later wins:
//   1. the defaults, a JSON object of strings (its members are the known settings);
//   2. the file named by the environment variable LUDO_SETTINGS_FILE, or given to loadFile();
//   3. environment variables "LUDO_" + the key in upper case (LUDO_API_PATH, LUDO_PROBEURL),
//      for keys the layers below hold.
class SettingsLoader {
public:
    explicit SettingsLoader(std::string_view defaultsText);

    // All three layers; a bad file is logged and skipped.
    SettingValues load(engine::Log& log) const;
    // Merges a JSON object of strings, then the environment again (it stays above any file);
    // false (and logged) when the file cannot be read, is not a regular file or not a JSON
    // object. A member that is not a string is logged and skipped; a key that is not a known
    // setting is logged and kept.
    bool loadFile(SettingValues& values, const std::filesystem::path& file, engine::Log& log) const;
    void applyEnvironment(SettingValues& values) const;

    // Merges the string members of a JSON object quietly; false when the text is not one.
    static bool mergeText(SettingValues& values, std::string_view text);
    static std::string environmentName(const std::string& key);

private:
    bool merge(SettingValues& values, std::string_view text, engine::Log* log, const std::string& source) const;

    std::string_view defaults_;
    std::set<std::string, std::less<>> known_;
};

}  // namespace platform
