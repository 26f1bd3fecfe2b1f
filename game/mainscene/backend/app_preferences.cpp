/*
 * Writes the account, the server's settings and the backend configuration into the key-value
 * store, and decides by request number whether a reply may still be written. A request takes a
 * rising number before it is sent, and its reply brings that number back to be compared with marks
 * in AppState: the last number before a logout, the newest account stored and the newest settings
 * stored. Account and settings have separate marks, so refusing one does not refuse the other.
 * Only the online account write saves the store itself.
 */
#include "game/mainscene/backend/app_preferences.hpp"

#include <optional>
#include <string>
#include <utility>

#include "engine/app.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/decimal_integer.hpp"
#include "game/shared/user_item.hpp"

namespace game {

AccountWrite AppPreferences::beginAccountRequest(engine::App& app) {
    // Incremented first, so the new count is the request's own number and a later request has a
    // higher one. A default AccountWrite, 0, is below the numbers handed out.
    return {++app.state<AppState>().accountRequestsSent};
}

void AppPreferences::accountLoggedOut(engine::App& app) {
    auto& state = app.state<AppState>();
    // Copying the counter marks all numbers given so far: after five requests the mark is 5, the
    // reply to request 5 is refused and request 6 is accepted.
    state.accountRequestsBeforeLogout = state.accountRequestsSent;
}

bool AppPreferences::sentBeforeLogout(engine::App& app, AccountWrite request) {
    const uint64_t before = app.state<AppState>().accountRequestsBeforeLogout;
    // A mark of 0 means there is nothing to refuse; without that test a request numbered 0 would
    // count as sent before a logout.
    return before > 0 && request.sent <= before;
}

bool AppPreferences::superseded(engine::App& app, AccountWrite request) {
    // Strictly less, so a request is not superseded by its own stored record. The settings' mark
    // plays no part.
    return sentBeforeLogout(app, request) || request.sent < app.state<AppState>().newestAccountRequestStored;
}

void AppPreferences::setLoginPreferences(engine::App& app, const UserItem& u) {
    // The number taken here is the highest so far, so the record passes both order checks, and
    // replies to requests sent earlier are refused from then on.
    setLoginPreferences(app, u, beginAccountRequest(app));
}

bool AppPreferences::setLoginPreferences(engine::App& app, const UserItem& u, AccountWrite request) {
    // Registered before the order checks, so the id is a log secret even when the record is
    // refused.
    app.log().addSecret(u.u_id);
    auto& state = app.state<AppState>();
    // The same two tests as superseded(), made one by one so that the log tells which of them
    // refused the record.
    if (sentBeforeLogout(app, request)) {
        app.log().write("AppPreferences: the account from a request sent before the logout is not stored");
        return false;
    }
    // With request 7 stored, a late reply to request 6 stops here, while request 7 itself could be
    // stored again.
    if (request.sent < state.newestAccountRequestStored) {
        app.log().write("AppPreferences: the account from an older request is not stored; a newer one is");
        return false;
    }
    state.newestAccountRequestStored = request.sent;
    engine::KeyValueStore& s = app.store();
    s.setString("isLoggedIn", "true");
    s.setString("login_type", "online");
    s.setString("username", u.username);
    s.setString("u_f_name", u.u_f_name);
    s.setString("profile_picture", u.profile_picture);
    s.setString("coins", u.coins);
    s.setString("diamonds", u.diamonds);
    s.setString("games_played", u.games_played);
    s.setString("games_won", u.games_won);
    s.setString("online_login_type", u.online_login_type);
    s.setString("is_guest_login_done", u.is_guest_login_done);
    s.setString("fb_image", u.fb_image);
    s.setString("fb_user_id", u.fb_user_id);
    s.setString("fb_name", u.fb_name);
    s.setString("is_fb_pic_updated", u.is_fb_pic_updated);
    s.setString("fb_image_texture", u.fb_image_texture);
    s.setString("is_mobile_verified", u.is_mobile_verified);
    s.setString("u_code", u.u_code);
    s.setString("u_id", u.u_id);
    s.setString("u_mobile", u.u_mobile);
    // A failed save is only logged: the result tells whether the record was accepted into the
    // store, not whether it was saved.
    if (!s.save()) app.log().error("the account could not be saved");
    return true;
}

namespace {

using IntegerSetting = std::pair<const char*, const std::string*>;

// False when a later request's settings are stored already.
bool settingsAreCurrent(engine::App& app, AccountWrite request) {
    auto& state = app.state<AppState>();
    if (request.sent < state.newestDeductionsRequestStored) {
        app.log().write("AppPreferences: the bet deductions from an older request are not stored; newer ones are");
        return false;
    }
    // The mark moves before any text is parsed, so a reply counts as the newest even when none of
    // its integers is valid.
    state.newestDeductionsRequestStored = request.sent;
    return true;
}

// Each valid value is stored; a bad one keeps its key's setting and the later ones go on.
template <size_t N>
void storeIntegers(engine::App& app, const IntegerSetting (&settings)[N]) {
    // The pairs point into the reply instead of copying its texts, so the reply has to outlive
    // this loop.
    for (const auto& [key, text] : settings) {
        if (const std::optional<int32_t> value = decimalInteger(*text)) {
            app.store().setInt(key, *value);
        } else {
            app.log().write(std::string("AppPreferences: ") + key + " is not a number; its setting is kept");
        }
    }
}

}  // namespace

void AppPreferences::setBetAmountDeductions(engine::App& app, const ApiRespone& reply, AccountWrite request) {
    if (!settingsAreCurrent(app, request)) return;
    const IntegerSetting deductions[] = {{"betAmountDeduction2P", &reply.betAmountDeduction2P},
                                         {"betAmountDeduction3P", &reply.betAmountDeduction3P},
                                         {"betAmountDeduction4P", &reply.betAmountDeduction4P}};
    storeIntegers(app, deductions);
}

void AppPreferences::setServerSettings(engine::App& app, const ApiRespone& reply, AccountWrite request) {
    // Shares its mark with setBetAmountDeductions: once the deductions of request 4 are stored,
    // the settings of request 3 are skipped whole, the bank texts included.
    if (!settingsAreCurrent(app, request)) return;
    const IntegerSetting integers[] = {{"betAmountDeduction2P", &reply.betAmountDeduction2P},
                                       {"betAmountDeduction3P", &reply.betAmountDeduction3P},
                                       {"betAmountDeduction4P", &reply.betAmountDeduction4P},
                                       {"SecondWinnerAmount3P", &reply.SecondWinnerAmount3P},
                                       {"SecondWinnerAmount4P", &reply.SecondWinnerAmount4P}};
    storeIntegers(app, integers);
    engine::KeyValueStore& s = app.store();
    // Unlike the integers, these texts are not checked, so an empty one replaces the stored value.
    s.setString("coins_per_rupee", reply.coins_per_rupee);
    s.setString("account_holder_name", reply.account_holder_name);
    s.setString("bank_name", reply.bank_name);
    s.setString("account_number", reply.account_number);
    s.setString("ifsc_code", reply.ifsc_code);
    s.setString("phonepe_googlepay", reply.phonepe_googlepay);
}

void AppPreferences::setApiServicesPreferences(engine::App& app) {
    // The keys below are overwritten whatever the store holds, so a new build's addresses and file
    // names replace those kept from an earlier run.
    const BuildSettings& b = BuildSettings::of(app);
    engine::KeyValueStore& s = app.store();
    s.setFloat("API_CHECK_MAXTIME", 120.0f);
    s.setString("tarsel_baselink", b.invitationBase());
    s.setString("tarsel_dynamiclinkuri", b.deepLinkPrefix());
    s.setString("app_package", b.appPackage());
    s.setFloat("API_CHECK_MAXTIME", 120.0f);
    s.setString("API_PATH", b.apiPath());
    s.setString("SERVER_PATH", b.serverPath());
    // Holds the same file name as "do_guest_login_path_new" below, whereas the two update-profile
    // keys name different files.
    s.setString("do_guest_login_path", "guest_login_new.php");
    s.setString("check_guest_login_path", "checkGuestLoginNew.php");
    s.setString("update_profile_path", "update_profile.php");
    s.setString("update_coins_path", "update_coins_new.php");
    s.setString("leaderboard_users_path", "leaderboard_users.php");
    s.setString("do_guest_login_path_new", "guest_login_new.php");
    s.setString("update_profile_path_new", "update_profile_new.php");
    s.setString("send_otp_api", "send_otp_api.php");
    s.setString("verify_mobile", "verify_mobile.php");
    s.setString("login_path", "login.php");
    s.setString("register_path", "register.php");
    s.setString("send_otp_register_path", "send_otp_register.php");
    s.setString("send_otp_forgot_path", "send_otp_forgot.php");
    s.setString("forgot_pass_path", "forgot_pass.php");
    s.setString("add_money_api_path", "add_money_api.php");
    s.setString("all_money_requests_path", "all_money_requests.php");
}

void AppPreferences::setLoginPreferencesOffline(engine::App& app) {
    // Only these five keys change; other account fields such as "coins" keep their values. No
    // request number is involved, and nothing is saved here.
    engine::KeyValueStore& s = app.store();
    s.setString("isLoggedIn", "true");
    s.setString("login_type", "offline");
    s.setString("username", "Guest");
    s.setString("u_f_name", "Guest");
    s.setString("profile_picture", "default_user");
}

}  // namespace game
