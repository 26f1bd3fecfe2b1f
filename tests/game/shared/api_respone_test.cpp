/*
 * Checks how a reply body becomes an ApiRespone. The first test maps one full reply and compares
 * its members one by one; the second feeds a table of partial, odd and broken texts.
 * CreateFromJSON answers with an optional that is empty when the text is malformed, nested too
 * deeply or has no object at the top. Inside an accepted object a missing or misshapen member does
 * not spoil the rest: it stays an empty string or an empty list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shared/api_respone.hpp"

using game::ApiRespone;

namespace {

// Numbers are written as quoted text and stay text after mapping, so "000123" keeps its leading
// zeros.
const char* fullReply = R"({
  "res": "success", "sql": "SELECT 1", "message": "Login Successfully",
  "betAmountDeduction2P": "10", "betAmountDeduction3P": "12", "betAmountDeduction4P": "15",
  "SecondWinnerAmount3P": "20", "SecondWinnerAmount4P": "25", "coins_per_rupee": "1.5",
  "account_holder_name": "Ludo Ltd", "bank_name": "Example Bank", "account_number": "000123",
  "ifsc_code": "EXMP0001", "phonepe_googlepay": "ludo@upi",
  "user_info": {"u_id": "41", "u_mobile": "9000000041", "u_f_name": "Meera", "username": "meera41",
    "profile_picture": "12", "coins": "2500", "coins_test": "1", "diamonds": "7", "games_played": "30",
    "games_won": "11", "online_login_type": "guest", "is_guest_login_done": "1", "fb_image": "fi",
    "fb_user_id": "fu", "fb_name": "fn", "is_fb_pic_updated": "0", "fb_image_texture": "ft",
    "u_code": "MEERA41", "default_payment_method": "upi", "payment_methods": "upi,bank",
    "has_active_package": "0", "is_mobile_verified": "1"},
  "data": [{}, {"x": 1}],
  "users": [{"u_f_name": "A", "coins": "900"}, {"u_f_name": "B", "coins": "800"}],
  "requests": [{"id": "7", "u_id": "41", "utr_number": "UTR1", "coin": "100", "amount": "67",
    "status": "PENDING", "payment_slip_image": "slip.png", "added_on": "2024-01-02 10:00",
    "updated_on": "2024-01-03 11:00"}]
})";

TEST(ReplyMapping, EveryMemberMapsByItsExactName) {
    auto r = ApiRespone::CreateFromJSON(fullReply);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->succeeded());
    // Each pair holds the mapped value and the literal expected. A failure prints the two values
    // but not the member's name, so look the wanted value up in this list.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {r->res, "success"}, {r->sql, "SELECT 1"}, {r->message, "Login Successfully"},
        {r->betAmountDeduction2P, "10"}, {r->betAmountDeduction3P, "12"}, {r->betAmountDeduction4P, "15"},
        {r->SecondWinnerAmount3P, "20"}, {r->SecondWinnerAmount4P, "25"}, {r->coins_per_rupee, "1.5"},
        {r->account_holder_name, "Ludo Ltd"}, {r->bank_name, "Example Bank"}, {r->account_number, "000123"},
        {r->ifsc_code, "EXMP0001"}, {r->phonepe_googlepay, "ludo@upi"},
    };
    for (const auto& [got, want] : fields) EXPECT_EQ(got, want);
    const auto& u = r->user_info;
    const std::vector<std::pair<std::string, std::string>> user = {
        {u.u_id, "41"}, {u.u_mobile, "9000000041"}, {u.u_f_name, "Meera"}, {u.username, "meera41"},
        {u.profile_picture, "12"}, {u.coins, "2500"}, {u.coins_test, "1"}, {u.diamonds, "7"},
        {u.games_played, "30"}, {u.games_won, "11"}, {u.online_login_type, "guest"},
        {u.is_guest_login_done, "1"}, {u.fb_image, "fi"}, {u.fb_user_id, "fu"}, {u.fb_name, "fn"},
        {u.is_fb_pic_updated, "0"}, {u.fb_image_texture, "ft"}, {u.u_code, "MEERA41"},
        {u.default_payment_method, "upi"}, {u.payment_methods, "upi,bank"}, {u.has_active_package, "0"},
        {u.is_mobile_verified, "1"},
    };
    for (const auto& [got, want] : user) EXPECT_EQ(got, want);
    // The elements of data are just counted: an empty object and one with an unknown member both
    // give an entry.
    EXPECT_EQ(r->data.size(), 2u);
    ASSERT_EQ(r->users.size(), 2u);
    EXPECT_EQ(r->users[0].u_f_name, "A");
    EXPECT_EQ(r->users[1].coins, "800");
    ASSERT_EQ(r->requests.size(), 1u);
    const auto& c = r->requests[0];
    const std::vector<std::pair<std::string, std::string>> request = {
        {c.id, "7"}, {c.u_id, "41"}, {c.utr_number, "UTR1"}, {c.coin, "100"}, {c.amount, "67"},
        {c.status, "PENDING"}, {c.payment_slip_image, "slip.png"}, {c.added_on, "2024-01-02 10:00"},
        {c.updated_on, "2024-01-03 11:00"},
    };
    for (const auto& [got, want] : request) EXPECT_EQ(got, want);
}

TEST(ReplyMapping, PartialOddAndInvalidReplies) {
    struct Case {
        std::string name, text;
        bool maps;
        std::function<void(const ApiRespone&)> check;
    };
    // Damage within an object is tolerated member by member, while a text that is no object at
    // all, or one with 20000 nested brackets, gives no value. Those brackets are balanced, so that
    // text is turned down for its depth and not for its syntax.
    const std::vector<Case> cases = {
        {"empty object", "{}", true,
         [](const ApiRespone& r) {
             EXPECT_EQ(r.res, "");
             // An absent res counts as failure. The comparison is case-sensitive too, as the case
             // with a capital letter shows.
             EXPECT_FALSE(r.succeeded());
             EXPECT_EQ(r.user_info.u_id, "");
             EXPECT_TRUE(r.users.empty() && r.requests.empty() && r.data.empty());
         }},
        {"extra members", R"({"res":"success","extra":{"deep":[1,2]},"token":"x","user_info":{"coins":"5","new":"y"}})",
         true,
         [](const ApiRespone& r) {
             EXPECT_TRUE(r.succeeded());
             EXPECT_EQ(r.user_info.coins, "5");
         }},
        {"nested user without members", R"({"res":"failed","user_info":{"u_f_name":"Only"}})", true,
         [](const ApiRespone& r) {
             EXPECT_EQ(r.user_info.u_f_name, "Only");
             EXPECT_EQ(r.user_info.coins, "");
             EXPECT_EQ(r.user_info.is_mobile_verified, "");
         }},
        {"capital Success", R"({"res":"Success"})", true, [](const ApiRespone& r) { EXPECT_FALSE(r.succeeded()); }},
        {"numbers where texts are expected", R"({"res":"success","betAmountDeduction2P":10,"user_info":{"coins":2500}})",
         true,
         [](const ApiRespone& r) {
             // The members are strings, so an unquoted 10 is turned into the text "10" instead of
             // being dropped.
             EXPECT_EQ(r.betAmountDeduction2P, "10");
             EXPECT_EQ(r.user_info.coins, "2500");
         }},
        {"wrong shapes", R"({"res":["success"],"user_info":"none","users":{"u_id":"1"},"requests":[1,{"id":"2"}]})",
         true,
         [](const ApiRespone& r) {
             EXPECT_EQ(r.res, "");
             EXPECT_EQ(r.user_info.u_id, "");
             EXPECT_TRUE(r.users.empty());
             // The 1 in the list is skipped and the object after it moves up to index 0. This
             // assert leaves just the lambda, not the test, and keeps the next line from indexing
             // an empty list.
             ASSERT_EQ(r.requests.size(), 1u);
             EXPECT_EQ(r.requests[0].id, "2");
         }},
        {"JSON array", R"([{"res":"success"}])", false, {}},
        {"plain text", "Internal Server Error", false, {}},
        {"empty body", "", false, {}},
        {"malformed JSON", R"({"res":"success")", false, {}},
        {"JSON string", R"("success")", false, {}},
        {"nested without bound",
         R"({"res":"success","user_info":{"x":)" + std::string(20000, '[') + std::string(20000, ']') + "}}", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ApiRespone::CreateFromJSON(c.text);
        // A mismatch here ends the whole test, so the cases after it are not run.
        ASSERT_EQ(r.has_value(), c.maps);
        // The rejected cases carry an empty function, and calling one would throw
        // std::bad_function_call.
        if (r && c.check) c.check(*r);
    }
}

}  // namespace
