#include "game/shared/build_settings.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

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
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        log.error(source + " is missing or cannot be read");
        return false;
    }
    if (!merge(text.str(), &log, source)) {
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
