/*
 * Checks the login and guest login forms against a scripted backend: what is refused on the
 * device, what is posted, and which canvas, message and stored keys follow. An attempt first asks
 * the "probe" address and posts its form only if that answers well, so tests delay or hold the
 * probe to act between the tap and the post. Replies are scripted before the attempt starts, and
 * settle() comes before the outcome is read. Most tests start from LoginScreen; those that need a
 * stored account or control over the launch use BackedMainScene itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainscene/accounts/guest_login_controller.hpp"
#include "game/mainscene/accounts/login_controller.hpp"
#include "tests/game/mainscene/backed_main_scene.hpp"
#include "tests/support/reply_gate.hpp"

namespace {

using mainscene_testing::reply;
using testing_support::Reply;

constexpr const char* kLogin = "login.php";
constexpr const char* kGuest = "guest_login_new.php";

// The login canvas of a fresh launch, logged out, with social keys left by an earlier login.
struct LoginScreen : mainscene_testing::BackedMainScene {
    // The store is filled before launch(), because the scene picks its canvas from isLoggedIn as
    // it starts. The social keys get a non-empty value so that a later clearing can be told from
    // keys that were never set.
    LoginScreen() {
        auto& s = game.store();
        s.setString("isLoggedIn", "false");
        for (const char* key : {"fb_user_id", "fb_name", "fb_email", "fb_image", "fb_image_texture"}) s.setString(key, "x");
        s.setString("online_login_type", "facebook");
        s.setString("fb_login_from", "menu");
        launch();
        game.runFor(0.3);
        // A fatal ASSERT cannot be used in a constructor, so a wrong canvas is reported here and
        // the test goes on.
        EXPECT_EQ(canvas(), "LoginCanvas");
    }
    void type(const std::string& object, const std::string& text) {
        game.component<engine::InputField>(object).setText(text);
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void login(const std::string& mobile, const std::string& password) {
        type("loginMobileNumber", mobile);
        type("loginPassword", password);
        ASSERT_TRUE(game.click("LoginButton"));
    }
    void guest(const std::string& code) {
        type("referralCodeTextLogin", code);
        ASSERT_TRUE(game.click("GuestLoginButton"));
    }
    // Clearing is more than emptying the five keys: the login type must also have gone from
    // "facebook" to "guest".
    bool socialCleared() {
        for (const char* key : {"fb_user_id", "fb_name", "fb_email", "fb_image", "fb_image_texture"})
            if (!game.store().getString(key).empty()) return false;
        return game.store().is("online_login_type", "guest");
    }
    game::GuestLoginController& guestController() {
        return game.component<game::GuestLoginController>("GuestLoginController");
    }
};

TEST(Login, TheFirstBrokenRuleIsShownAndNothingIsSent) {
    struct Case {
        std::string mobile, password, message;  // message "" = valid
    };
    // The rows follow the order of the rules: both empty, mobile empty, password empty, mobile
    // length, password length. "987654321" with "1" breaks both length rules and gets the mobile
    // message. Length is counted in UTF-16 units: eight digits and é make 9, though they are 10
    // bytes, and eight digits and the emoji make 10, though they are 9 characters. Six is a
    // minimum for the password, as other tests log in with the seven characters of "secret1".
    const std::vector<Case> cases = {
        {"", "", "Please Enter Mobile Number And Password!"},
        {"", "secret1", "Mobile Number Cannot Be Empty!"},
        {"9876543210", "", "Password Cannot Be Empty!"},
        {"987654321", "1", "Mobile Number Should be of 10 Digits!"},
        {"9876543210", "12345", "Password Should be of 6 Digits!"},
        {"98765432\xC3\xA9", "123456", "Mobile Number Should be of 10 Digits!"},  // é is one unit
        {"98765432\xF0\x9F\x98\x80", "123456", ""},                              // an emoji is two
        {"          ", "      ", ""},                                              // nothing trimmed
        {"9876543210", "123456", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.mobile + "' / '" + c.password + "'");
        LoginScreen m;
        // The failing reply keeps valid rows from logging in; these rows are judged by the request
        // that was sent.
        m.server.reply(kLogin, {500, ""});
        m.login(c.mobile, c.password);
        // This key is written on each tap, before the rules are applied, so a refused form changes
        // it too.
        EXPECT_EQ(m.game.store().getString("fb_login_from"), "none");
        m.settle();
        if (!c.message.empty()) {
            EXPECT_EQ(m.message(), c.message);
            // The list includes probes, so a refused form does not even start the connection
            // check.
            EXPECT_TRUE(m.server.requests().empty());
            EXPECT_EQ(m.game.store().getString("fb_name"), "x") << "nothing cleared";
            continue;
        }
        ASSERT_EQ(m.posts(kLogin), 1u);
        const auto form = m.server.requestsTo(kLogin)[0];
        // The vectors are compared in order, so moving a field within the form fails here as well.
        EXPECT_EQ(form.fieldNames(), (std::vector<std::string>{"user_mobile", "password"}));
        EXPECT_EQ(form.field("user_mobile"), c.mobile);
        EXPECT_EQ(form.field("password"), c.password);
        EXPECT_TRUE(m.socialCleared());
        // The other valid password is six spaces, which is no distinctive text to search a log
        // for.
        if (c.password == "123456") {
            EXPECT_FALSE(m.game.log().contains("123456")) << "the password stays out of the log";
        }
    }
}

TEST(Login, TheRequestsOutcomeDecidesTheCanvasAndTheBusyModalAlwaysHides) {
    struct Case {
        std::string what;
        int probe;
        Reply answer;
        std::string canvas, message;
    };
    // The last row scripts a successful login behind a failed probe, so a post sent in spite of
    // the probe would show up as a login. A failed request and an unreadable reply both leave the
    // login canvas without a message.
    const std::vector<Case> cases = {
        {"success", 200, {200, reply("success", "welcome")}, "MainCanvas", ""},
        {"refused", 200, {200, reply("failed", "Wrong Password!")}, "LoginCanvas", "Wrong Password!"},
        {"failed", 200, {500, ""}, "LoginCanvas", ""},
        {"not JSON", 200, {200, "<html>"}, "LoginCanvas", ""},
        {"no connection", 404, {200, reply("success", "welcome")}, "LoginCanvas", "Oops, no Internet Connection!"},
    };
    for (const bool guest : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what + (guest ? " (guest)" : ""));
            LoginScreen m;
            if (c.what == "not JSON") m.game.expectErrors("the reply is not a JSON object");
            // The 0.2 s delay keeps the attempt pending, so the busy modal can be seen before
            // settle() lets it finish.
            m.server.reply("probe", {c.probe, "", 0.2});
            m.server.reply(guest ? kGuest : kLogin, c.answer);
            if (guest) m.guest("REF42");
            else m.login("9876543210", "secret1");
            EXPECT_TRUE(m.shown("logginInModal"));
            m.settle();
            EXPECT_FALSE(m.shown("logginInModal"));
            EXPECT_EQ(m.canvas(), c.canvas);
            EXPECT_EQ(m.message(), c.message);
            // A probe status of 404 stops the attempt before its form is posted; the other rows
            // post exactly once.
            EXPECT_EQ(m.posts(guest ? kGuest : kLogin), c.probe == 200 ? 1u : 0u);
            EXPECT_EQ(m.game.store().getString("isLoggedIn"), c.what == "success" ? "true" : "false");
            if (c.what == "success") {
                EXPECT_EQ(m.text("username"), "Asha");
            }
            if (c.canvas == "LoginCanvas") {
                EXPECT_EQ(m.game.component<engine::InputField>(guest ? "referralCodeTextLogin" : "loginMobileNumber").text(),
                          guest ? "REF42" : "9876543210")
                    << "the form keeps its contents";
            }
        }
}

// Two attempts on the same form: the first is refused late, after the second has logged in.
TEST(Login, ALateRefusalOfAnEarlierAttemptLeavesTheNewerLoginShown) {
    for (const bool guest : {false, true}) {
        SCOPED_TRACE(guest ? "guest" : "login");
        LoginScreen m;
        // The reply depends on the form's content, not on the order of arrival: "wrong1" is
        // refused after a second, while "secret1" succeeds at once and overtakes it.
        m.server.handle(guest ? kGuest : kLogin, [guest](const testing_support::ReceivedRequest& r) {
            const bool first = r.field(guest ? "sponsor_id" : "password") == "wrong1";
            return first ? Reply{200, reply("failed", "Wrong Password!"), 1.0} : Reply{200, reply("success", "welcome")};
        });
        // The controllers are called directly, so the second attempt starts without a tap while
        // the first is still pending.
        const auto attempt = [&](const std::string& text) {
            if (guest) {
                m.type("referralCodeTextLogin", text);
                m.guestController().doGuestLogin();
            } else {
                m.type("loginMobileNumber", "9876543210");
                m.type("loginPassword", text);
                m.game.component<game::LoginController>("LoginController").doLogin();
            }
        };
        attempt("wrong1");
        // The first attempt must have passed its probe and begun its post before the fields are
        // overwritten; otherwise the two requests might not overlap in the way the test needs.
        ASSERT_TRUE(m.until([&] { return m.game.log().contains(guest ? "POST guest_login_new.php" : "POST login.php"); }));
        attempt("secret1");
        // By now the refusal has arrived too. If it were applied, the canvas would be back at the
        // login with "Wrong Password!" showing.
        m.settle();
        EXPECT_EQ(m.game.store().getString("isLoggedIn"), "true");
        EXPECT_EQ(m.canvas(), "MainCanvas");
        EXPECT_EQ(m.message(), "");
        EXPECT_FALSE(m.shown("logginInModal"));
    }
}

// A tap refused by the checks while an earlier attempt's probe runs leaves that attempt
// posting what was checked at its own tap.
TEST(Login, ATapRefusedDuringAnEarlierProbeLeavesThatAttemptsCheckedValues) {
    struct Case {
        bool guest;
        std::string mobile, password;  // the second tap's form; for a guest, password is the code
        std::string message;
    };
    const std::vector<Case> cases = {
        {false, "9876543210", "123", "Password Should be of 6 Digits!"},
        {false, "1111111111", "", "Password Cannot Be Empty!"},
        {false, "12", "secret2", "Mobile Number Should be of 10 Digits!"},
        {true, "", "", "Referral Code cannnot Be Empty!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        LoginScreen m;
        testing_support::ReplyGate gate;
        // The probe's answer waits for gate.open(), so the second tap falls inside the first
        // attempt's check however fast the machine is.
        m.server.handle("probe", [wait = gate.waiter()](const auto&) {
            wait();
            return Reply{200, "ok"};
        });
        m.server.reply(c.guest ? kGuest : kLogin, {200, reply("failed", "no")});
        if (c.guest) m.guest("REF42");
        else m.login("9876543210", "secret1");
        // The first probe has to reach the server before the second tap, or the refusal would not
        // fall within a running attempt.
        ASSERT_TRUE(m.until([&] { return !m.server.requestsTo("probe").empty(); }));
        if (c.guest) {
            m.guest(c.password);
        } else {
            m.login(c.mobile, c.password);
        }
        // The refusal is shown right away, while the first attempt is still held at the gate.
        EXPECT_EQ(m.message(), c.message);
        gate.open();
        m.settle();
        const auto posted = m.server.requestsTo(c.guest ? kGuest : kLogin);
        // One post means that the refused tap neither cancelled the first attempt nor added one of
        // its own.
        ASSERT_EQ(posted.size(), 1u);
        if (c.guest) {
            EXPECT_EQ(posted[0].field("sponsor_id"), "REF42");
        } else {
            // In the second row the field reads "1111111111" by the time of the post, yet
            // "9876543210" is sent: the values are fixed at the tap and not read again after the
            // probe.
            EXPECT_EQ(posted[0].field("user_mobile"), "9876543210");
            EXPECT_EQ(posted[0].field("password"), "secret1");
        }
    }
}

TEST(GuestLogin, AnEmptyCodeIsRefusedAndTheFormCarriesTheStoredValuesOfWhenTheRequestStarts) {
    LoginScreen m;
    m.guest("");
    EXPECT_EQ(m.message(), "Referral Code cannnot Be Empty!");
    EXPECT_EQ(m.game.store().getString("fb_login_from"), "none");
    m.settle();
    EXPECT_TRUE(m.server.requests().empty());

    // The 0.3 s delay leaves time to change the store between the tap and the building of the
    // form.
    m.server.reply("probe", {200, "", 0.3});
    m.server.reply(kGuest, {200, reply("failed", "no")});
    m.guest(" ");  // one space is a code
    // The social keys are emptied at the tap, before the probe is answered. The email written next
    // therefore survives and reaches the form.
    EXPECT_TRUE(m.socialCleared());
    m.game.store().setString("fb_email", "late@example.com");  // written while the probe runs
    m.settle();
    ASSERT_EQ(m.posts(kGuest), 1u);
    const auto form = m.server.requestsTo(kGuest)[0];
    // Stored values are read when the post starts, after the probe, whereas the typed code comes
    // from the tap.
    EXPECT_EQ(form.fieldNames(), (std::vector<std::string>{"device_unique_id", "online_login_type", "u_id", "fb_user_id",
                                                           "fb_image", "fb_name", "fb_email", "is_guest_login_done",
                                                           "fb_image_texture", "sponsor_id"}));
    EXPECT_EQ(form.field("online_login_type"), "guest");
    EXPECT_EQ(form.field("fb_email"), "late@example.com");
    EXPECT_EQ(form.field("is_guest_login_done"), "1");
    EXPECT_EQ(form.field("sponsor_id"), " ");
    EXPECT_EQ(form.field("device_unique_id"), m.game.application().deviceId());
}

TEST(GuestLogin, TheSilentRefreshShowsNoModalAndARefusalLeavesTheMainMenu) {
    struct Case {
        Reply answer;
        std::string canvas, message;
    };
    const Case cases[] = {{{200, reply("success", "ok")}, "MainCanvas", ""},
                          {{200, reply("failed", "Session Expired")}, "LoginCanvas", "Session Expired"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvas);
        // The silent refresh needs a logged-in account, so this test stores one and launches the
        // scene itself instead of using LoginScreen.
        mainscene_testing::BackedMainScene m;
        m.storeAccount();
        m.game.store().setString("online_login_type", "facebook");
        m.game.store().setString("fb_name", "Ravi K");
        m.server.reply("checkGuestLoginNew.php", {200, reply("success", "ok")});
        m.server.reply(kGuest, c.answer);
        m.launch();
        m.game.runFor(0.3);
        m.settle();
        ASSERT_EQ(m.canvas(), "MainCanvas");
        // The type is stored again after the launch, so the form check below does not depend on
        // what the start of the scene wrote.
        m.game.store().setString("online_login_type", "facebook");
        m.game.component<game::GuestLoginController>("GuestLoginController").DoGuestLoginMethodNew(false);
        EXPECT_FALSE(m.shown("logginInModal"));
        m.settle();
        EXPECT_EQ(m.canvas(), c.canvas);
        EXPECT_EQ(m.message(), c.message);
        // The count covers the launch as well: the start asked checkGuestLoginNew.php and posted
        // nothing to this address.
        ASSERT_EQ(m.posts(kGuest), 1u);
        const auto form = m.server.requestsTo(kGuest)[0];
        EXPECT_EQ(form.field("online_login_type"), "facebook") << "no clearing";
        // The refresh goes out with an empty code, which the guest login button would have
        // refused.
        EXPECT_EQ(form.field("sponsor_id"), "") << "nothing typed since the scene loaded";
    }
}

TEST(GuestLogin, EntriesWithoutValidationAndTheOlderGuestLogin) {
    LoginScreen m;
    m.server.reply(kLogin, {200, reply("failed", "Wrong Password!")});
    m.login("98765", "1");  // fails validation, but the values are read
    m.game.click("CancelNoInternetButton");
    m.game.runFor(0.3);
    // This entry skips both the rules and the busy modal, and posts the values kept from the
    // refused tap: "98765" goes out although it has five digits. The social keys are still reset,
    // as the login type shows.
    m.game.component<game::LoginController>("LoginController").doLoginWithoutPopup();
    EXPECT_FALSE(m.shown("logginInModal"));
    EXPECT_EQ(m.game.store().getString("online_login_type"), "guest");
    m.settle();
    ASSERT_EQ(m.posts(kLogin), 1u);
    EXPECT_EQ(m.server.requestsTo(kLogin)[0].field("user_mobile"), "98765");
    EXPECT_EQ(m.message(), "Wrong Password!");

    // The older guest login: the device id alone; a refusal shows the login without a message.
    m.game.click("CancelNoInternetButton");
    m.game.runFor(0.3);
    m.server.reply(kGuest, {200, R"({"res":"failed","message":"no"})"});
    // The argument decides whether the busy modal shows. The reply carries a message, but this
    // entry drops it and only returns to the login canvas.
    m.guestController().DoGuestLoginMethod(true);
    EXPECT_TRUE(m.shown("logginInModal"));
    m.settle();
    ASSERT_EQ(m.posts(kGuest), 1u);
    EXPECT_EQ(m.server.requestsTo(kGuest)[0].fieldNames(), std::vector<std::string>{"device_unique_id"});
    EXPECT_FALSE(m.shown("logginInModal"));
    EXPECT_EQ(m.message(), "");
    EXPECT_EQ(m.canvas(), "LoginCanvas");

    m.server.reply(kGuest, {200, reply("success", "ok")});
    m.guestController().DoGuestLoginMethod(false);
    m.settle();
    EXPECT_EQ(m.canvas(), "MainCanvas");
    EXPECT_EQ(m.text("username"), "Asha");
}

TEST(LoginCanvasInitialization, APendingInvitationOpensRegistrationOncePerSceneLoad) {
    mainscene_testing::BackedMainScene m;
    m.game.store().setString("soundMuted", "false");
    m.launch();
    m.game.store().setString("isInvitedBySet", "true");  // a link arrived while loading
    m.game.runFor(0.3);
    EXPECT_EQ(m.canvas(), "LoginCanvas");
    EXPECT_TRUE(m.shown("RegisterAccountPanel"));
    // Hidden by hand, so that a second opening later in the same scene load could be noticed.
    m.game.object("RegisterAccountPanel").setActive(false);

    // The canvas showing again in the same scene load opens nothing.
    m.game.store().setString("isLoggedIn", "true");
    m.game.object("settingsPanel").setActive(true);
    m.game.object("MainCanvas").setActive(true);
    m.game.object("LoginCanvas").setActive(false);
    ASSERT_TRUE(m.game.click("LogoutButton"));
    // The flag is set after the logout because logging out resets it; set earlier, it would be
    // gone and the check below would prove nothing.
    m.game.store().setString("isInvitedBySet", "true");
    EXPECT_EQ(m.canvas(), "LoginCanvas");
    m.game.runFor(0.3);
    EXPECT_FALSE(m.shown("RegisterAccountPanel"));

    // Without an invitation pending nothing opens.
    mainscene_testing::BackedMainScene plain;
    plain.launch();
    plain.game.runFor(0.3);
    EXPECT_EQ(plain.canvas(), "LoginCanvas");
    // The canvas has already looked for an invitation by now and does not look again, so the flag
    // stays without effect for the rest of this load.
    plain.game.store().setString("isInvitedBySet", "true");  // too late for this load
    plain.game.runFor(0.3);
    EXPECT_FALSE(plain.shown("RegisterAccountPanel"));
}

}  // namespace
