/*
 * Declares a plain record of a user's fields, all held as text, and the function that fills it
 * from a JSON object; that type is only forward-declared, so includers need no JSON header.
 */
#pragma once
#include <string>

namespace platform {
class JsonObject;
}

namespace game {

// The backend's user record; every member a text, "" when the reply lacks it.
struct UserItem {
    std::string u_id;
    std::string u_mobile;
    std::string u_f_name;
    std::string username;
    std::string profile_picture;
    std::string coins;
    std::string coins_test;
    std::string diamonds;
    std::string games_played;
    std::string games_won;
    std::string online_login_type;
    std::string is_guest_login_done;
    std::string fb_image;
    std::string fb_user_id;
    std::string fb_name;
    std::string is_fb_pic_updated;
    std::string fb_image_texture;
    std::string u_code;
    std::string default_payment_method;
    std::string payment_methods;
    std::string has_active_package;
    std::string is_mobile_verified;

    // The record owns its strings, so it stays valid after json is gone.
    static UserItem fromJson(const platform::JsonObject& json);
};

}  // namespace game
