/*
 * Drives the registration form through its two steps, asking for a code and registering with it,
 * against a loopback server with scripted replies. Most tests build a Registration, whose
 * constructor leaves the panel open, then script an answer with server.reply, fill the fields and
 * press a button. They go on to check the posts made, the popup text and which container is
 * showing. An answer has to be scripted before the press that needs it. The path "" is the
 * connection probe that each step makes before its own post.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainscene/accounts/registration_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/deeplink/deep_links.hpp"
#include "tests/game/mainscene/accounts_fixture.hpp"

namespace {

using mainscene_testing::reply;
using testing_support::Reply;
using Strings = std::vector<std::string>;

// Each name keys both the scripted answer and the posts read back, so the two sides of a check
// speak of the same request.
constexpr const char* kSendOtp = "send_otp_register.php";
constexpr const char* kRegister = "register.php";

// Used as a local variable with TEST, not as a TEST_F fixture, so a table test can build a fresh
// game and server for each row.
struct Registration : mainscene_testing::Accounts {
    // A constructor cannot hold an ASSERT macro, since those return from the function. A failure
    // here is reported but the test body still runs.
    Registration() {
        toLogin();
        tap("registerButton");
        EXPECT_TRUE(shown("RegisterAccountPanel"));
    }
    // All five parameters are strings, so swapped arguments still compile; keep the order mobile,
    // e-mail, name, password, referrer.
    void details(const std::string& mobile, const std::string& email, const std::string& name,
                 const std::string& password, const std::string& referrer) {
        type("registerMobileNumber", mobile);
        type("registerEmail", email);
        type("registerName", name);
        type("registerPassword", password);
        type("registerReferrerId", referrer);
    }
    // The blanks around the e-mail are deliberate: EachStepSendsItsFieldsInOrder expects them in
    // the posted form. The number has exactly 10 characters and the password 7, above the minimum
    // of 6.
    void validDetails() { details("9876543210", " ravi@example.com ", "Ravi K", "s3cret!", "123456"); }
    // The ASSERT leaves only this helper, not the calling test, so after a failure the caller goes
    // on from the wrong step.
    void toCodeStep() {
        server.reply(kSendOtp, {200, R"({"res":"success","message":"sent"})"});
        validDetails();
        submit("SendOtpRegisterButton");
        ASSERT_TRUE(shown("registerOtp"));
    }
    // Tests both containers, so a screen showing both or neither does not count. It is also false
    // once the panel is closed, because shown() asks for activity in the whole hierarchy.
    bool onCodeStep() { return shown("RegisterOtpContainer") && !shown("RegisterMainContainer"); }
};

TEST(Registration, TheFirstFailingCheckIsShownAndNothingIsSent) {
    struct Case {
        std::string mobile, email, name, password, referrer, message;  // "" = passes
    };
    // Rows that break two rules pin the order of the checks: "bad" with "12345" reports the
    // password, so its length is tested before the e-mail. In the last row the number is 8 digits
    // plus a character of two UTF-16 units, making 10, and the password is 5 plus 1, making 6.
    // Counted in bytes they would be 12 and 7.
    const std::vector<Case> cases = {
        {"98765", "a@b", "", "12", "1", "All fields are required!"},  // empty name beats the short number
        {"9876543210", "a@b", "N", "123456", "", "All fields are required!"},
        {"987654321", "a@b", "N", "123456", "1", "Mobile Number Should be of 10 Digits!"},
        {"9876543210", "bad", "N", "12345", "1", "Password Should be of 6 Digits!"},
        {"9876543210", "bad", "N", "123456", "1", "Invalid Email Address!"},
        {"abcdefghij", "a@b", "N", "123456", "1", ""},  // letters pass, exactly 10 and 6 pass
        {"98765432\xF0\x9F\x98\x80", "a@b", "N", "12345\xC3\xA9", "1", ""},  // UTF-16 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile + " / " + c.email + " / " + c.password);
        Registration r;
        // A refusal is scripted instead of a success so that a row passing the checks also ends in
        // a popup; "refused" shows that the answer came back. Rows that fail a check leave this
        // reply unused.
        r.server.reply(kSendOtp, {200, R"({"res":"failure","message":"refused"})"});
        r.details(c.mobile, c.email, c.name, c.password, c.referrer);
        r.submit("SendOtpRegisterButton");
        if (c.message.empty()) {
            EXPECT_EQ(r.posts(kSendOtp), 1u);
            EXPECT_EQ(r.message(), "refused");
        } else {
            EXPECT_EQ(r.message(), c.message);
            EXPECT_TRUE(r.messageAnimated());
            EXPECT_EQ(r.posts(kSendOtp), 0u);
            // A row stopped by a check must not leave the busy modal up.
            EXPECT_FALSE(r.shown("RegisterUpdatingWithdrawalModal"));
        }
    }
}

TEST(Registration, EmailTestFollowsEachStep) {
    struct Case {
        const char* email;
        bool valid;
    };
    // Blanks inside an address are accepted, yet "ravi@   " fails, so blanks alone do not make up
    // a host. A name in front may be bare or quoted, but a quote has to come first and be closed,
    // and an opened angle bracket needs its partner.
    const Case cases[] = {
        {"ravi@example.com", true},
        {"  ravi@example.com  ", true},
        {"ra vi@exa mple.com", true},
        {"Ravi K <ravi@example.com>", true},
        {"\"Ravi K\" <ravi@example.com>", true},
        {"\"Ravi K\" ravi@example.com", true},
        {"@example.com", false},
        {"ravi@@example.com", false},
        {"ra@vi@example.com", false},
        {"ravi@", false},
        {"ravi@   ", false},
        {"   @example.com", false},
        {"Ravi \"K\" <ravi@example.com>", false},  // a quote that is not first
        {"\"", false},
        {"\"ravi@example.com", false},  // one quote only
        {"Ravi <ravi@example.com", false},
        {"Ravi <", false},
        {"<>", false},
        {"ravi.example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(game::RegistrationController::IsValidEmail(c.email), c.valid) << c.email;
}

// The step 1 form as typed (the e-mail untrimmed), then step 2 with the remembered details,
// the code read anew and the device id, though the fields changed in between.
TEST(Registration, EachStepSendsItsFieldsInOrder) {
    Registration r;
    r.toCodeStep();
    // Comparing the whole list pins the order and also shows that the name and password are not
    // part of step 1.
    EXPECT_EQ(r.lastForm(kSendOtp),
              (Strings{"reg_mob_number=9876543210", "reg_email= ravi@example.com ", "referrer_id=123456"}));
    EXPECT_FALSE(r.shown("RegisterUpdatingWithdrawalModal"));

    // These values differ from those of step 1, so they would appear in the second form if it read
    // the fields again.
    r.type("registerName", "Changed");
    r.type("registerPassword", "changed99");
    r.type("registerOtp", "4242");
    // The refusal keeps the screen on step 2, which allows a second try with another code. Finding
    // 5151 in the last form then shows that the code is read at each press.
    r.server.reply(kRegister, {200, R"({"res":"failed","message":"Wrong OTP"})"});
    r.submit("RegisterAccountButton");
    r.type("registerOtp", "5151");
    r.server.reply(kRegister, {200, reply("success", "Welcome")});
    r.submit("RegisterAccountButton");
    ASSERT_EQ(r.posts(kRegister), 2u);
    const Strings form = r.lastForm(kRegister);
    // Has to stop the test on a mismatch: the range of six below and form[6] would run past the
    // end of a shorter list.
    ASSERT_EQ(form.size(), 7u);
    EXPECT_EQ(Strings(form.begin(), form.begin() + 6),
              (Strings{"reg_mob_number=9876543210", "reg_email= ravi@example.com ", "referrer_id=123456",
                       "reg_full_name=Ravi K", "reg_password=s3cret!", "entered_otp=5151"}));
    // With start position 0, rfind can match only at the beginning, so this is a prefix test. The
    // id has no fixed value here; the next check only asks for at least one character after the
    // equals sign.
    EXPECT_EQ(form[6].rfind("device_unique_id=", 0), 0u);
    EXPECT_GT(form[6].size(), std::string("device_unique_id=").size());
    r.expectNotLogged({"s3cret!", "4242", "5151"});
}

TEST(Registration, StepOneOutcomes) {
    struct Case {
        std::string what;
        Reply answer;
        bool advances;
        std::string message;
    };
    // The result is compared with its case: "Success" counts as a refusal and shows its own
    // message. An empty message means that no popup is up, which is what a success gives.
    const std::vector<Case> cases = {
        {"success", {200, R"({"res":"success","message":"sent"})"}, true, ""},
        {"refusal", {200, R"({"res":"failed","message":"Number taken"})"}, false, "Number taken"},
        {"case differs", {200, R"({"res":"Success","message":"nearly"})"}, false, "nearly"},
        {"http error", {500, "oops"}, false, "Unabel to connect to server, Please try after sometime!"},
        {"not JSON", {200, "<html>"}, false, "Unabel to connect to server, Please try after sometime!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Registration r;
        // The error has to be announced before the press that provokes it; only this row declares
        // one.
        if (c.what == "not JSON") r.game.expectErrors("the reply is not a JSON object");
        r.server.reply(kSendOtp, c.answer);
        r.validDetails();
        r.submit("SendOtpRegisterButton");
        EXPECT_EQ(r.onCodeStep(), c.advances);
        EXPECT_FALSE(r.shown("RegisterUpdatingWithdrawalModal"));
        EXPECT_EQ(r.message(), c.message);
        if (!c.message.empty()) {
            EXPECT_TRUE(r.messageAnimated());
        }
    }
}

TEST(Registration, StepTwoOutcomes) {
    struct Case {
        std::string what;
        Reply answer;
        bool registered;
        std::string message;
        bool animated;
    };
    // The last column separates the two kinds of popup in this step: a message from the server
    // appears without animation, a connection failure with it.
    const std::vector<Case> cases = {
        {"success", {200, reply("success", "Welcome")}, true, "Welcome", false},
        {"refusal", {200, R"({"res":"failed","message":"Wrong OTP"})"}, false, "Wrong OTP", false},
        {"case differs", {200, reply("SUCCESS", "nearly")}, false, "nearly", false},
        {"http error", {404, ""}, false, "Unabel to connect to server, Please try after sometime!", true},
        {"not JSON", {200, "[1]"}, false, "Unabel to connect to server, Please try after sometime!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Registration r;
        if (c.what == "not JSON") r.game.expectErrors("the reply is not a JSON object");
        r.toCodeStep();
        // Opened by hand so that the loadingModal check below means something; without it the
        // modal would be hidden in each row.
        r.game.component<game::PanelOpener>("PanelOpener").OpenLoadingPanel("Loading");
        r.server.reply(kRegister, c.answer);
        r.type("registerOtp", "4242");
        r.submit("RegisterAccountButton");
        EXPECT_FALSE(r.shown("RegisterUpdatingWithdrawalModal"));
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(r.messageAnimated(), c.animated);
        // Only the HTTP error leaves the loading modal up; an unreadable reply with status 200
        // closes it like a normal answer.
        EXPECT_EQ(r.shown("loadingModal"), c.what == "http error");
        // "Asha" comes from the user_info that reply() adds. The "SUCCESS" row carries the same
        // user and still has to stay on the login canvas.
        if (c.registered) {
            EXPECT_FALSE(r.shown("RegisterAccountPanel"));
            EXPECT_EQ(r.canvas(), "MainCanvas");
            EXPECT_EQ(r.game.store().getString("isLoggedIn"), "true");
            EXPECT_EQ(r.game.store().getString("u_f_name"), "Asha");
            EXPECT_EQ(r.text("username"), "Asha");
            // Reset to step 1 for the next opening.
            EXPECT_TRUE(r.game.object("RegisterMainContainer").activeSelf());
            // Read with activeSelf because the panel around it is closed, where shown() would be
            // false for both containers.
            EXPECT_FALSE(r.game.object("RegisterOtpContainer").activeSelf());
        } else {
            EXPECT_TRUE(r.onCodeStep());
            EXPECT_EQ(r.typed("registerOtp"), "4242");
            EXPECT_EQ(r.canvas(), "LoginCanvas");
        }
    }
}

TEST(Registration, StepTwoProbesBeforeTheEmptyCodeCheck) {
    Registration r;
    r.toCodeStep();
    // The code field is still empty, so this press breaks both conditions at once; the connection
    // message shows that the probe is judged first.
    r.server.reply("", {503, ""});
    r.submit("RegisterAccountButton");
    EXPECT_EQ(r.message(), "Oops, no Internet Connection!");
    r.server.reply("", {200, "ok"});
    r.submit("RegisterAccountButton");
    EXPECT_EQ(r.message(), "OTP Cannot be empty!");
    EXPECT_EQ(r.posts(kRegister), 0u);
    EXPECT_TRUE(r.onCodeStep());
}

TEST(Registration, StepOneWithoutConnectionShowsTheModalThenTheMessage) {
    Registration r;
    // The 0.3 delay holds the probe open, and a plain tap does not wait for it, so the modal can
    // be seen before settle() lets the answer in.
    r.server.reply("", {503, "", 0.3});
    r.validDetails();
    r.tap("SendOtpRegisterButton");
    EXPECT_TRUE(r.shown("RegisterUpdatingWithdrawalModal"));
    EXPECT_EQ(r.text("RegisterUpdatingModalText"), "Sending OTP...");
    r.settle();
    EXPECT_FALSE(r.shown("RegisterUpdatingWithdrawalModal"));
    EXPECT_EQ(r.message(), "Oops, no Internet Connection!");
    EXPECT_EQ(r.posts(kSendOtp), 0u);
}

// A second press while a step's probe runs does nothing.
TEST(Registration, ADoublePressDuringASlowProbePostsOnce) {
    Registration r;
    r.toCodeStep();
    r.server.reply("", {200, "ok", 0.3});
    r.server.reply(kRegister, {200, R"({"res":"failed","message":"Wrong OTP"})"});
    r.type("registerOtp", "4242");
    r.tap("RegisterAccountButton");
    r.tap("RegisterAccountButton");
    r.settle();
    EXPECT_EQ(r.posts(kRegister), 1u);
    // A second tap that started its own probe would make this 3, even if only one post followed.
    EXPECT_EQ(r.server.requestsTo("").size(), 2u);  // step 1's probe and one of step 2
    r.submit("RegisterAccountButton");  // free again once answered
    EXPECT_EQ(r.posts(kRegister), 2u);
}

TEST(Registration, ReferralFieldIsPrefilledOnlyForAnInvitation) {
    struct Case {
        std::string isSet, invitedBy, shown;
    };
    const std::vector<Case> cases = {
        {"true", "  654321 ", "654321"},
        {"false", "654321", ""},
        {"True", "654321", ""},
        {"", "654321", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isSet + "/" + c.invitedBy);
        Registration r;
        // Typed text has to be replaced on reopening; where no invitation applies the field ends
        // up empty and does not keep "typed".
        r.type("registerReferrerId", "typed");
        r.game.store().setString("isInvitedBySet", c.isSet);
        r.game.store().setString("invitedBy", c.invitedBy);
        // The constructor opened the panel before these preferences were stored, so it is closed
        // and opened again to fill the field from them.
        r.tap("CancelRegisterAccountButton");
        r.game.runFor(0.3);
        EXPECT_FALSE(r.shown("RegisterAccountPanel"));
        r.tap("registerButton");
        EXPECT_EQ(r.typed("registerReferrerId"), c.shown);
    }
}

// A link that opened the app reaches the registration form through the login canvas.
TEST(Registration, AReceivedLinkOpensRegistrationPrefilled) {
    // Uses the plain Accounts, since Registration would already have gone to the login and opened
    // the panel by a tap.
    mainscene_testing::Accounts a;
    a.game.store().setString("isLoggedIn", "false");
    // Delivered before launch(), so the link is waiting when the scene starts. "%20777%20" decodes
    // to " 777 ": the store keeps the blanks, the form shows "777".
    platform::DeepLinks::of(a.game.app()).deliver("https://ludo.example.com/?invitedBy=%20777%20&utm=x");
    a.launch();
    a.game.runFor(0.3);
    ASSERT_EQ(a.canvas(), "LoginCanvas");
    EXPECT_TRUE(a.shown("RegisterAccountPanel"));
    EXPECT_EQ(a.typed("registerReferrerId"), "777");
    EXPECT_EQ(a.game.store().getString("invitedBy"), " 777 ");
}

}  // namespace

namespace {

// Closing the panel while a request runs leaves no busy modal and no locked button behind.
TEST(Registration, ClosingDuringARequestLeavesTheScreenUsable) {
    Registration r;
    r.server.reply(kSendOtp, {200, R"({"res":"success","message":"sent"})", 0.5});
    r.validDetails();
    r.tap("SendOtpRegisterButton");
    // Waits until the server has the post, so that the cancel falls into the code request and not
    // into the probe before it.
    ASSERT_TRUE(r.until([&] { return r.posts(kSendOtp) == 1u; }));
    r.tap("CancelRegisterAccountButton");
    r.game.runFor(0.25);
    EXPECT_FALSE(r.shown("RegisterAccountPanel"));
    r.tap("registerButton");
    EXPECT_FALSE(r.shown("RegisterUpdatingWithdrawalModal"));
    r.server.reply(kSendOtp, {200, R"({"res":"failed","message":"again"})"});
    // Reopening without an invitation empties this field, and the press would then stop at the
    // required-fields check.
    r.type("registerReferrerId", "123456");
    r.submit("SendOtpRegisterButton");
    EXPECT_EQ(r.posts(kSendOtp), 2u);
    // Step 1's delayed success belongs to the closed panel; the popup has to carry the answer to
    // the new request.
    EXPECT_EQ(r.message(), "again");
}

}  // namespace
