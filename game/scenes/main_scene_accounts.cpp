/*
 * Fills four panels that PanelOpener already holds with the widgets for registration, password
 * reset, mobile verification and inviting friends. The three code-based screens follow one path: a
 * controller is added to the panel, otpScreen creates its containers and stores them in its
 * fields, and the inputs and buttons are then parented to those containers. Taps go back to
 * PanelOpener methods through lambdas that hold a reference to it, so the navigator must outlive
 * the buttons. Its four panel pointers must be set before buildAccountScreens runs.
 */
#include "game/scenes/main_scene_accounts.hpp"

#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/forgot_password_controller.hpp"
#include "game/mainscene/accounts/registration_controller.hpp"
#include "game/mainscene/accounts/verify_mobile_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"

namespace game {

namespace {

using engine::GameObject;

// Callers store the address of the returned object in controller fields, so it must stay valid for
// as long as those controllers use it.
GameObject& box(engine::Scene& s, GameObject* parent, std::string name, bool shown) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Image>();
    o.setActive(shown);
    return o;
}

// Without a tag argument the object gets an empty tag; the mobile verification fields do so and
// are handed to their controller by pointer instead.
GameObject& input(engine::Scene& s, GameObject* parent, std::string name, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    o.add<engine::InputField>();
    return o;
}

template <class F>
GameObject& button(engine::Scene& s, GameObject* parent, std::string name, F handler) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Image>();
    o.add<engine::Button>().addListener(handler);
    return o;
}

// The containers and busy modal every one-time-code screen has, under its panel.
void otpScreen(engine::Scene& s, GameObject* panel, OtpScreen& screen, const std::string& prefix) {
    // The prefix keeps the three screens' objects apart by name: "Register" gives
    // "RegisterOtpContainer", "Forgot" gives "ForgotOtpContainer". Of the containers only
    // MainContainer starts active, so a screen begins at its details form, with the code step
    // hidden.
    screen.LoadingContainer = &box(s, panel, prefix + "LoadingContainer", false);
    screen.ErrorContainer = &box(s, panel, prefix + "ErrorContainer", false);
    screen.MainContainer = &box(s, panel, prefix + "MainContainer", true);
    screen.OtpContainer = &box(s, panel, prefix + "OtpContainer", false);
    GameObject& modal = box(s, panel, prefix + "UpdatingWithdrawalModal", false);
    screen.UpdatingWithdrawalModal = &modal;
    GameObject& text = s.create(prefix + "UpdatingModalText", &modal);
    text.add<engine::Text>();
    screen.UpdatingModalText = &text;
}

void registration(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.RegisterAccountPanel;
    auto& screen = panel->add<RegistrationController>();
    otpScreen(s, panel, screen, "Register");
    // One string serves as both name and tag. The controller gets no pointer to these inputs here,
    // so renaming one changes the only handle it has been given.
    for (const char* tag : {"registerMobileNumber", "registerEmail", "registerName", "registerPassword",
                            "registerReferrerId"})
        input(s, screen.MainContainer, tag, tag);
    button(s, screen.MainContainer, "SendOtpRegisterButton", [&o] { o.SubmitSendOtpRegisterRequest(); });
    input(s, screen.OtpContainer, "registerOtp", "registerOtp");
    button(s, screen.OtpContainer, "RegisterAccountButton", [&o] { o.SubmitRegisterAccountRequest(); });
    // Parented to the panel and not to a container, so cancelling does not depend on which step is
    // showing.
    button(s, panel, "CancelRegisterAccountButton", [&o] { o.CancelRegisterAccountPanel(); });

    // The login canvas's register button opens the screen with its referral pre-fill.
    if (auto* registerButton = s.findAny("registerButton")) {
        auto* b = registerButton->get<engine::Button>();
        // The button was built elsewhere and may already carry handlers; clearing them first
        // leaves opening the registration panel as its one action.
        b->removeAllListeners();
        b->addListener([&o] { o.OpenRegisterAccountPanel(); });
    }
}

void passwordReset(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.ForgotPasswordPanel;
    auto& screen = panel->add<ForgotPasswordController>();
    otpScreen(s, panel, screen, "Forgot");
    // The new password and its confirmation are entered in the first step, before a code is
    // requested; the second step adds only the code.
    for (const char* tag : {"forgotMobileNumber", "forgotNewPassword", "forgotConfirmPassword"})
        input(s, screen.MainContainer, tag, tag);
    button(s, screen.MainContainer, "SendOtpForgotButton", [&o] { o.SubmitSendOtpForgotRequest(); });
    input(s, screen.OtpContainer, "forgotOtp", "forgotOtp");
    button(s, screen.OtpContainer, "ForgotPasswordButton", [&o] { o.SubmitForgotPasswordRequest(); });
    button(s, panel, "CancelForgotPasswordButton", [&o] { o.CancelForgotPasswordPanel(); });
    // Sits beside the panel, under its parent, because a button inside a closed panel could not be
    // used to open it.
    button(s, panel->parent(), "OpenForgotPasswordButton", [&o] { o.OpenForgotPasswordPanel(); });
}

void mobileVerification(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.VerifyMobilePanel;
    auto& screen = panel->add<VerifyMobileController>();
    otpScreen(s, panel, screen, "Verify");
    screen.MobileVal = &input(s, screen.MainContainer, "MobileVal");
    button(s, screen.MainContainer, "SendOtpButton", [&o] { o.SubmitSendOtpRequest(); });
    screen.OtpVal = &input(s, screen.OtpContainer, "OtpVal");
    button(s, screen.OtpContainer, "VerifyMobileButton", [&o] { o.SubmitVerifyMobileRequest(); });
}

void inviteAndEarn(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.InviteAndEarnPanel;
    s.create("referraltext", panel, "referraltext").add<engine::Text>();
    // Created without a parent, so closing the invite panel does not switch off its sound source.
    // Its tag differs from its name.
    GameObject& speaker = s.create("InviteAndEarnSound", nullptr, "inviteandearn");
    speaker.add<engine::AudioSource>();
    button(s, panel, "ShareReferralCodeButton", [&o] { o.shareReferralCode(); });
    button(s, panel, "ShareLongLinkButton", [&o] { o.ShareTarselLongDynamicLinkInAnroid(); });
    button(s, panel, "ShareReferralCodeOldButton", [&o] { o.shareReferralCodeOld(); });
    button(s, panel, "CancelInviteAndEarnButton", [&o] { o.CancelInviteAndEarnPanel(); });
    button(s, panel->parent(), "InviteAndEarnButton", [&o] { o.OpenInviteAndEarnPanel(); });
}

}  // namespace

// Meant to run once per scene, as each run adds another controller and another set of buttons to
// the same panels.
void buildAccountScreens(engine::Scene& s, PanelOpener& o) {
    registration(s, o);
    passwordReset(s, o);
    mobileVerification(s, o);
    inviteAndEarn(s, o);
}

}  // namespace game
