/*
 * Walks the forgotten-password screen through its two steps, requesting a code for a number and
 * then setting the new password with that code. Reset opens the panel from the login, toCodeStep()
 * brings it to the second step, and the tests read back the posted forms, the popup, the
 * containers and the click sounds. Replies are scripted on the loopback server before the press
 * that uses them, with "" standing for the connection probe made ahead of a step's post.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainscene/menus/panel_opener.hpp"
#include "tests/game/mainscene/accounts_fixture.hpp"

namespace {

using testing_support::Reply;
using Strings = std::vector<std::string>;

constexpr const char* kSendOtp = "send_otp_forgot.php";
constexpr const char* kReset = "forgot_pass.php";

struct Reset : mainscene_testing::Accounts {
    Reset() {
        toLogin();
        // clicks() needs audible sound, while BackedMainScene stores "true" for soundMuted.
        game.store().setString("soundMuted", "false");
        tap("OpenForgotPasswordButton");
        EXPECT_TRUE(shown("ForgotPasswordPanel"));
    }
    void details(const std::string& mobile, const std::string& password, const std::string& confirm) {
        type("forgotMobileNumber", mobile);
        type("forgotNewPassword", password);
        type("forgotConfirmPassword", confirm);
    }
    // The password set here is the one that step 2 has to send, whatever the field holds by then.
    void toCodeStep() {
        server.reply(kSendOtp, {200, R"({"res":"success","message":"sent"})"});
        details("9876543210", "n3wPass", "n3wPass");
        submit("SendOtpForgotButton");
        ASSERT_TRUE(onCodeStep());
    }
    bool onCodeStep() { return shown("ForgotOtpContainer") && !shown("ForgotMainContainer"); }
    // A running total since the game started, so compare it with a count taken earlier.
    int clicks() { return static_cast<int>(game.audio().count("Audio/buttonclick1")); }
};

TEST(PasswordReset, TheFirstFailingCheckIsShownAndNothingIsSent) {
    struct Case {
        std::string mobile, password, confirm, message;  // "" = passes
    };
    // The first row breaks several rules at once and reports the missing field, so that check
    // leads. "Secret" and "secret" differ only in case and still do not match. "secret " has 7
    // characters, passes the length check and fails the comparison, so the blank is not trimmed.
    const std::vector<Case> cases = {
        {"98765", "abc", "", "All fields are required!"},
        {"987654321", "123456", "123456", "Mobile Number Should be of 10 Digits!"},
        {"9876543210", "12345", "12345", "New Password Should be of 6 Digits!"},
        {"9876543210", "123456", "12345", "Confirm Password Should be of 6 Digits!"},
        {"9876543210", "Secret", "secret", "New Password And Confirm Password does not match!"},
        {"9876543210", "secret", "secret ", "New Password And Confirm Password does not match!"},
        {"abcdefghij", "secret", "secret", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile + " / " + c.password + " / " + c.confirm);
        Reset r;
        // A refusal gives the row that passes a popup to check, and keeps it on step 1 like the
        // others.
        r.server.reply(kSendOtp, {200, R"({"res":"failed","message":"No such number"})"});
        r.details(c.mobile, c.password, c.confirm);
        r.submit("SendOtpForgotButton");
        EXPECT_TRUE(r.messageAnimated());
        if (c.message.empty()) {
            EXPECT_EQ(r.posts(kSendOtp), 1u);
            EXPECT_EQ(r.message(), "No such number");
        } else {
            EXPECT_EQ(r.message(), c.message);
            EXPECT_EQ(r.posts(kSendOtp), 0u);
        }
        EXPECT_FALSE(r.onCodeStep());
    }
}

TEST(PasswordReset, BothStepsSendTheirFieldsAndLeaveTheAccountAlone) {
    Reset r;
    // A marker for the account: the success reply below carries a user named "Asha", which a reset
    // must not store.
    r.game.store().setString("u_f_name", "Stored");
    r.toCodeStep();
    EXPECT_EQ(r.lastForm(kSendOtp), (Strings{"user_mobile=9876543210", "otp_type=forgot_password"}));
    // Changed after the code request; the second form still has to carry n3wPass, the password
    // remembered from step 1.
    r.type("forgotNewPassword", "other99");
    r.type("forgotOtp", "8642");
    r.server.reply(kReset, {200, mainscene_testing::reply("success", "Password changed")});
    r.submit("ForgotPasswordButton");
    EXPECT_EQ(r.lastForm(kReset), (Strings{"user_mobile=9876543210", "new_password=n3wPass", "entered_otp=8642",
                                           "otp_type=forgot_password"}));
    EXPECT_EQ(r.game.store().getString("u_f_name"), "Stored");
    // A finished reset does not log the player in.
    EXPECT_NE(r.game.store().getString("isLoggedIn"), "true");
    r.expectNotLogged({"n3wPass", "other99", "8642"});
}

TEST(PasswordReset, StepTwoOutcomes) {
    struct Case {
        std::string what;
        Reply answer;
        bool reset;
        std::string message;
        bool animated;
    };
    // Only the exact text "success" counts: "success " with its trailing blank is handled as a
    // refusal and shows its message.
    const std::vector<Case> cases = {
        {"success", {200, R"({"res":"success","message":"Password changed"})"}, true, "Password changed", false},
        {"refusal", {200, R"({"res":"failed","message":"Wrong OTP"})"}, false, "Wrong OTP", false},
        {"case differs", {200, R"({"res":"success ","message":"nearly"})"}, false, "nearly", false},
        {"http error", {500, ""}, false, "Unabel to connect to server, Please try after sometime!", true},
        {"not JSON", {200, "nope"}, false, "Unabel to connect to server, Please try after sometime!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset r;
        if (c.what == "not JSON") r.game.expectErrors("the reply is not a JSON object");
        r.toCodeStep();
        // Put up first so that the check below can tell which outcomes take it down; after an HTTP
        // error it stays.
        r.game.component<game::PanelOpener>("PanelOpener").OpenLoadingPanel("Loading");
        // Taken after the way to step 2, so clicks made on that way do not count.
        const int clicksBefore = r.clicks();
        r.server.reply(kReset, c.answer);
        r.type("forgotOtp", "8642");
        r.tap("ForgotPasswordButton");
        r.settle();
        EXPECT_FALSE(r.shown("ForgotUpdatingWithdrawalModal"));
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(r.messageAnimated(), c.animated);
        EXPECT_EQ(r.shown("loadingModal"), c.what == "http error");
        if (c.reset) {
            // Closing with its click while the message already shows.
            EXPECT_EQ(r.clicks(), clicksBefore + 1);
            // The panel is still visible here because closing takes time; the message did not wait
            // for it. After another 0.25 it is gone.
            EXPECT_TRUE(r.shown("ForgotPasswordPanel"));
            r.game.runFor(0.25);
            EXPECT_FALSE(r.shown("ForgotPasswordPanel"));
            r.tap("OpenForgotPasswordButton");
            // Reopening starts at step 1 again, but the number typed before is kept.
            EXPECT_FALSE(r.onCodeStep());
            EXPECT_EQ(r.typed("forgotMobileNumber"), "9876543210");
        } else {
            EXPECT_TRUE(r.onCodeStep());
            EXPECT_EQ(r.typed("forgotOtp"), "8642");
        }
    }
}

TEST(PasswordReset, StepOneOutcomes) {
    struct Case {
        std::string what;
        Reply answer;
        bool advances;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"refusal", {200, R"({"res":"failed","message":"No such number"})"}, false, "No such number"},
        {"case differs", {200, R"({"res":"SUCCESS","message":"nearly"})"}, false, "nearly"},
        {"http error", {502, ""}, false, "Unabel to connect to server, Please try after sometime!"},
        {"no connection", {200, ""}, false, "Oops, no Internet Connection!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset r;
        // The probe fails, so the code request is not reached and the answer given for it in the
        // table has no effect.
        if (c.what == "no connection") r.server.reply("", {500, ""});
        r.server.reply(kSendOtp, c.answer);
        r.details("9876543210", "n3wPass", "n3wPass");
        // A plain tap returns while the request is under way, which is when the modal and its text
        // can be checked.
        r.tap("SendOtpForgotButton");
        EXPECT_TRUE(r.shown("ForgotUpdatingWithdrawalModal"));
        EXPECT_EQ(r.text("ForgotUpdatingModalText"), "Sending OTP...");
        r.settle();
        EXPECT_FALSE(r.shown("ForgotUpdatingWithdrawalModal"));
        EXPECT_EQ(r.onCodeStep(), c.advances);
        EXPECT_EQ(r.message(), c.message);
    }
}

TEST(PasswordReset, StepTwoProbesFirstAndADoublePressPostsOnce) {
    Reset r;
    r.toCodeStep();
    // The code field is empty as well, so the message shows which check comes first: the
    // connection, then the code.
    r.server.reply("", {500, ""});
    r.submit("ForgotPasswordButton");
    EXPECT_EQ(r.message(), "Oops, no Internet Connection!");
    r.server.reply("", {200, "ok"});
    r.submit("ForgotPasswordButton");
    EXPECT_EQ(r.message(), "OTP Cannot be empty!");
    EXPECT_EQ(r.posts(kReset), 0u);

    // The slow probe keeps the step busy long enough for the second tap to fall into it.
    r.server.reply("", {200, "ok", 0.3});
    r.server.reply(kReset, {200, R"({"res":"failed","message":"Wrong OTP"})"});
    r.type("forgotOtp", "8642");
    r.tap("ForgotPasswordButton");
    r.tap("ForgotPasswordButton");
    r.settle();
    EXPECT_EQ(r.posts(kReset), 1u);
}

}  // namespace
