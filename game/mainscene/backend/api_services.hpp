/*
 * Supplies the two things a backend post needs, an address and a filled form, through static
 * functions that keep no state here. A caller takes one of each and hands both to
 * BackendCall::start or postForm, as PrizeCredit does with getUpdateCoinsPath and
 * getUpdateCoinsData. Addresses come from the key-value store, so
 * AppPreferences::setApiServicesPreferences has to write "API_PATH" and the endpoint keys before a
 * getter is used. A form is a snapshot: stored values that change after it is built do not reach
 * it.
 */
#pragma once
#include <string>

#include "platform/http/form.hpp"

namespace engine {
// A forward declaration is enough, since App is only passed by reference here.
class App;
}

namespace game {

// The backend web API: one URL getter per endpoint (the stored "API_PATH" followed by the
// stored value of the endpoint's path key, read at every call) and one builder per form.
// Builders read the stored values they need when called. Passwords, one-time codes and
// the "u_id" put into a form are registered as log secrets.
class ApiServices {
public:
    // The result is a copy of what the store held at the call, so an address kept across a change
    // of configuration still points to the old backend.
    static std::string getDoLoginPathNew(engine::App& app);
    static std::string getDoGuestLoginPathNew(engine::App& app);
    static std::string getDoGuestLoginPath(engine::App& app);
    static std::string getCheckGuestLoginPath(engine::App& app);
    static std::string getUpdateProfilePath(engine::App& app);
    static std::string getUpdateProfilePathNew(engine::App& app);
    // The reply to a post here carries the updated user record, so a caller that stores it needs a
    // number from AppPreferences::beginAccountRequest before sending.
    static std::string getUpdateCoinsPath(engine::App& app);
    static std::string getLeaderboardUsersPath(engine::App& app);
    static std::string getSendOtpPath(engine::App& app);
    static std::string getVerifyMobilePath(engine::App& app);
    static std::string getSendOtpRegisterPath(engine::App& app);
    static std::string getRegisterPath(engine::App& app);
    static std::string getSendOtpForgotPath(engine::App& app);
    static std::string getForgotPassPath(engine::App& app);
    static std::string getAddMoneyPath(engine::App& app);
    static std::string getAllMoneyRequestsPath(engine::App& app);

    static platform::Form getDoLoginNewData(engine::App& app, const std::string& user_mobile,
                                            const std::string& password);
    // Eight strings in a row: a swapped pair still compiles, so only the order at the call puts
    // each value in its place.
    static platform::Form getDoGuestLoginNewData(engine::App& app, const std::string& online_login_type,
                                                 const std::string& fb_user_id, const std::string& fb_image,
                                                 const std::string& fb_name, const std::string& fb_email,
                                                 const std::string& is_guest_login_done,
                                                 const std::string& fb_image_texture, const std::string& sponsor_id);
    static platform::Form getDeviceIdData(engine::App& app);
    static platform::Form getCheckGuestLoginData(engine::App& app);
    static platform::Form getUIdData(engine::App& app);
    static platform::Form getUpdateProfileData(engine::App& app, const std::string& u_f_name,
                                               const std::string& profile_picture,
                                               const std::string& online_login_type);
    // Amounts travel as text: a prize of 250 is passed as "250" with "credit", the winner type,
    // "coin" and an empty payment_id. PrizeCredit replaces the fields "game_type" and
    // "numofplayers" by name, so a rename in the builder has to be made there too.
    static platform::Form getUpdateCoinsData(engine::App& app, const std::string& coinsAmount,
                                             const std::string& tx_type, const std::string& winnerType,
                                             const std::string& coinType, const std::string& payment_id);
    // The first five values keep the order of getUpdateCoinsData; the receipt and the paid amount
    // follow, also as text.
    static platform::Form getUpdateCoinsDataPurchaser(engine::App& app, const std::string& coinsAmount,
                                                      const std::string& tx_type, const std::string& winnerType,
                                                      const std::string& coinType, const std::string& payment_id,
                                                      const std::string& payment_receipt,
                                                      const std::string& payment_amount);
    static platform::Form getSendOtpData(engine::App& app, const std::string& user_mobile);
    static platform::Form getVerifyMobileData(engine::App& app, const std::string& user_mobile,
                                              const std::string& entered_otp);
    static platform::Form getSendOtpRegisterData(engine::App& app, const std::string& reg_mob_number,
                                                 const std::string& reg_email, const std::string& referrer_id);
    // Starts with the same three values as getSendOtpRegisterData, so the caller has to keep them
    // until the code has been entered.
    static platform::Form getRegisterData(engine::App& app, const std::string& reg_mob_number,
                                          const std::string& reg_email, const std::string& referrer_id,
                                          const std::string& reg_full_name, const std::string& reg_password,
                                          const std::string& entered_otp);
    static platform::Form getSendOtpForgotData(engine::App& app, const std::string& user_mobile,
                                               const std::string& otp_type);
    static platform::Form getForgotPassData(engine::App& app, const std::string& user_mobile,
                                            const std::string& new_password, const std::string& entered_otp,
                                            const std::string& otp_type);
    static platform::Form getAddCoinsData(engine::App& app, const std::string& user_mobile, const std::string& coin,
                                          const std::string& amount_val, const std::string& utr_number,
                                          const std::string& payment_slip_image);
};

}  // namespace game
