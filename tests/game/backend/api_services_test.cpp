/*
 * Checks what the game sends to its backend: the form fields each ApiServices builder produces and
 * the URL each path getter returns. The expected fields are compared twice, with the form in
 * memory and with what the loopback server received, so field choice and transport encoding are
 * both covered. Builders and getters draw on the key-value store that the fixture's SetUp fills
 * with the endpoint configuration. The later tests change that store between calls to pin down
 * when it is read.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/mainscene/backend/api_services.hpp"
#include "tests/game/backend/backend_fixture.hpp"

using backend_testing::BackendFixture;
using game::ApiServices;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

using BackendForms = BackendFixture;

// Field lists are vectors of pairs, so equality covers order, count and empty values. The debit
// case, for instance, must send payment_id as an empty text and not leave it out.
TEST_F(BackendForms, EveryBuilderSendsItsFieldsInOrder) {
    store().setString("u_id", "U-77");
    store().setString("gameType", "OMP");
    store().setInt("numOfPlayers", 3);
    // The device id is known only at run time, so the expected lists are filled with it here. If
    // it were empty, a builder that sent an empty id would match as well, which is why the test
    // stops in that case.
    const std::string dev = app().application().deviceId();
    ASSERT_FALSE(dev.empty());

    struct Case {
        std::string name;
        // Deferred so that each form is built inside the loop, under the trace of its own case.
        // The lambdas capture by reference and must run while the locals of this test are in
        // scope.
        std::function<platform::Form()> build;
        Fields fields;
    };
    engine::App& a = app();
    // Several values hold characters that a form encoding has to escape. Sent raw, "p&ss w=rd+"
    // would split at the ampersand into a password of "p" and a second, unwanted field, and the
    // plus sign would be read as a space.
    const std::vector<Case> cases = {
        {"login", [&] { return ApiServices::getDoLoginNewData(a, "9876543210", "p&ss w=rd+"); },
         {{"user_mobile", "9876543210"}, {"password", "p&ss w=rd+"}}},
        {"guest",
         [&] { return ApiServices::getDoGuestLoginNewData(a, "guest", "", "img", "Ravi K", "", "1", "tex", "REF9"); },
         {{"device_unique_id", dev}, {"online_login_type", "guest"}, {"u_id", "U-77"}, {"fb_user_id", ""},
          {"fb_image", "img"}, {"fb_name", "Ravi K"}, {"fb_email", ""}, {"is_guest_login_done", "1"},
          {"fb_image_texture", "tex"}, {"sponsor_id", "REF9"}}},
        {"device id", [&] { return ApiServices::getDeviceIdData(a); }, {{"device_unique_id", dev}}},
        {"check guest", [&] { return ApiServices::getCheckGuestLoginData(a); }, {{"device_unique_id", dev}}},
        {"u_id", [&] { return ApiServices::getUIdData(a); }, {{"u_id", "U-77"}}},
        {"profile", [&] { return ApiServices::getUpdateProfileData(a, "Zoë", "7", "guest"); },
         {{"device_unique_id", dev}, {"u_id", "U-77"}, {"u_f_name", "Zoë"}, {"profile_picture", "7"},
          {"online_login_type", "guest"}}},
        {"debit", [&] { return ApiServices::getUpdateCoinsData(a, "500", "debit", "none", "coin", ""); },
         {{"device_unique_id", dev}, {"u_id", "U-77"}, {"coins_amount", "500"}, {"game_type", "OMP"},
          {"numofplayers", "3"}, {"tx_type", "debit"}, {"winnerType", "none"}, {"coinType", "coin"},
          {"payment_id", ""}}},
        {"credit", [&] { return ApiServices::getUpdateCoinsData(a, "1350", "credit", "winner1", "coin", ""); },
         {{"device_unique_id", dev}, {"u_id", "U-77"}, {"coins_amount", "1350"}, {"game_type", "OMP"},
          {"numofplayers", "3"}, {"tx_type", "credit"}, {"winnerType", "winner1"}, {"coinType", "coin"},
          {"payment_id", ""}}},
        {"purchase",
         [&] {
             // This form carries no u_id, unlike the one from getUpdateCoinsData; device_unique_id
             // is its only identity field. The receipt and the amount follow payment_id.
             return ApiServices::getUpdateCoinsDataPurchaser(a, "350", "purchased", "none", "diamond", "GPA.1",
                                                             "{\"r\":1}", "₹79");
         },
         {{"device_unique_id", dev}, {"coins_amount", "350"}, {"game_type", "OMP"}, {"numofplayers", "3"},
          {"tx_type", "purchased"}, {"winnerType", "none"}, {"coinType", "diamond"}, {"payment_id", "GPA.1"},
          {"payment_receipt", "{\"r\":1}"}, {"payment_amount", "₹79"}}},
        {"send otp", [&] { return ApiServices::getSendOtpData(a, "9000000001"); },
         {{"u_id", "U-77"}, {"user_mobile", "9000000001"}}},
        {"verify", [&] { return ApiServices::getVerifyMobileData(a, "9000000001", "4321"); },
         {{"u_id", "U-77"}, {"user_mobile", "9000000001"}, {"entered_otp", "4321"}}},
        {"register otp", [&] { return ApiServices::getSendOtpRegisterData(a, "9000000002", "a+b@x.in", "0"); },
         {{"reg_mob_number", "9000000002"}, {"reg_email", "a+b@x.in"}, {"referrer_id", "0"}}},
        {"register",
         [&] { return ApiServices::getRegisterData(a, "9000000002", "a@x.in", "REF1", "Anu S", "pw 1", "5555"); },
         {{"reg_mob_number", "9000000002"}, {"reg_email", "a@x.in"}, {"referrer_id", "REF1"},
          {"reg_full_name", "Anu S"}, {"reg_password", "pw 1"}, {"entered_otp", "5555"}, {"device_unique_id", dev}}},
        {"forgot otp", [&] { return ApiServices::getSendOtpForgotData(a, "9000000003", "forgot_password"); },
         {{"user_mobile", "9000000003"}, {"otp_type", "forgot_password"}}},
        {"forgot", [&] { return ApiServices::getForgotPassData(a, "9000000003", "new=pw", "7777", "forgot_password"); },
         {{"user_mobile", "9000000003"}, {"new_password", "new=pw"}, {"entered_otp", "7777"},
          {"otp_type", "forgot_password"}}},
        {"add coins", [&] { return ApiServices::getAddCoinsData(a, "9000000004", "1000", "10", "UTR 12", "iVBO+/="); },
         {{"u_id", "U-77"}, {"user_mobile", "9000000004"}, {"coin", "1000"}, {"amount_val", "10"},
          {"utr_number", "UTR 12"}, {"payment_slip_image", "iVBO+/="}}},
    };
    server.reply("form.php", {200, R"({"res":"success"})"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Form form = c.build();
        EXPECT_EQ(form.fields(), c.fields);
        // Leaves just this case's post on record, so the size check below also catches a form that
        // was sent twice.
        server.clearRequests();
        auto out = post(server.root() + "form.php", form);
        ASSERT_TRUE(out.reply);
        auto got = server.requestsTo("form.php");
        // Fatal, because the next line indexes the first element.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].fields, c.fields);
    }
}

// A builder copies the store's values into the form when it is called. Settings that were never
// stored come out as "0" for the player count and as empty texts for the id and game type.
TEST_F(BackendForms, UpdateCoinsSendsZeroPlayersBeforeAPickAndReadsTheStoreWhenBuilt) {
    auto form = ApiServices::getUpdateCoinsData(app(), "100", "debit", "none", "coin", "");
    EXPECT_EQ(form.value("numofplayers"), "0");
    EXPECT_EQ(form.value("u_id"), "");
    EXPECT_EQ(form.value("game_type"), "");
    // Changing the store now separates the two forms: the first keeps "0" players, the one built
    // afterwards has "4".
    store().setInt("numOfPlayers", 4);
    store().setString("u_id", "U-1");
    EXPECT_EQ(form.value("numofplayers"), "0") << "a built form keeps its values";
    auto again = ApiServices::getUpdateCoinsData(app(), "100", "debit", "none", "coin", "");
    EXPECT_EQ(again.value("numofplayers"), "4");
    EXPECT_EQ(again.value("u_id"), "U-1");
    // The store holds "U-1" by now, so a missing u_id cannot be blamed on an unset key. has() also
    // tells an absent field from one that is sent empty.
    EXPECT_FALSE(ApiServices::getUpdateCoinsDataPurchaser(app(), "90", "purchased", "none", "coin", "p", "r", "1")
                     .has("u_id"));
}

// Each case walks one getter through four store states: configured, file renamed, base replaced as
// well, and both keys deleted. A getter that cached its URL would fail at the second step.
TEST_F(BackendForms, EveryUrlIsTheBaseFollowedByTheEndpointsFileReadAtEachCall) {
    struct Case {
        std::string (*getter)(engine::App&);
        std::string pathKey, file;
    };
    // Two getters can share a file name under different keys, as the two guest login ones do. Only
    // the rename in the loop shows that each getter reads its own key.
    const Case cases[] = {
        {ApiServices::getDoLoginPathNew, "login_path", "login.php"},
        {ApiServices::getDoGuestLoginPathNew, "do_guest_login_path_new", "guest_login_new.php"},
        {ApiServices::getDoGuestLoginPath, "do_guest_login_path", "guest_login_new.php"},
        {ApiServices::getCheckGuestLoginPath, "check_guest_login_path", "checkGuestLoginNew.php"},
        {ApiServices::getUpdateProfilePath, "update_profile_path", "update_profile.php"},
        {ApiServices::getUpdateProfilePathNew, "update_profile_path_new", "update_profile_new.php"},
        {ApiServices::getUpdateCoinsPath, "update_coins_path", "update_coins_new.php"},
        {ApiServices::getLeaderboardUsersPath, "leaderboard_users_path", "leaderboard_users.php"},
        {ApiServices::getSendOtpPath, "send_otp_api", "send_otp_api.php"},
        {ApiServices::getVerifyMobilePath, "verify_mobile", "verify_mobile.php"},
        {ApiServices::getSendOtpRegisterPath, "send_otp_register_path", "send_otp_register.php"},
        {ApiServices::getRegisterPath, "register_path", "register.php"},
        {ApiServices::getSendOtpForgotPath, "send_otp_forgot_path", "send_otp_forgot.php"},
        {ApiServices::getForgotPassPath, "forgot_pass_path", "forgot_pass.php"},
        {ApiServices::getAddMoneyPath, "add_money_api_path", "add_money_api.php"},
        {ApiServices::getAllMoneyRequestsPath, "all_money_requests_path", "all_money_requests.php"},
    };
    // Base and file name are joined without a separator, so the trailing slash has to be part of
    // the stored base.
    const std::string base = server.root() + apiSegments;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pathKey);
        EXPECT_EQ(c.getter(app()), base + c.file);
        store().setString(c.pathKey, "renamed.php");
        EXPECT_EQ(c.getter(app()), base + "renamed.php");
        store().setString("API_PATH", "https://elsewhere.example.com/");
        // This address is only compared as text; nothing is posted to it.
        EXPECT_EQ(c.getter(app()), "https://elsewhere.example.com/renamed.php");
        store().deleteKey(c.pathKey);
        store().deleteKey("API_PATH");
        // With both keys gone the result is an empty text, not a default address.
        EXPECT_EQ(c.getter(app()), "");
        // Writes the whole configuration back. Without it the next case would start with no
        // API_PATH and fail its first check.
        game::AppPreferences::setApiServicesPreferences(app());
    }
}

}  // namespace
