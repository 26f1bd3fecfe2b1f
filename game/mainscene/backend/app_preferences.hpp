#pragma once
#include <cstdint>

namespace engine {
class App;
}

namespace game {

struct ApiRespone;
struct UserItem;

// A request whose reply writes the account record, numbered app-wide when it is sent.
struct AccountWrite {
    uint64_t sent = 0;
};

// Writes the account copy and the built-in backend configuration into the key-value store.
class AppPreferences {
public:
    // Taken just before a request whose reply carries the user record is sent.
    static AccountWrite beginAccountRequest(engine::App& app);
    // A logout: the replies to every request sent so far are of the account logged out.
    static void accountLoggedOut(engine::App& app);
    static bool sentBeforeLogout(engine::App& app, AccountWrite request);
    // True when the request was sent before a logout or a later request's account is stored:
    // its reply no longer speaks for the account shown.
    static bool superseded(engine::App& app, AccountWrite request);
    // "isLoggedIn" = "true", "login_type" = "online", then 18 fields of the user record under
    // their own names; then saves the store. Replies are stored in the order their requests
    // were sent: when the reply to a later request has already been stored, or the request
    // was sent before a logout, nothing is written and false is returned.
    static bool setLoginPreferences(engine::App& app, const UserItem& user_info, AccountWrite request);
    // A record from no request: stored at once, as if its request were sent now.
    static void setLoginPreferences(engine::App& app, const UserItem& user_info);
    // The reply's "betAmountDeduction2P", "3P" and "4P" as integers under those keys; a text
    // that is not a decimal integer keeps that key's setting. Ordered like the record, on
    // their own: nothing is written once a later request's deductions are stored. No save.
    static void setBetAmountDeductions(engine::App& app, const ApiRespone& reply, AccountWrite request);
    // A login reply's server settings, ordered with the deductions: the five integers
    // ("betAmountDeduction2P", "3P", "4P", "SecondWinnerAmount3P", "4P"), each kept with a log
    // line when its text is not a decimal integer, then six texts as received ("coins_per_rupee",
    // "account_holder_name", "bank_name", "account_number", "ifsc_code", "phonepe_googlepay").
    // No save.
    static void setServerSettings(engine::App& app, const ApiRespone& reply, AccountWrite request);
    // The configuration (time limit, invitation and deep-link bases, package, backend base URL,
    // web-site root, endpoint file names); the URLs come from BuildSettings. No save.
    static void setApiServicesPreferences(engine::App& app);
    static void setLoginPreferencesOffline(engine::App& app);
};

}  // namespace game
