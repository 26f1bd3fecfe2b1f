#pragma once

namespace engine {
class App;
}

namespace game {

struct UserItem;

// Writes the account copy and the built-in backend configuration into the key-value store.
class AppPreferences {
public:
    // "isLoggedIn" = "true", "login_type" = "online", then 18 fields of the user record under
    // their own names; then saves the store.
    static void setLoginPreferences(engine::App& app, const UserItem& user_info);
    // The configuration (time limit, invitation and deep-link bases, package, backend base URL,
    // web-site root, endpoint file names); the URLs come from BuildSettings. No save.
    static void setApiServicesPreferences(engine::App& app);
    static void setLoginPreferencesOffline(engine::App& app);
};

}  // namespace game
