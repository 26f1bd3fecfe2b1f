#include "game/mainscene/backend/app_preferences.hpp"

#include "engine/app.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/user_item.hpp"

namespace game {

void AppPreferences::setLoginPreferences(engine::App& app, const UserItem& u) {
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
    app.log().addSecret(u.u_id);
    if (!s.save()) app.log().error("the account could not be saved");
}

void AppPreferences::setApiServicesPreferences(engine::App& app) {
    const BuildSettings& b = BuildSettings::of(app);
    engine::KeyValueStore& s = app.store();
    s.setFloat("API_CHECK_MAXTIME", 120.0f);
    s.setString("tarsel_baselink", b.invitationBase());
    s.setString("tarsel_dynamiclinkuri", b.deepLinkPrefix());
    s.setString("app_package", b.appPackage());
    s.setFloat("API_CHECK_MAXTIME", 120.0f);
    s.setString("API_PATH", b.apiPath());
    s.setString("SERVER_PATH", b.serverPath());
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
    engine::KeyValueStore& s = app.store();
    s.setString("isLoggedIn", "true");
    s.setString("login_type", "offline");
    s.setString("username", "Guest");
    s.setString("u_f_name", "Guest");
    s.setString("profile_picture", "default_user");
}

}  // namespace game
