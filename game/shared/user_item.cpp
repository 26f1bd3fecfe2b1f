/*
 * Copies a user record out of a JSON object into a struct of texts, with each key spelled like the
 * member it fills.
 */
#include "game/shared/user_item.hpp"

#include "platform/json/json_object.hpp"

namespace game {

// Nothing is converted or checked here: counts and flags stay the text that text() returns, so
// reading them as numbers is left to the caller. A member added to the struct stays empty until it
// gets a line here.
UserItem UserItem::fromJson(const platform::JsonObject& j) {
    UserItem u;
    u.u_id = j.text("u_id");
    u.u_mobile = j.text("u_mobile");
    u.u_f_name = j.text("u_f_name");
    u.username = j.text("username");
    u.profile_picture = j.text("profile_picture");
    u.coins = j.text("coins");
    u.coins_test = j.text("coins_test");
    u.diamonds = j.text("diamonds");
    u.games_played = j.text("games_played");
    u.games_won = j.text("games_won");
    u.online_login_type = j.text("online_login_type");
    u.is_guest_login_done = j.text("is_guest_login_done");
    u.fb_image = j.text("fb_image");
    u.fb_user_id = j.text("fb_user_id");
    u.fb_name = j.text("fb_name");
    u.is_fb_pic_updated = j.text("is_fb_pic_updated");
    u.fb_image_texture = j.text("fb_image_texture");
    u.u_code = j.text("u_code");
    u.default_payment_method = j.text("default_payment_method");
    u.payment_methods = j.text("payment_methods");
    u.has_active_package = j.text("has_active_package");
    u.is_mobile_verified = j.text("is_mobile_verified");
    return u;
}

}  // namespace game
