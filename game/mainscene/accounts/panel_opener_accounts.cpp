/*
 * Opens and closes the registration, password reset, mobile verification and invitation panels,
 * passes their submit presses on to the screen scripts, and shares the player's invitation. The
 * screens are looked up by type at each call, and a submit whose screen is not found does nothing.
 * Closing resets the screen before the panel goes, so that a running step ends first. Sharing
 * builds its text from stored account values and uses isProcessing to mark a share call in
 * progress.
 */
#include <string>

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/forgot_password_controller.hpp"
#include "game/mainscene/accounts/registration_controller.hpp"
#include "game/mainscene/accounts/verify_mobile_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/panel_animator.hpp"
#include "platform/share/share_sheet.hpp"

namespace game {

// ---- registration ----

void PanelOpener::OpenRegisterAccountPanel() {
    if (!RegisterAccountPanel) return;
    startOpeningPanel(RegisterAccountPanel);
    // Refilled at every opening, so an invitation stored after the screen's awake still reaches
    // the field.
    if (auto* screen = scene().findObjectOfType<RegistrationController>()) screen->setReferrerId();
}

void PanelOpener::CancelRegisterAccountPanel() {
    if (!RegisterAccountPanel) return;
    playClickSound();
    // The reset comes before the closing starts: it stops a probe or request still running and
    // clears the step guard. Presses during the closing are then turned away by beginStep, which
    // asks isClosing.
    if (auto* screen = scene().findObjectOfType<RegistrationController>()) screen->resetContainersRegistration();
    startClosingPanelExit(RegisterAccountPanel);
}

// Used after a successful registration: no click sound and no closing animation, so the panel is
// already hidden when the reply's message and the main canvas come up.
void PanelOpener::CancelRegisterAccountPanelWithoutDelay() {
    if (!RegisterAccountPanel) return;
    if (auto* screen = scene().findObjectOfType<RegistrationController>()) screen->resetContainersRegistration();
    RegisterAccountPanel->setActive(false);
}

// The checks and the guard against a second press sit in the screen's own method, so this can be
// called on any press.
void PanelOpener::SubmitSendOtpRegisterRequest() {
    if (auto* screen = scene().findObjectOfType<RegistrationController>()) screen->sendOtpRegisterMain();
}

void PanelOpener::SubmitRegisterAccountRequest() {
    if (auto* screen = scene().findObjectOfType<RegistrationController>()) screen->registerAccountMain();
}

// ---- password reset ----

void PanelOpener::OpenForgotPasswordPanel() { startOpeningPanel(ForgotPasswordPanel); }

void PanelOpener::CancelForgotPasswordPanel() {
    if (!ForgotPasswordPanel) return;
    playClickSound();
    if (auto* screen = scene().findObjectOfType<ForgotPasswordController>()) screen->resetContainers();
    startClosingPanelExit(ForgotPasswordPanel);
}

// Resets the screen as the animated close does, then hides the panel in the same call.
void PanelOpener::CancelForgotPasswordPanelWithoutDelay() {
    if (!ForgotPasswordPanel) return;
    if (auto* screen = scene().findObjectOfType<ForgotPasswordController>()) screen->resetContainers();
    ForgotPasswordPanel->setActive(false);
}

void PanelOpener::SubmitSendOtpForgotRequest() {
    if (auto* screen = scene().findObjectOfType<ForgotPasswordController>()) screen->sendOtpForgotMain();
}

void PanelOpener::SubmitForgotPasswordRequest() {
    if (auto* screen = scene().findObjectOfType<ForgotPasswordController>()) screen->forgotPasswordMain();
}

// ---- mobile verification ----

void PanelOpener::CancelVerifyMobilePanel() {
    // VerifyMobileController calls this as well once the number is verified, so it serves more
    // than the close button.
    if (!VerifyMobilePanel) return;
    playClickSound();
    if (auto* screen = scene().findObjectOfType<VerifyMobileController>()) screen->resetContainers();
    startClosingPanelExit(VerifyMobilePanel);
}

void PanelOpener::SubmitSendOtpRequest() {
    if (auto* screen = scene().findObjectOfType<VerifyMobileController>()) screen->sendOtpMain();
}

void PanelOpener::SubmitVerifyMobileRequest() {
    if (auto* screen = scene().findObjectOfType<VerifyMobileController>()) screen->verifyMobileMain();
}

// ---- invitations ----

void PanelOpener::OpenInviteAndEarnPanel() {
    if (!InviteAndEarnPanel) return;
    // A player whose stored flag is not "1" is sent to the mobile verification, and the invitation
    // panel stays closed.
    if (!store().is("is_mobile_verified", "1")) {
        OpenVerifyMobilePanel();
        return;
    }
    show(InviteAndEarnPanel);
    // Written after the panel is shown, since the text object is looked up by its tag. A missing
    // object or text widget leaves the rest of the opening unaffected.
    if (auto* o = scene().findWithTag("referraltext"))
        if (auto* t = o->get<engine::Text>()) t->text = store().getString("u_code");
    playClickSoundOn(scene().findWithTag("inviteandearn"));
    PanelAnimator::set(InviteAndEarnPanel, true);
    startRoutine(delayForAnimationToStop(InviteAndEarnPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelInviteAndEarnPanel() {
    if (!InviteAndEarnPanel) return;
    playClickSound();
    shortLinkOwner = std::make_shared<int>();  // a link still being made is shared no more
    startClosingPanelExit(InviteAndEarnPanel);
}

// The base link and the player's code are joined with nothing between them, so the stored base has
// to end where the code begins: a base ending in "code=" with u_code "AB12" ends in "code=AB12".
// The stored app package fills both of the last two arguments.
platform::DynamicLink PanelOpener::invitationLink() {
    const auto& s = store();
    const std::string package = s.getString("app_package");
    return platform::DeepLinks::build(s.getString("tarsel_baselink") + s.getString("u_code"),
                                      s.getString("tarsel_dynamiclinkuri"), package, package);
}

void PanelOpener::shareReferralCode() {
    if (!isProcessing) ShareTarselShortDynamicLinkInAnroid();
}

void PanelOpener::ShareTarselShortDynamicLinkInAnroid() { CreateAndDisplayShortLinkAsync(); }

void PanelOpener::CreateAndDisplayShortLinkAsync() { CreateAndDisplayShortLinkAsync(platform::PathLength::Short); }

void PanelOpener::CreateAndDisplayShortLinkAsync(platform::PathLength options) {
    // The request is tied to shortLinkOwner, which CancelInviteAndEarnPanel replaces; that is how
    // closing the panel keeps a late result from opening the share sheet.
    platform::DeepLinks::of(app()).requestShortLink(
        invitationLink(), options, shortLinkOwner, [this](const platform::ShortLinkResult& result) {
            using Status = platform::ShortLinkResult::Status;
            // A cancelled or failed request ends in the log, with no popup; only a finished link
            // goes on to shareText.
            if (result.status == Status::Cancelled) {
                log().write("Short link creation canceled");
                return;
            }
            if (result.status == Status::Failed) {
                log().write("Short link creation failed " + result.error);
                return;
            }
            log().write("Generated short link " + result.url);
            for (const auto& warning : result.warnings) log().write("Short link warning " + warning);
            shareText(result.url);
        });
}

// Shares the full link straight away, with no short link request and no callback to wait for.
void PanelOpener::ShareTarselLongDynamicLinkInAnroid() { shareText(invitationLink().longUrl()); }

void PanelOpener::shareText(const std::string& link) {
    const auto& s = store();
    // With u_f_name "Asha" and u_code "AB12" the text starts "Your Friend Asha(AB12) has invited
    // you", and the link comes last.
    const std::string text = "Your Friend " + s.getString("u_f_name") + "(" + s.getString("u_code") +
                             ") has invited you to Play Pallamor. Click the following link to download it from "
                             "playstore. " +
                             link;
    // The flag covers just the share call; shareReferralCode, shareReferralCodeOld and ShareText
    // test it before they start.
    isProcessing = true;
    platform::ShareSheet::of(app()).share({"text/plain", "Lets Play Pallamor Game", text, "Invite Users"});
    isProcessing = false;
}

// Sends the code in plain words with the store listing link, so the friend types it in, where the
// invitation link carries it. The name is fb_name for a "facebook" login and u_f_name for any
// other login type.
void PanelOpener::shareReferralCodeOld() {
    const auto& s = store();
    const std::string name = s.is("online_login_type", "facebook") ? s.getString("fb_name") : s.getString("u_f_name");
    const std::string text = name + " Invited you to Play Pallamor. Enter Referral Code '" + s.getString("u_code") +
                             "' and Earn Free Coins. Download Now: " + BuildSettings::of(app()).storeListingLink();
    if (!isProcessing) ShareTextInAnroid("Pallamor Invite And Earn", text);
}

void PanelOpener::ShareText(const std::string& subject, const std::string& message) {
    if (!isProcessing) ShareTextInAnroid(subject, message);
}

// Does not test isProcessing itself; its callers here do so first, and a new caller should too.
void PanelOpener::ShareTextInAnroid(const std::string& subject, const std::string& message) {
    isProcessing = true;
    platform::ShareSheet::of(app()).share({"text/plain", subject, message, "Share Game"});
    isProcessing = false;
}

}  // namespace game
