/*
 * Runs posts against the loopback server and checks how each one ends, what reaches the log and
 * what happens when the calling script goes away. postForm reports through one of two callbacks:
 * any JSON object sent with a good status counts as a reply, even one that says the action failed,
 * and everything else is a RequestFailure. The last part covers the same work in one routine that
 * awaits a ConnectivityCheck and then a BackendCall, and stores the account only after a
 * successful reply.
 */
#include <string>
#include <vector>

#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/shared/connectivity_check.hpp"
#include "platform/http/http_client.hpp"
#include "tests/game/backend/backend_fixture.hpp"

using backend_testing::BackendFixture;
using backend_testing::Outcome;
using game::ApiServices;
using game::RequestFailure;
using testing_support::Reply;

namespace {

using BackendPost = BackendFixture;

TEST_F(BackendPost, TheReplyOrTheKindOfFailureReachesTheCaller) {
    // The BadReply cases log this error on purpose, so it is announced before the first post.
    game.expectErrors("the reply is not a JSON object");
    // FailedReply is still a reply: the backend answered properly but did not report success. Only
    // Network and BadReply arrive through the failure callback.
    enum class Expect { Success, FailedReply, Network, BadReply };
    struct Case {
        std::string name;
        Reply reply;
        Expect expect;
        float timeLimit = 0;  // 0: the configured 120 s
        std::string message = "Welcome";
    };
    // The status is judged before the body, so a 500 that carries a success body is a Network
    // failure. The res text must match exactly, so "Success" with a capital does not count. A byte
    // that is not UTF-8 does not spoil the reply: the lone E9 becomes the replacement character EF
    // BF BD.
    const std::vector<Case> cases = {
        {"200 success", {200, R"({"res":"success","message":"Welcome"})"}, Expect::Success},
        {"200 failed", {200, R"({"res":"failed","message":"Wrong password"})"}, Expect::FailedReply},
        {"a byte that is not UTF-8", {200, "{\"res\":\"success\",\"message\":\"Caf\xE9\"}"}, Expect::Success, 0,
         "Caf\xEF\xBF\xBD"},
        {"200 capital Success", {200, R"({"res":"Success"})"}, Expect::FailedReply},
        {"200 without res", {200, R"({"message":"?"})"}, Expect::FailedReply},
        {"500 with a success body", {500, R"({"res":"success"})"}, Expect::Network},
        {"404", {404, "Not Found", 0, "text/html"}, Expect::Network},
        {"JSON array", {200, R"([{"res":"success"}])"}, Expect::BadReply},
        {"plain text", {200, "Service temporarily unavailable", 0, "text/plain"}, Expect::BadReply},
        {"empty body", {200, ""}, Expect::BadReply},
        {"malformed", {200, R"({"res":"success",)"}, Expect::BadReply},
        {"slower than the time limit", {200, R"({"res":"success"})", 5.0}, Expect::Network, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("login.php", c.reply);
        // Written on every turn so that one case's limit cannot carry over to the next. In the
        // slow case the limit is 0.3 s against a reply delayed by 5 s, so the request ends long
        // before the 10 s that post() waits.
        store().setFloat("API_CHECK_MAXTIME", c.timeLimit > 0 ? c.timeLimit : 120.0f);
        Outcome out = post(ApiServices::getDoLoginPathNew(app()), ApiServices::getDoLoginNewData(app(), "9", "pw1"));
        switch (c.expect) {
            case Expect::Success:
                ASSERT_TRUE(out.reply);
                EXPECT_TRUE(out.reply->succeeded());
                EXPECT_EQ(out.reply->message, c.message);
                break;
            case Expect::FailedReply:
                ASSERT_TRUE(out.reply);
                EXPECT_FALSE(out.reply->succeeded());
                break;
            case Expect::Network:
                EXPECT_FALSE(out.reply);
                // failure is an optional, and an empty one never equals a value, so this also
                // proves that the failure callback ran.
                EXPECT_EQ(out.failure, RequestFailure::Network);
                break;
            case Expect::BadReply:
                EXPECT_FALSE(out.reply);
                EXPECT_EQ(out.failure, RequestFailure::BadReply);
                break;
        }
    }
}

// The server stops after SetUp has stored its address, so the URL is well formed but nothing
// listens there any more.
TEST_F(BackendPost, ARefusedConnectionIsARequestFailure) {
    server.stop();
    Outcome out = post(ApiServices::getCheckGuestLoginPath(app()), ApiServices::getUIdData(app()));
    EXPECT_FALSE(out.reply);
    EXPECT_EQ(out.failure, RequestFailure::Network);
}

// Sends a password, code or user id in every step, gets the id and an SQL text back, and then
// searches the whole log for them.
TEST_F(BackendPost, TheLogNeverHoldsPasswordsCodesTheSentUIdOrTheSqlText) {
    const std::string uid = "UID-424242";
    const std::string sql = "UPDATE users SET coins=coins-500 WHERE u_id=424242";
    store().setString("u_id", uid);
    // The reply repeats the u_id because each turn stores user_info over the account. Without it
    // the first step would empty the stored id, and the coins request would no longer send the
    // value checked below.
    server.setDefaultReply({200, R"({"res":"success","message":"ok","sql":")" + sql +
                                     R"(","user_info":{"u_id":")" + uid + R"(","coins":"900"}})"});
    struct Step {
        std::string url;
        platform::Form form;
    };
    engine::App& a = app();
    const std::vector<Step> steps = {
        {ApiServices::getDoLoginPathNew(a), ApiServices::getDoLoginNewData(a, "9812345678", "Hunter2!secret")},
        {ApiServices::getUpdateCoinsPath(a), ApiServices::getUpdateCoinsData(a, "500", "debit", "none", "coin", "")},
        {ApiServices::getCheckGuestLoginPath(a), ApiServices::getUIdData(a)},
        {ApiServices::getVerifyMobilePath(a), ApiServices::getVerifyMobileData(a, "9812345678", "918273")},
        {ApiServices::getRegisterPath(a),
         ApiServices::getRegisterData(a, "9812345678", "r@x.in", "0", "R", "Reg1strPass", "564738")},
        {ApiServices::getForgotPassPath(a),
         ApiServices::getForgotPassData(a, "9812345678", "N3wPassw0rd", "192837", "forgot_password")},
    };
    for (const auto& s : steps) {
        Outcome out = post(s.url, s.form);
        ASSERT_TRUE(out.reply);
        // Storing the account is part of the check, since anything this call logs is searched as
        // well.
        game::AppPreferences::setLoginPreferences(a, out.reply->user_info);
    }
    // Shows that each step reached the server exactly once, so the search below does not run over
    // the log of requests that were never made.
    ASSERT_EQ(server.requests().size(), steps.size());
    EXPECT_EQ(server.requestsTo("update_coins_new.php").at(0).field("u_id"), uid) << "the value is sent";

    // The bare digits are listed as well, so a log line holding only part of the id or of the SQL
    // text is caught too.
    const std::vector<std::string> secrets = {"Hunter2!secret", "918273", "Reg1strPass", "564738",
                                              "N3wPassw0rd",    "192837", uid,           sql,
                                              "424242"};
    for (const auto& line : game.log().lines())
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Nothing had to be masked either: the values never reached the log.
    EXPECT_FALSE(game.log().contains("***"));
    // The log may say that the reply had an sql member, but not what it contained.
    EXPECT_TRUE(game.log().contains("(sql present)"));
    EXPECT_TRUE(game.log().contains("update_coins_new.php"));
}

TEST_F(BackendPost, TheLogNamesTheEndpointButNotTheBackendAddress) {
    server.reply("checkGuestLoginNew.php", {200, R"({"res":"success"})"});
    // The target would answer with success, so following the redirect would turn this post into a
    // reply and fail the checks below.
    server.reply("login.php", Reply::redirect(302, server.root() + apiSegments + "elsewhere.php"));
    server.reply("elsewhere.php", {200, R"({"res":"success"})"});
    const std::string password = "Hunter2!secret";

    // The added query and fragment test how the log shortens the URL: the expected line has the
    // bracket right after the file name.
    Outcome guest = post(ApiServices::getCheckGuestLoginPath(app()) + "?v=2&key=q8w7e6#frag9z",
                         ApiServices::getUIdData(app()));
    ASSERT_TRUE(guest.reply);
    Outcome login =
        post(ApiServices::getDoLoginPathNew(app()), ApiServices::getDoLoginNewData(app(), "9812345678", password));
    EXPECT_FALSE(login.reply);
    EXPECT_EQ(login.failure, RequestFailure::Network) << "a redirected post is a failed request";
    // The form holds the password, so it matters that it was not sent on to the second address.
    EXPECT_TRUE(server.requestsTo("elsewhere.php").empty());

    EXPECT_TRUE(game.log().contains("test: POST checkGuestLoginNew.php ["));
    EXPECT_TRUE(game.log().contains("test: POST login.php ["));
    EXPECT_TRUE(game.log().contains("test: request failed: HTTP 302 redirect refused"));
    // Looks for the path segments, the host, the query values and the fragment separately, so a
    // partly shortened address is found too.
    for (const auto& line : game.log().lines())
        for (const std::string& hidden : {std::string(apiSegments), std::string("k3v9q2x7m1p4z8"), server.root(),
                                          std::string("127.0.0.1"), std::string("v=2"), std::string("q8w7e6"),
                                          std::string("frag9z"), password})
            EXPECT_EQ(line.find(hidden), std::string::npos) << line;
}

TEST_F(BackendPost, AnUnloadedSceneTakesItsPendingRequestWithIt) {
    // The delay of one second keeps the request open while the scene is replaced.
    server.reply("update_coins_new.php", {200, R"({"res":"success"})", 1.0});
    bool called = false;
    caller->startRoutine(game::postForm(
        app(), ApiServices::getUpdateCoinsPath(app()),
        ApiServices::getUpdateCoinsData(app(), "100", "debit", "none", "coin", ""), "debit",
        [&](const game::ApiRespone&) { called = true; }, [&](RequestFailure) { called = true; }));
    // Waits until the server has the request, so the unload meets one that is really under way.
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return !server.requestsTo("update_coins_new.php").empty(); }));
    app().scenes().load("Other");
    // Lets the scene change and the abort take place before the client's open requests are
    // counted.
    game.runFrames(2);
    auto* http = app().find<platform::HttpClient>();
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(http->inFlight(), 0u) << "the abandoned request is aborted";
    // Further frames give a late callback the chance to show itself.
    game.runFrames(20);
    EXPECT_FALSE(called);
}

// Stopping pauses a routine, and its handle can start it again. The callback stays silent while
// the routine is stopped and comes after it resumes.
TEST_F(BackendPost, AStoppedRoutineNeverCallsBack) {
    server.reply("login.php", {200, R"({"res":"success"})", 0.3});
    bool called = false;
    // Only the success callback is passed; the one for failures may be left out.
    auto h = caller->startRoutine(game::postForm(app(), ApiServices::getDoLoginPathNew(app()), platform::Form(), "t",
                                                 [&](const game::ApiRespone&) { called = true; }),
                                  "login");
    caller->stopRoutine(h);
    testing_support::runUntil(game, [&] { return !server.requestsTo("login.php").empty(); });
    game.runFrames(200);
    EXPECT_FALSE(called);
    caller->startRoutine(h);  // resumed: the request it awaited still ends
    EXPECT_TRUE(testing_support::runUntil(game, [&] { return called; }));
}

}  // namespace

namespace {

// The usual sequence inside one routine of the caller: probe, post, store the account.
class Debit : public engine::Behaviour {
public:
    // Stays empty while the routine runs, and the test polls it to learn that the routine has
    // ended. Every way out must therefore set it to a text that is not empty.
    std::string result;
    engine::Routine debitCoins() {
        // done() is tested before each wait, so a probe that has already finished is not awaited,
        // and a wake-up that comes early just leads to another wait.
        auto probe = game::ConnectivityCheck::start(app(), game::ProbeTarget::probeUrl);
        while (!probe->done()) co_await probe->finished();
        if (!probe->connected()) {
            result = "no connection";
            co_return;
        }
        // The form is built after the probe has ended, so it holds the store's values from this
        // moment and not from the start of the routine.
        auto call = game::BackendCall::start(app(), ApiServices::getUpdateCoinsPath(app()),
                                             ApiServices::getUpdateCoinsData(app(), "200", "debit", "none", "coin", ""),
                                             "debitCoins");
        while (!call->done()) co_await call->finished();
        // No reply means the call failed, and failure() tells a request that did not get through
        // from an answer that could not be read.
        if (!call->reply()) {
            result = call->failure() == RequestFailure::Network ? "request failed" : "bad reply";
            co_return;
        }
        // A refused debit can still carry user_info. In the test its coins are "0", and storing it
        // would wipe the balance of "1000".
        if (call->reply()->succeeded()) game::AppPreferences::setLoginPreferences(app(), call->reply()->user_info);
        result = call->reply()->res;
    }
};

// The routine never calculates a balance itself. It asks for a debit of 200 and stores the "800"
// that the reply names; in the other cases the "1000" has to remain.
TEST_F(BackendPost, OneRoutineProbesThenPostsThenStoresTheAccount) {
    game.expectErrors("debitCoins: the reply is not a JSON object");
    struct Case {
        std::string name;
        Reply probe, reply;
        std::string result, coins;
        size_t posts;
    };
    const std::vector<Case> cases = {
        {"debited", {200, "up"}, {200, R"({"res":"success","user_info":{"coins":"800"}})"}, "success", "800", 1},
        {"refused by the backend", {200, "up"}, {200, R"({"res":"failed","user_info":{"coins":"0"}})"}, "failed",
         "1000", 1},
        {"server error", {200, "up"}, {502, "bad gateway"}, "request failed", "1000", 1},
        {"not JSON", {200, "up"}, {200, "<html>"}, "bad reply", "1000", 1},
        {"offline", {503, "down"}, {200, R"({"res":"success"})"}, "no connection", "1000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the balance back, since the first case leaves "800" behind.
        store().setString("coins", "1000");
        server.clearRequests();
        server.reply("probe", c.probe);
        server.reply("update_coins_new.php", c.reply);
        // A new component each turn starts with an empty result; reusing the old one would end the
        // wait below at once.
        auto& debit = caller->gameObject().add<Debit>();
        debit.startRoutine(debit.debitCoins());
        ASSERT_TRUE(testing_support::runUntil(game, [&] { return !debit.result.empty(); }));
        EXPECT_EQ(debit.result, c.result);
        EXPECT_EQ(store().getString("coins"), c.coins);
        // Zero posts in the offline case shows that a probe answered with 503 keeps the debit from
        // being sent at all.
        EXPECT_EQ(server.requestsTo("update_coins_new.php").size(), c.posts);
    }
}

}  // namespace
