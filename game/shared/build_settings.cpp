/*
 * Keeps one map of setting texts per game instance, merged from the built-in text on first use; an
 * absent key and an empty value both read as "".
 */
#include "game/shared/build_settings.hpp"

#include "engine/app.hpp"
#include "platform/settings/settings_loader.hpp"

namespace game {

BuildSettings& BuildSettings::of(engine::App& app) {
    BuildSettings& s = app.state<BuildSettings>();
    if (!s.loaded_) {
        // Set before the merge, so a text that fails is logged once and not tried again.
        s.loaded_ = true;
        if (!s.mergeText(builtInSettingsText())) app.log().error("built-in settings are not a JSON object of strings");
    }
    return s;
}

void BuildSettings::assign(std::map<std::string, std::string> values) {
    loaded_ = true;
    values_ = std::move(values);
}

std::string BuildSettings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool BuildSettings::mergeText(std::string_view text) { return platform::SettingsLoader::mergeText(values_, text); }

}  // namespace game
