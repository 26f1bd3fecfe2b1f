#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class App;
class Log;
}

namespace game {

// Values supplied with the build rather than written in the code: the backend's base URL,
// the web-site root, the invitation-link base, the deep-link prefix, the app package, the
// two probe targets and an extra CA file. Layered, later wins:
//   1. config/settings.json, compiled in;
//   2. the file named by the environment variable LUDO_SETTINGS_FILE, or given with loadFile();
//   3. environment variables "LUDO_" + the key in upper case (LUDO_API_PATH, LUDO_PROBEURL).
// One per game instance; tests change theirs with set().
class BuildSettings {
public:
    static BuildSettings& of(engine::App& app);

    std::string get(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    // Merges a JSON object of strings; false (and logged) when the file cannot be read or is
    // not a regular file. A member that is not a string is logged and skipped; a key no
    // built-in setting has is logged and kept.
    bool loadFile(const std::filesystem::path& file, engine::Log& log);
    bool mergeText(std::string_view text);

    std::string apiPath() const { return get("API_PATH"); }
    std::string serverPath() const { return get("SERVER_PATH"); }
    std::string invitationBase() const { return get("tarsel_baselink"); }
    std::string deepLinkPrefix() const { return get("tarsel_dynamiclinkuri"); }
    std::string appPackage() const { return get("app_package"); }
    std::string probeUrl() const { return get("probeUrl"); }
    std::string probeUrlSite() const { return get("probeUrlSite"); }
    std::string caFile() const { return get("ca_file"); }

    static std::string environmentName(const std::string& key);

private:
    void loadLayers(engine::Log& log);
    void applyEnvironment();
    bool merge(std::string_view text, engine::Log* log, const std::string& source);
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace game
