/*
 * Builds what the backend calls post: the address of each request and its form fields. Addresses
 * are put together from values in the app's store, and forms mix the caller's arguments with the
 * stored account id, the device id and game settings. Nothing is sent from here and no state is
 * kept, so each call reflects the store as it is at that moment. Account ids, passwords and
 * one-time codes are registered with the log as secrets while the form is being filled, before the
 * caller can log or post it.
 */
#include "game/mainscene/backend/api_services.hpp"

#include "engine/app.hpp"

namespace game {

namespace {

// Both parts come from the store and are joined with no separator, so the slash must be in one of
// them: an API_PATH ending in "/api/" and a path "login" end in "/api/login". A change to either
// value takes effect at the next call.
std::string url(engine::App& app, const char* pathKey) {
    return app.store().getString("API_PATH") + app.store().getString(pathKey);
}

std::string deviceId(engine::App& app) { return app.application().deviceId(); }

// The stored account id, registered so the log never shows it.
std::string storedUId(engine::App& app) {
    std::string id = app.store().getString("u_id");
    // Registered before the id is returned, so no caller holds it while the log could still print
    // it.
    app.log().addSecret(id);
    return id;
}

// Returns the very reference it was given, which lets a value be registered inside the add call
// that uses it. The result lives no longer than the argument.
const std::string& secret(engine::App& app, const std::string& value) {
    app.log().addSecret(value);
    return value;
}

}  // namespace

// The store keys do not always follow the method names: this one reads "login_path", without the
// "new" that the guest login below has. Check the key here before renaming a stored value.
std::string ApiServices::getDoLoginPathNew(engine::App& app) { return url(app, "login_path"); }
std::string ApiServices::getDoGuestLoginPathNew(engine::App& app) { return url(app, "do_guest_login_path_new"); }
std::string ApiServices::getDoGuestLoginPath(engine::App& app) { return url(app, "do_guest_login_path"); }
std::string ApiServices::getCheckGuestLoginPath(engine::App& app) { return url(app, "check_guest_login_path"); }
std::string ApiServices::getUpdateProfilePath(engine::App& app) { return url(app, "update_profile_path"); }
std::string ApiServices::getUpdateProfilePathNew(engine::App& app) { return url(app, "update_profile_path_new"); }
std::string ApiServices::getUpdateCoinsPath(engine::App& app) { return url(app, "update_coins_path"); }
std::string ApiServices::getLeaderboardUsersPath(engine::App& app) { return url(app, "leaderboard_users_path"); }
// This key and the next have no "_path" ending, unlike most of the others, yet they hold paths
// joined to API_PATH in the same way.
std::string ApiServices::getSendOtpPath(engine::App& app) { return url(app, "send_otp_api"); }
std::string ApiServices::getVerifyMobilePath(engine::App& app) { return url(app, "verify_mobile"); }
std::string ApiServices::getSendOtpRegisterPath(engine::App& app) { return url(app, "send_otp_register_path"); }
std::string ApiServices::getRegisterPath(engine::App& app) { return url(app, "register_path"); }
std::string ApiServices::getSendOtpForgotPath(engine::App& app) { return url(app, "send_otp_forgot_path"); }
std::string ApiServices::getForgotPassPath(engine::App& app) { return url(app, "forgot_pass_path"); }
std::string ApiServices::getAddMoneyPath(engine::App& app) { return url(app, "add_money_api_path"); }
std::string ApiServices::getAllMoneyRequestsPath(engine::App& app) { return url(app, "all_money_requests_path"); }

// The number and password come from the login form alone; neither the stored account id nor the
// device id is added.
platform::Form ApiServices::getDoLoginNewData(engine::App& app, const std::string& user_mobile,
                                              const std::string& password) {
    platform::Form f;
    f.add("user_mobile", user_mobile).add("password", secret(app, password));
    return f;
}

platform::Form ApiServices::getDoGuestLoginNewData(engine::App& app, const std::string& online_login_type,
                                                   const std::string& fb_user_id, const std::string& fb_image,
                                                   const std::string& fb_name, const std::string& fb_email,
                                                   const std::string& is_guest_login_done,
                                                   const std::string& fb_image_texture,
                                                   const std::string& sponsor_id) {
    // The social details are the caller's, but the account id and the device id are read here, so
    // the id sent is the one stored when the form is built.
    platform::Form f;
    f.add("device_unique_id", deviceId(app))
        .add("online_login_type", online_login_type)
        .add("u_id", storedUId(app))
        .add("fb_user_id", fb_user_id)
        .add("fb_image", fb_image)
        .add("fb_name", fb_name)
        .add("fb_email", fb_email)
        .add("is_guest_login_done", is_guest_login_done)
        .add("fb_image_texture", fb_image_texture)
        .add("sponsor_id", sponsor_id);
    return f;
}

// For requests that identify the player by device alone, so it works with no account in the store.
platform::Form ApiServices::getDeviceIdData(engine::App& app) {
    platform::Form f;
    f.add("device_unique_id", deviceId(app));
    return f;
}

// Kept under its own name so that the guest check can gain fields without changing the other users
// of the device form.
platform::Form ApiServices::getCheckGuestLoginData(engine::App& app) { return getDeviceIdData(app); }

platform::Form ApiServices::getUIdData(engine::App& app) {
    platform::Form f;
    f.add("u_id", storedUId(app));
    // The line shows that the id was added while keeping its value out of the log.
    app.log().write("u_id=(not logged)");
    return f;
}

platform::Form ApiServices::getUpdateProfileData(engine::App& app, const std::string& u_f_name,
                                                 const std::string& profile_picture,
                                                 const std::string& online_login_type) {
    platform::Form f;
    // Carries both the device id and the stored account id, next to the new name, picture and
    // login type.
    f.add("device_unique_id", deviceId(app))
        .add("u_id", storedUId(app))
        .add("u_f_name", u_f_name)
        .add("profile_picture", profile_picture)
        .add("online_login_type", online_login_type);
    return f;
}

// The game type and player count are not arguments but come from the store, so they must be set
// for the game in question before this is called. The count is stored as a number and sent as
// text: 4 goes out as "4".
platform::Form ApiServices::getUpdateCoinsData(engine::App& app, const std::string& coinsAmount,
                                               const std::string& tx_type, const std::string& winnerType,
                                               const std::string& coinType, const std::string& payment_id) {
    platform::Form f;
    f.add("device_unique_id", deviceId(app))
        .add("u_id", storedUId(app))
        .add("coins_amount", coinsAmount)
        .add("game_type", app.store().getString("gameType"))
        .add("numofplayers", std::to_string(app.store().getInt("numOfPlayers")))
        .add("tx_type", tx_type)
        .add("winnerType", winnerType)
        .add("coinType", coinType)
        .add("payment_id", payment_id);
    return f;
}

// The coin update for a purchase: the receipt and the amount paid are added to the fields of
// getUpdateCoinsData. This form names the player by device id and carries no u_id, so the two
// forms are not interchangeable.
platform::Form ApiServices::getUpdateCoinsDataPurchaser(engine::App& app, const std::string& coinsAmount,
                                                        const std::string& tx_type, const std::string& winnerType,
                                                        const std::string& coinType, const std::string& payment_id,
                                                        const std::string& payment_receipt,
                                                        const std::string& payment_amount) {
    platform::Form f;
    f.add("device_unique_id", deviceId(app))
        .add("coins_amount", coinsAmount)
        .add("game_type", app.store().getString("gameType"))
        .add("numofplayers", std::to_string(app.store().getInt("numOfPlayers")))
        .add("tx_type", tx_type)
        .add("winnerType", winnerType)
        .add("coinType", coinType)
        .add("payment_id", payment_id)
        .add("payment_receipt", payment_receipt)
        .add("payment_amount", payment_amount);
    return f;
}

// The account id goes with the number, which ties the code request to the stored account.
platform::Form ApiServices::getSendOtpData(engine::App& app, const std::string& user_mobile) {
    platform::Form f;
    f.add("u_id", storedUId(app)).add("user_mobile", user_mobile);
    return f;
}

platform::Form ApiServices::getVerifyMobileData(engine::App& app, const std::string& user_mobile,
                                                const std::string& entered_otp) {
    platform::Form f;
    // The number has to be the one the code was requested for; VerifyMobileController passes the
    // value it kept from its first step. The typed code is registered as a secret, just as a
    // password is.
    f.add("u_id", storedUId(app)).add("user_mobile", user_mobile).add("entered_otp", secret(app, entered_otp));
    return f;
}

// Takes nothing from the store or the device, so the app parameter is unnamed; it keeps the call
// in line with the other builders.
platform::Form ApiServices::getSendOtpRegisterData(engine::App&, const std::string& reg_mob_number,
                                                   const std::string& reg_email, const std::string& referrer_id) {
    platform::Form f;
    f.add("reg_mob_number", reg_mob_number).add("reg_email", reg_email).add("referrer_id", referrer_id);
    return f;
}

platform::Form ApiServices::getRegisterData(engine::App& app, const std::string& reg_mob_number,
                                            const std::string& reg_email, const std::string& referrer_id,
                                            const std::string& reg_full_name, const std::string& reg_password,
                                            const std::string& entered_otp) {
    platform::Form f;
    // The first three fields repeat those of getSendOtpRegisterData under the same names, so both
    // registration requests describe the same player. The name, password, code and device id are
    // added only here, when the account is made.
    f.add("reg_mob_number", reg_mob_number)
        .add("reg_email", reg_email)
        .add("referrer_id", referrer_id)
        .add("reg_full_name", reg_full_name)
        .add("reg_password", secret(app, reg_password))
        .add("entered_otp", secret(app, entered_otp))
        .add("device_unique_id", deviceId(app));
    return f;
}

// The player is named by mobile number and not by a stored id, so a reset can be asked for with no
// account in the store.
platform::Form ApiServices::getSendOtpForgotData(engine::App&, const std::string& user_mobile,
                                                 const std::string& otp_type) {
    platform::Form f;
    f.add("user_mobile", user_mobile).add("otp_type", otp_type);
    return f;
}

platform::Form ApiServices::getForgotPassData(engine::App& app, const std::string& user_mobile,
                                              const std::string& new_password, const std::string& entered_otp,
                                              const std::string& otp_type) {
    platform::Form f;
    // Goes with getSendOtpForgotData: the number and otp_type appear in both forms under the same
    // names. The new password and the code are both registered as secrets.
    f.add("user_mobile", user_mobile)
        .add("new_password", secret(app, new_password))
        .add("entered_otp", secret(app, entered_otp))
        .add("otp_type", otp_type);
    return f;
}

// The coin count, the amount and the slip image arrive as finished text and are passed on
// unchanged, so formatting, encoding and checks are the caller's task. Only the account id is read
// from the store.
platform::Form ApiServices::getAddCoinsData(engine::App& app, const std::string& user_mobile, const std::string& coin,
                                            const std::string& amount_val, const std::string& utr_number,
                                            const std::string& payment_slip_image) {
    platform::Form f;
    f.add("u_id", storedUId(app))
        .add("user_mobile", user_mobile)
        .add("coin", coin)
        .add("amount_val", amount_val)
        .add("utr_number", utr_number)
        .add("payment_slip_image", payment_slip_image);
    return f;
}

}  // namespace game
