/*
 * Checks what AppPreferences writes to the key-value store: the account after a login, the bet
 * deductions, the endpoint configuration and the offline guest. Account data is guarded by order
 * marks. beginAccountRequest hands one out when a request is about to be sent, and the setters
 * take it along with the reply, so a late reply to an older request cannot overwrite newer data.
 * Accounts and bet deductions keep separate orders, although they draw their marks from the same
 * call.
 */
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/mainscene/backend/app_preferences.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/user_item.hpp"
#include "tests/game/backend/backend_fixture.hpp"

using backend_testing::BackendFixture;
using game::AppPreferences;

namespace {

using AccountStore = BackendFixture;

// Most fields hold different texts, so a value stored under the wrong key shows up: coins is
// "2500" while coins_test is "999". The fields that are not meant to be stored are filled too,
// since leaving them empty would prove little.
game::UserItem fullUser() {
    game::UserItem u;
    u.u_id = "41";
    u.u_mobile = "9000000041";
    u.u_f_name = "Meera";
    u.username = "meera41";
    u.profile_picture = "12";
    u.coins = "2500";
    u.coins_test = "999";
    u.diamonds = "7";
    u.games_played = "30";
    u.games_won = "11";
    u.online_login_type = "guest";
    u.is_guest_login_done = "1";
    u.fb_image = "img";
    u.fb_user_id = "fb41";
    u.fb_name = "Meera F";
    u.is_fb_pic_updated = "0";
    u.fb_image_texture = "tex";
    u.u_code = "MEERA41";
    u.default_payment_method = "upi";
    u.payment_methods = "upi,bank";
    u.has_active_package = "1";
    u.is_mobile_verified = "1";
    return u;
}

// One call has to set all twenty keys in the table and save them together. isLoggedIn and
// login_type are not part of the record; the call supplies them itself.
TEST_F(AccountStore, LoginPreferencesStoreTheAccountCopyAndSaveIt) {
    const int writesBefore = store().writes();
    AppPreferences::setLoginPreferences(app(), fullUser());
    const std::map<std::string, std::string> expected = {
        {"isLoggedIn", "true"},  {"login_type", "online"},    {"username", "meera41"},
        {"u_f_name", "Meera"},   {"profile_picture", "12"},   {"coins", "2500"},
        {"diamonds", "7"},       {"games_played", "30"},      {"games_won", "11"},
        {"online_login_type", "guest"}, {"is_guest_login_done", "1"}, {"fb_image", "img"},
        {"fb_user_id", "fb41"},  {"fb_name", "Meera F"},      {"is_fb_pic_updated", "0"},
        {"fb_image_texture", "tex"}, {"is_mobile_verified", "1"}, {"u_code", "MEERA41"},
        {"u_id", "41"},          {"u_mobile", "9000000041"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(store().getString(key), value) << key;
    // Tests for the key and not for its text, because a key stored with an empty text would also
    // be a mistake here.
    for (const char* key : {"coins_test", "default_payment_method", "payment_methods", "has_active_package"})
        EXPECT_FALSE(store().hasKey(key)) << key;

    // One more write for all the fields means a single save at the end, and a store that is not
    // dirty has nothing left to save.
    EXPECT_EQ(store().writes(), writesBefore + 1);
    EXPECT_FALSE(store().dirty());
    ASSERT_TRUE(store().file());
    // Reads the file directly, since getString could be answered from memory.
    std::ifstream in(*store().file());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("MEERA41"), std::string::npos) << "the account is on disk";
}

// A record replaces the whole account and is not merged into it. The reply here names only coins,
// so the u_id "41" stored just before becomes an empty text. Callers should pass a reply's
// user_info only when it describes the full account.
TEST_F(AccountStore, AnAccountWithoutMembersStoresEmptyTextsAndLogoutKeepsIt) {
    AppPreferences::setLoginPreferences(app(), fullUser());
    auto reply = game::ApiRespone::CreateFromJSON(R"({"res":"success","user_info":{"coins":"10"}})");
    ASSERT_TRUE(reply);
    AppPreferences::setLoginPreferences(app(), reply->user_info);
    EXPECT_EQ(store().getString("coins"), "10");
    EXPECT_EQ(store().getString("u_code"), "");
    EXPECT_EQ(store().getString("u_id"), "");
    // The key still exists with an empty text: a missing member overwrites the old value and does
    // not delete the key.
    EXPECT_TRUE(store().hasKey("u_mobile"));

    AppPreferences::setLoginPreferences(app(), fullUser());
    store().setString("isLoggedIn", "false");  // logout
    // After a restart the values have to come from what was saved. Logging out changes the one
    // flag, so the id and the coins are still there.
    game.restart();
    EXPECT_EQ(store().getString("isLoggedIn"), "false");
    EXPECT_EQ(store().getString("u_id"), "41");
    EXPECT_EQ(store().getString("coins"), "2500");
}

TEST_F(AccountStore, RecordsAreStoredInTheOrderTheirRequestsWereSent) {
    auto withCoins = [](const std::string& coins) {
        game::UserItem u = fullUser();
        u.coins = coins;
        return u;
    };
    // All three marks are taken before any record is stored, as when three requests are under way
    // at once. The records then arrive as second, first, an unmarked one, and third.
    const game::AccountWrite first = AppPreferences::beginAccountRequest(app());
    const game::AccountWrite second = AppPreferences::beginAccountRequest(app());
    const game::AccountWrite third = AppPreferences::beginAccountRequest(app());

    EXPECT_TRUE(AppPreferences::setLoginPreferences(app(), withCoins("200"), second));
    const int writes = store().writes();
    // The count was taken before this change and is expected to stay the same below, so writes()
    // counts saves and not single sets.
    store().setString("username", "changed here");
    EXPECT_FALSE(AppPreferences::setLoginPreferences(app(), withCoins("100"), first));
    EXPECT_EQ(store().getString("coins"), "200");
    EXPECT_EQ(store().getString("username"), "changed here") << "no field of the older record is written";
    EXPECT_EQ(store().writes(), writes) << "nothing saved";
    EXPECT_TRUE(game.log().contains("the account from an older request is not stored"));

    // A record from no request counts as sent now: replies to requests sent before are older.
    AppPreferences::setLoginPreferences(app(), withCoins("400"));
    EXPECT_EQ(store().getString("coins"), "400");
    // third is newer than second, the last mark stored, so it would have been accepted if the
    // unmarked record had not taken a later place in the order.
    EXPECT_FALSE(AppPreferences::setLoginPreferences(app(), withCoins("300"), third));
    EXPECT_EQ(store().getString("coins"), "400");

    // The order lives with the game instance, not with a scene.
    const game::AccountWrite before = AppPreferences::beginAccountRequest(app());
    game.load("Other");
    const game::AccountWrite after = AppPreferences::beginAccountRequest(app());
    EXPECT_TRUE(AppPreferences::setLoginPreferences(app(), withCoins("600"), after));
    // If loading a scene restarted the order, the mark taken before the load could pass as new and
    // "500" would replace "600".
    EXPECT_FALSE(AppPreferences::setLoginPreferences(app(), withCoins("500"), before));
    EXPECT_EQ(store().getString("coins"), "600");
}

// Covers two separate rules: an outdated reply is dropped as a whole, while an unreadable number
// in a current reply costs only its own setting.
TEST_F(AccountStore, BetDeductionsAreOrderedOnTheirOwnAndABadTextKeepsItsSetting) {
    auto reply = [](const std::string& d2, const std::string& d3, const std::string& d4) {
        game::ApiRespone r;
        r.res = "success";
        r.betAmountDeduction2P = d2;
        r.betAmountDeduction3P = d3;
        r.betAmountDeduction4P = d4;
        return r;
    };
    // Starts from 1 so that a bad text wrongly stored as 0 could not pass for an untouched
    // setting.
    for (const char* key : {"betAmountDeduction2P", "betAmountDeduction3P", "betAmountDeduction4P"})
        store().setInt(key, 1);
    const game::AccountWrite older = AppPreferences::beginAccountRequest(app());
    const game::AccountWrite newer = AppPreferences::beginAccountRequest(app());

    // A stored record does not make an older reply's deductions stale.
    AppPreferences::setLoginPreferences(app(), fullUser(), newer);
    // "+-5" has two signs and " 7" starts with a space, so both are refused and their settings
    // stay at 1. "12" between them is stored, which shows that one bad value does not stop the
    // others.
    AppPreferences::setBetAmountDeductions(app(), reply("+-5", "12", " 7"), older);
    EXPECT_EQ(store().getInt("betAmountDeduction2P"), 1);
    EXPECT_EQ(store().getInt("betAmountDeduction3P"), 12) << "a later value is still stored";
    EXPECT_EQ(store().getInt("betAmountDeduction4P"), 1);
    EXPECT_TRUE(game.log().contains("betAmountDeduction2P is not a number"));
    EXPECT_FALSE(game.log().contains("betAmountDeduction3P is not a number"));
    EXPECT_TRUE(game.log().contains("betAmountDeduction4P is not a number"));

    // A single leading minus is accepted, so "-3" is stored as -3. Storing under newer also makes
    // older outdated, and the valid nines of the next call are dropped.
    AppPreferences::setBetAmountDeductions(app(), reply("-3", "20", "30"), newer);
    AppPreferences::setBetAmountDeductions(app(), reply("9", "9", "9"), older);
    EXPECT_EQ(store().getInt("betAmountDeduction2P"), -3);
    EXPECT_EQ(store().getInt("betAmountDeduction3P"), 20);
    EXPECT_EQ(store().getInt("betAmountDeduction4P"), 30);
    EXPECT_TRUE(game.log().contains("the bet deductions from an older request are not stored"));
}

// SetUp has already written the configuration once. The settings changed here reach the store only
// through the second setApiServicesPreferences call.
TEST_F(AccountStore, TheConfigurationComesFromTheSettingsAndFixedFileNames) {
    auto& settings = game::BuildSettings::of(app());
    settings.set("SERVER_PATH", "https://site.example.com/");
    settings.set("tarsel_baselink", "https://site.example.com/?invitedBy=");
    settings.set("tarsel_dynamiclinkuri", "https://links.example.com");
    settings.set("app_package", "com.example.pkg");
    // A file name already in the store does not survive: the call puts "login.php" back.
    store().setString("login_path", "changed.php");
    AppPreferences::setApiServicesPreferences(app());

    EXPECT_FLOAT_EQ(store().getFloat("API_CHECK_MAXTIME"), 120.0f);
    const std::map<std::string, std::string> expected = {
        {"tarsel_baselink", "https://site.example.com/?invitedBy="},
        {"tarsel_dynamiclinkuri", "https://links.example.com"},
        {"app_package", "com.example.pkg"},
        {"API_PATH", server.root() + apiSegments},
        {"SERVER_PATH", "https://site.example.com/"},
        {"do_guest_login_path", "guest_login_new.php"},
        {"check_guest_login_path", "checkGuestLoginNew.php"},
        {"update_profile_path", "update_profile.php"},
        {"update_coins_path", "update_coins_new.php"},
        {"leaderboard_users_path", "leaderboard_users.php"},
        {"do_guest_login_path_new", "guest_login_new.php"},
        {"update_profile_path_new", "update_profile_new.php"},
        {"send_otp_api", "send_otp_api.php"},
        {"verify_mobile", "verify_mobile.php"},
        {"login_path", "login.php"},
        {"register_path", "register.php"},
        {"send_otp_register_path", "send_otp_register.php"},
        {"send_otp_forgot_path", "send_otp_forgot.php"},
        {"forgot_pass_path", "forgot_pass.php"},
        {"add_money_api_path", "add_money_api.php"},
        {"all_money_requests_path", "all_money_requests.php"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(store().getString(key), value) << key;
}

// An offline start sets the same isLoggedIn text as an online login, so login_type is what tells
// the two apart. The flag is the text "true", not a boolean.
TEST_F(AccountStore, OfflinePreferencesMarkAGuest) {
    AppPreferences::setLoginPreferencesOffline(app());
    EXPECT_EQ(store().getString("isLoggedIn"), "true");
    EXPECT_EQ(store().getString("login_type"), "offline");
    EXPECT_EQ(store().getString("username"), "Guest");
    EXPECT_EQ(store().getString("u_f_name"), "Guest");
    EXPECT_EQ(store().getString("profile_picture"), "default_user");
}

}  // namespace
