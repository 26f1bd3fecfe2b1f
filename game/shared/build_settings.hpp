#pragma once
#include <map>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace game {

// config/settings.json, compiled in (the defaults of every setting).
std::string_view builtInSettingsText();

// Values supplied with the build rather than written in the code: the backend's base URL,
// the web-site root, the invitation-link base, the deep-link prefix, the app package, the
// two probe targets and an extra CA file. One per game instance: the built-in values until
// the instance is given its loaded settings with assign(); tests change theirs with set().
class BuildSettings {
public:
    static BuildSettings& of(engine::App& app);

    std::string get(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    // Replaces every value (with the settings loaded at start).
    void assign(std::map<std::string, std::string> values);
    // Merges the string members of a JSON object; false when the text is not one.
    bool mergeText(std::string_view text);

    std::string apiPath() const { return get("API_PATH"); }
    std::string serverPath() const { return get("SERVER_PATH"); }
    std::string invitationBase() const { return get("tarsel_baselink"); }
    std::string deepLinkPrefix() const { return get("tarsel_dynamiclinkuri"); }
    std::string appPackage() const { return get("app_package"); }
    std::string probeUrl() const { return get("probeUrl"); }
    std::string probeUrlSite() const { return get("probeUrlSite"); }
    std::string caFile() const { return get("ca_file"); }
    // The referral code of an invitation link that carries none (six digits).
    std::string defaultInvitedBy() const { return get("defaultInvitedBy"); }
    // The store page of the app, in the old plain-text invitation.
    std::string storeListingLink() const { return get("store_listing_link"); }
    // The room service's application and secret keys (64 lower-case hexadecimal digits each).
    std::string roomApiKey() const { return get("apiKey2"); }
    std::string roomSecretKey() const { return get("secretKey2"); }

private:
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace game
