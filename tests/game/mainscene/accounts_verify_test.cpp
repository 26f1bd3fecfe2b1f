/*
 * Covers checking a mobile number from the main menu: the invite entry that leads to the screen,
 * the request for a code and its confirmation. Verify performs the entry in its constructor, while
 * tests of the entry itself start from plain Accounts and tap it themselves. Two probes are
 * involved and are scripted apart: the entry asks "probe", the two steps of the screen ask "". A
 * success in the second step replaces the stored account, after which the entry opens the invite
 * panel directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainscene/menus/panel_opener.hpp"
#include "tests/game/mainscene/accounts_fixture.hpp"

namespace {

using mainscene_testing::reply;
using testing_support::Reply;
using Strings = std::vector<std::string>;

constexpr const char* kSendOtp = "send_otp_api.php";
constexpr const char* kVerify = "verify_mobile.php";

// The main menu of an account whose number is not verified, the verification screen opened
// from the invite-and-earn entry.
struct Verify : mainscene_testing::Accounts {
    // The flag has to be "0" before the tap, since it decides which of the two panels the entry
    // opens. settle() lets the entry's connection check answer, and the extra 0.25 gives the panel
    // time to open.
    Verify() {
        toMainMenu();
        game.store().setString("is_mobile_verified", "0");
        tap("InviteAndEarnButton");
        settle();
        game.runFor(0.25);
        EXPECT_TRUE(shown("VerifyMobilePanel"));
        EXPECT_FALSE(shown("InviteAndEarnPanel"));
    }
    // Leaves 9876543210 as the remembered number, which the confirmation sends later.
    void toCodeStep() {
        server.reply(kSendOtp, {200, R"({"res":"success","message":"sent"})"});
        type("MobileVal", "9876543210");
        submit("SendOtpButton");
        ASSERT_TRUE(onCodeStep());
    }
    bool onCodeStep() { return shown("VerifyOtpContainer") && !shown("VerifyMainContainer"); }
    // Puts the loading modal up by hand, so that a test can tell whether an answer closes it.
    void loadingOn() { game.component<game::PanelOpener>("PanelOpener").OpenLoadingPanel("Loading"); }
};

TEST(VerifyMobile, NumberChecksComeAfterTheProbe) {
    struct Case {
        std::string mobile;
        bool connected;
        std::string message;  // "" = sent
    };
    // The first row is both empty and offline and reports the connection, so the probe comes
    // first. The length is only a minimum: 15 digits pass, and so do ten letters. The row with the
    // two-byte character is 10 bytes long but 9 characters, and is refused.
    const std::vector<Case> cases = {
        {"", false, "Oops, no Internet Connection!"},
        {"", true, "Mobile Number Cannot be empty!"},
        {"987654321", true, "Mobile Number Should be of 10 digits!"},
        {"98765432\xC3\xA9", true, "Mobile Number Should be of 10 digits!"},
        {"abcdefghij", true, ""},
        {"987654321012345", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        Verify v;
        if (!c.connected) v.server.reply("", {500, ""});
        v.server.reply(kSendOtp, {200, R"({"res":"failed","message":"Try later"})"});
        v.type("MobileVal", c.mobile);
        v.submit("SendOtpButton");
        EXPECT_TRUE(v.messageAnimated());
        EXPECT_EQ(v.posts(kSendOtp), c.message.empty() ? 1u : 0u);
        // A row that passes the checks is answered with a refusal, so it too ends in a popup and
        // stays on the number step.
        EXPECT_EQ(v.message(), c.message.empty() ? "Try later" : c.message);
        EXPECT_FALSE(v.onCodeStep());
    }
}

// Step 2 sends the number of the code request; success closes and resets the screen, shows
// the message without animation and stores the returned user, header included.
TEST(VerifyMobile, SuccessReplacesTheAccountInOrder) {
    Verify v;
    v.toCodeStep();
    EXPECT_EQ(v.lastForm(kSendOtp), (Strings{"u_id=77", "user_mobile=9876543210"}));
    v.loadingOn();
    // Overwritten after the code request; the confirmation must still send the first number.
    v.type("MobileVal", "1111111111");
    v.type("OtpVal", "9753");
    // The user in this reply has the flag "1", the name "Asha" and the coins "00450", which are
    // the values checked below.
    v.server.reply(kVerify, {200, reply("success", "Verified")});
    v.tap("VerifyMobileButton");
    v.settle();
    EXPECT_EQ(v.lastForm(kVerify), (Strings{"u_id=77", "user_mobile=9876543210", "entered_otp=9753"}));
    EXPECT_EQ(v.message(), "Verified");
    EXPECT_FALSE(v.messageAnimated());
    EXPECT_FALSE(v.shown("loadingModal"));
    EXPECT_FALSE(v.shown("VerifyUpdatingWithdrawalModal"));
    EXPECT_EQ(v.game.store().getString("is_mobile_verified"), "1");
    EXPECT_EQ(v.text("username"), "Asha");
    // The amount is shown as the text received, with its leading zeros; a conversion to a number
    // would give 450.
    EXPECT_EQ(v.text("CoinsAmount"), "00450");
    v.game.runFor(0.25);
    EXPECT_FALSE(v.shown("VerifyMobilePanel"));
    // activeSelf is needed because the closed panel makes shown() false for both containers.
    EXPECT_TRUE(v.game.object("VerifyMainContainer").activeSelf());
    EXPECT_FALSE(v.game.object("VerifyOtpContainer").activeSelf());
    v.expectNotLogged({"9753"});

    // The entry now goes through.
    v.tap("InviteAndEarnButton");
    // Checked straight after the tap, with no settle(): a verified account does not have to wait
    // for the connection check.
    EXPECT_TRUE(v.shown("InviteAndEarnPanel"));
}

TEST(VerifyMobile, ReplyOutcomesOfEachStep) {
    // The steps differ in animation, hence two columns: step 1 animates all four popups, step 2
    // only those for a failed connection.
    struct Case {
        std::string what;
        Reply answer;
        std::string message;
        bool animatedStep1, animatedStep2;
    };
    const std::string unreachable = "Unabel to connect to server, Please try after sometime!";
    const std::vector<Case> cases = {
        {"refusal", {200, R"({"res":"failed","message":"Wrong"})"}, "Wrong", true, false},
        {"case differs", {200, reply("Success", "nearly")}, "nearly", true, false},
        {"http error", {500, ""}, unreachable, true, true},
        {"not JSON", {200, "x"}, unreachable, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each step gets its own block, so the first game and server are destroyed before the
            // second pair is built.
            Verify v;
            if (c.what == "not JSON") v.game.expectErrors("the reply is not a JSON object");
            v.loadingOn();
            v.server.reply(kSendOtp, c.answer);
            v.type("MobileVal", "9876543210");
            v.submit("SendOtpButton");
            EXPECT_FALSE(v.onCodeStep());
            EXPECT_FALSE(v.shown("VerifyUpdatingWithdrawalModal"));
            EXPECT_EQ(v.message(), c.message);
            EXPECT_EQ(v.messageAnimated(), c.animatedStep1);
            // The HTTP error is the one outcome that leaves the loading modal standing, in this
            // step as in the next.
            EXPECT_EQ(v.shown("loadingModal"), c.what == "http error");
        }
        {
            Verify v;
            if (c.what == "not JSON") v.game.expectErrors("the reply is not a JSON object");
            v.toCodeStep();
            v.loadingOn();
            v.server.reply(kVerify, c.answer);
            v.type("OtpVal", "9753");
            v.submit("VerifyMobileButton");
            EXPECT_TRUE(v.onCodeStep());
            EXPECT_EQ(v.typed("OtpVal"), "9753");
            EXPECT_FALSE(v.shown("VerifyUpdatingWithdrawalModal"));
            EXPECT_EQ(v.message(), c.message);
            EXPECT_EQ(v.messageAnimated(), c.animatedStep2);
            EXPECT_EQ(v.shown("loadingModal"), c.what == "http error");
            // Matters most for the "Success" row, whose reply contains a verified user that must
            // not be stored.
            EXPECT_EQ(v.game.store().getString("is_mobile_verified"), "0");
        }
    }
}

TEST(VerifyMobile, CodeStepProbesFirstThenNeedsACode) {
    Verify v;
    v.toCodeStep();
    // No code has been typed, so both checks would fail; the popup names the connection first and
    // the empty code only once the probe answers.
    v.server.reply("", {500, ""});
    v.submit("VerifyMobileButton");
    EXPECT_EQ(v.message(), "Oops, no Internet Connection!");
    v.server.reply("", {200, "ok"});
    v.submit("VerifyMobileButton");
    EXPECT_EQ(v.message(), "OTP Cannot be empty!");
    EXPECT_EQ(v.posts(kVerify), 0u);
}

TEST(VerifyMobile, ADoublePressDuringASlowProbePostsOnce) {
    Verify v;
    // Slowed after construction, so only the probe of this step is held open while the second tap
    // arrives.
    v.server.reply("", {200, "ok", 0.3});
    v.server.reply(kSendOtp, {200, R"({"res":"success","message":"sent"})"});
    v.type("MobileVal", "9876543210");
    v.tap("SendOtpButton");
    v.tap("SendOtpButton");
    v.settle();
    EXPECT_EQ(v.posts(kSendOtp), 1u);
    EXPECT_TRUE(v.onCodeStep());
}

TEST(VerifyMobile, TheEntryTappedAgainWhileItsCheckRunsOpensTheScreenOnce) {
    // Verify would already have tapped the entry once and spoiled the counts, so this starts from
    // the main menu.
    mainscene_testing::Accounts a;
    a.toMainMenu();
    a.game.store().setString("is_mobile_verified", "0");
    // The click sound is counted below and needs the sound on.
    a.game.store().setString("soundMuted", "false");
    a.server.reply("probe", {200, "ok", 0.3});
    // Requests and sounds from reaching the menu are dropped here, so the counts of 1 belong to
    // the two taps alone.
    a.server.clearRequests();
    a.game.audio().clear();
    a.tap("InviteAndEarnButton");
    a.tap("InviteAndEarnButton");
    a.settle();
    a.game.runFor(0.25);
    a.settle();
    EXPECT_TRUE(a.shown("VerifyMobilePanel"));
    EXPECT_FALSE(a.shown("SharedCheckingConnectionPanel"));
    EXPECT_EQ(a.posts("probe"), 1u);
    EXPECT_EQ(a.game.audio().count("Audio/buttonclick1"), 1u) << "opened once";
}

TEST(VerifyMobile, AScreenOpenedOrTheMenuLeftWhileTheEntrysCheckRunsKeepsItShut) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*meanwhile)(mainscene_testing::Accounts&);
        const char* shownInstead;
    };
    const Case cases[] = {
        {"statistics opened", [](mainscene_testing::Accounts& a) { a.tap("StatisticsButton"); }, "StatisticsPanel"},
        {"logged out",
         [](mainscene_testing::Accounts& a) {
             a.tap("SettingsButton");
             a.tap("LogoutButton");
         },
         "LoginCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mainscene_testing::Accounts a;
        a.toMainMenu();
        a.game.store().setString("is_mobile_verified", "0");
        // The delay keeps the check open while the row's action runs.
        a.server.reply("probe", {200, "ok", 0.3});
        a.tap("InviteAndEarnButton");
        c.meanwhile(a);
        a.settle();
        a.game.runFor(0.3);
        a.settle();
        // activeSelf is stricter than shown() here: after a logout a hidden canvas could make
        // shown() false even for a panel that had been opened.
        EXPECT_FALSE(a.game.object("VerifyMobilePanel").activeSelf());
        EXPECT_TRUE(a.shown(c.shownInstead));
        EXPECT_FALSE(a.shown("SharedCheckingConnectionPanel"));
    }
}

// A screen still closing when the entry's check answers does not hold the verification back.
TEST(VerifyMobile, AScreenStillClosingWhenTheEntrysCheckAnswersLetsTheScreenOpen) {
    mainscene_testing::Accounts a;
    a.toMainMenu();
    a.game.store().setString("is_mobile_verified", "0");
    a.tap("StatisticsButton");
    // Lets the opening finish, so the cancel below starts from a fully opened panel.
    a.game.runFor(0.3);
    ASSERT_TRUE(a.shown("StatisticsPanel"));
    a.tap("CancelStatisticsButton");
    a.tap("InviteAndEarnButton");
    a.settle();
    // Guards the premise of the test: if the panel had already closed when the check answered, the
    // case in question would not have occurred. For this reason the probe is not delayed.
    ASSERT_TRUE(a.game.object("StatisticsPanel").activeSelf()) << "the check answered after the closing";
    a.game.runFor(0.3);
    EXPECT_TRUE(a.shown("VerifyMobilePanel"));
    EXPECT_FALSE(a.shown("StatisticsPanel"));
}

TEST(VerifyMobile, CancelResetsToTheNumberStep) {
    Verify v;
    v.toCodeStep();
    v.tap("CancelVerifyMobileButton");
    v.game.runFor(0.25);
    EXPECT_FALSE(v.shown("VerifyMobilePanel"));
    v.tap("InviteAndEarnButton");
    // The account is still unverified, so reopening goes through the connection check again and
    // has to wait for it.
    v.settle();
    v.game.runFor(0.25);
    EXPECT_TRUE(v.shown("VerifyMainContainer"));
    EXPECT_FALSE(v.shown("VerifyOtpContainer"));
    // Cancelling returns to the first step but keeps the number that was typed.
    EXPECT_EQ(v.typed("MobileVal"), "9876543210");
}

}  // namespace
