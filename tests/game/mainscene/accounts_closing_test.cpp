#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/mainscene/accounts_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace {

using mainscene_testing::Accounts;
using testing_support::Reply;

// A reply the backend holds back until released; released at the latest when it goes away.
struct HeldReply {
    testing_support::ReplyGate gate;
    HeldReply(testing_support::LoopbackBackend& server, const std::string& file, Reply answer) {
        server.handle(file, [wait = gate.waiter(), answer](const auto&) {
            wait();
            return answer;
        });
    }
    void release() { gate.open(); }
};

// One of the one-time-code screens: how it opens on its first step and its names.
struct Screen {
    const char* name;
    std::function<void(Accounts&)> open;    // the first opening, from launch
    std::function<void(Accounts&)> reopen;  // its entry tapped again
    std::function<void(Accounts&)> fillFirstStep;
    const char* codeRequest;
    const char* sendButton;
    const char* cancelButton;
    const char* panel;
    const char* prefix;  // of its containers and busy modal
};

const Screen kScreens[] = {
    {"registration",
     [](Accounts& a) {
         a.toLogin();
         a.tap("registerButton");
     },
     [](Accounts& a) { a.tap("registerButton"); },
     [](Accounts& a) {
         a.type("registerMobileNumber", "9876543210");
         a.type("registerEmail", "ravi@example.com");
         a.type("registerName", "Ravi K");
         a.type("registerPassword", "s3cret!");
         a.type("registerReferrerId", "123456");
     },
     "send_otp_register.php", "SendOtpRegisterButton", "CancelRegisterAccountButton", "RegisterAccountPanel",
     "Register"},
    {"password reset",
     [](Accounts& a) {
         a.toLogin();
         a.tap("OpenForgotPasswordButton");
     },
     [](Accounts& a) { a.tap("OpenForgotPasswordButton"); },
     [](Accounts& a) {
         a.type("forgotMobileNumber", "9876543210");
         a.type("forgotNewPassword", "n3wPass");
         a.type("forgotConfirmPassword", "n3wPass");
     },
     "send_otp_forgot.php", "SendOtpForgotButton", "CancelForgotPasswordButton", "ForgotPasswordPanel", "Forgot"},
    {"mobile verification",
     [](Accounts& a) {
         a.toMainMenu();
         a.game.store().setString("is_mobile_verified", "0");
         a.tap("InviteAndEarnButton");
         a.settle();
         a.game.runFor(0.25);
     },
     [](Accounts& a) {
         a.tap("InviteAndEarnButton");
         a.settle();
         a.game.runFor(0.25);
     },
     [](Accounts& a) { a.type("MobileVal", "9876543210"); },
     "send_otp_api.php", "SendOtpButton", "CancelVerifyMobileButton", "VerifyMobilePanel", "Verify"},
};

// The panel closing after its cancel leaves the screen on its first step, whether a code
// request is answered meanwhile (the answer is dropped) or the send button is pressed
// meanwhile (nothing is sent): the next opening asks for the details again, free of a busy
// modal, and advances on its own reply.
TEST(OneTimeCodeScreens, ACodeStepCutShortByTheClosingLeavesTheFirstStep) {
    for (const bool pressedWhileClosing : {false, true})
        for (const auto& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + (pressedWhileClosing ? ", pressed while closing" : ", answered while closing"));
            Accounts a;
            const std::string prefix = screen.prefix;
            screen.open(a);
            ASSERT_TRUE(a.shown(screen.panel));
            screen.fillFirstStep(a);
            size_t sent = 0;
            if (pressedWhileClosing) {
                a.server.reply(screen.codeRequest, {200, R"({"res":"success","message":"sent"})", 0.1});
                a.tap(screen.cancelButton);
                a.game.click(screen.sendButton);
                a.settle();
            } else {
                HeldReply held(a.server, screen.codeRequest, {200, R"({"res":"success","message":"sent"})"});
                a.tap(screen.sendButton);
                ASSERT_TRUE(a.until([&] { return a.posts(screen.codeRequest) == 1u; }));
                a.tap(screen.cancelButton);
                held.release();
                a.settle();
                sent = 1;
            }
            a.game.runFor(0.5);
            ASSERT_FALSE(a.shown(screen.panel));
            EXPECT_EQ(a.message(), "");
            EXPECT_EQ(a.posts(screen.codeRequest), sent);

            screen.reopen(a);
            ASSERT_TRUE(a.shown(screen.panel));
            EXPECT_TRUE(a.shown(prefix + "MainContainer"));
            EXPECT_FALSE(a.shown(prefix + "OtpContainer"));
            EXPECT_FALSE(a.shown(prefix + "UpdatingWithdrawalModal"));

            // A new first step is taken and advances on its own reply.
            a.server.reply(screen.codeRequest, {200, R"({"res":"success","message":"sent"})"});
            screen.fillFirstStep(a);
            a.submit(screen.sendButton);
            EXPECT_EQ(a.posts(screen.codeRequest), sent + 1);
            EXPECT_TRUE(a.shown(prefix + "OtpContainer"));
        }
}

// A screen opened again while it closes stays open and closes on its next cancel.
TEST(AccountScreens, AScreenOpenedAgainWhileItClosesStaysOpenAndClosesLater) {
    struct Case {
        const char* name;
        std::function<void(Accounts&)> open, reopen;
        const char *cancelButton, *panel;
    };
    std::vector<Case> cases;
    for (const auto& screen : kScreens)
        cases.push_back({screen.name, screen.open, screen.reopen, screen.cancelButton, screen.panel});
    cases.push_back({"invitations",
                     [](Accounts& a) {
                         a.toMainMenu();
                         a.game.store().setString("is_mobile_verified", "1");
                         a.tap("InviteAndEarnButton");
                     },
                     [](Accounts& a) { a.tap("InviteAndEarnButton"); }, "CancelInviteAndEarnButton",
                     "InviteAndEarnPanel"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Accounts a;
        c.open(a);
        a.game.runFor(0.3);
        ASSERT_TRUE(a.shown(c.panel));
        a.tap(c.cancelButton);
        c.reopen(a);
        a.game.runFor(0.3);
        EXPECT_TRUE(a.shown(c.panel)) << "the earlier closing does not hide it";
        EXPECT_FALSE(a.game.component<engine::Animator>(c.panel).enabled);
        a.tap(c.cancelButton);
        a.game.runFor(0.2);
        EXPECT_FALSE(a.shown(c.panel));
    }
}

}  // namespace
