/*
 * Registers an account in two steps: the details are checked and a code is requested for them,
 * then the code is posted together with those same details. The values read in the first step stay
 * in the members until the second, so the account is created with what the code was requested for.
 * OtpScreen supplies the step guard, the site probe and the shared handling of replies. A
 * successful registration hides the panel and hands the reply to the main scene.
 */
#include "game/mainscene/accounts/registration_controller.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/text_trim.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"

namespace game {

namespace {

// The first check that fails, or nullptr. Lengths in UTF-16 code units.
const char* detailsMessage(const RegistrationController& r) {
    // Empty fields come first, then the number, the password and the email, and one message is
    // shown at a time: a 9-character number with a 3-character password reports only the number.
    // The referrer id is required like the rest.
    if (r.registerMobileNumberVal.empty() || r.registerNameVal.empty() || r.registerEmailVal.empty() ||
        r.registerPasswordVal.empty() || r.registerReferrerIdVal.empty())
        return "All fields are required!";
    if (engine::utf16Length(r.registerMobileNumberVal) < 10) return "Mobile Number Should be of 10 Digits!";
    if (engine::utf16Length(r.registerPasswordVal) < 6) return "Password Should be of 6 Digits!";
    if (!RegistrationController::IsValidEmail(r.registerEmailVal)) return "Invalid Email Address!";
    return nullptr;
}

}  // namespace

void RegistrationController::awake() {
    // Finds the panel opener, without which showMessage shows nothing.
    OtpScreen::awake();
    mainSceneController = scene().findObjectOfType<MainSceneController>();
    setReferrerId();
}

void RegistrationController::setReferrerId() {
    auto* o = scene().findWithTag("registerReferrerId");
    auto* field = o ? o->get<engine::InputField>() : nullptr;
    if (!field) return;
    // invitedBy counts only while isInvitedBySet is "true"; otherwise the field is emptied, along
    // with anything typed there before.
    if (store().is("isInvitedBySet", "true"))
        field->setText(trimmed(store().getString("invitedBy")));
    else
        field->setText("");
}

bool RegistrationController::IsValidEmail(const std::string& emailaddress) {
    std::string t = trimmed(emailaddress);
    if (const size_t quote = t.find('"'); quote != std::string::npos) {
        const size_t last = t.rfind('"');
        // A quoted name must open the text and be closed. The cut is made after the last quote, so
        // an '@' inside the name does not count: `"x@y" a@b` is judged as a@b.
        if (quote != 0 || t.size() <= 1 || last == quote) return false;
        t = trimmed(std::string_view(t).substr(last + 1));
    }
    if (const size_t open = t.find('<'); open != std::string::npos) {
        // A '<' at the very end has no address after it; without this test the search for '>'
        // would start past the last character.
        if (open + 1 == t.size()) return false;
        const size_t close = t.find('>', open + 1);
        if (close == std::string::npos) return false;
        t = trimmed(std::string_view(t).substr(open + 1, close - open - 1));
    }
    const size_t at = t.find('@');
    if (at == std::string::npos || at == 0 || t.find('@', at + 1) != std::string::npos) return false;
    return !trimmed(std::string_view(t).substr(0, at)).empty() && !trimmed(std::string_view(t).substr(at + 1)).empty();
}

// ---- step 1 ----

void RegistrationController::sendOtpRegisterMain() {
    if (!beginStep()) return;
    // Copied to members because both requests use them; edits made to the fields after this point
    // do not reach the second step.
    registerMobileNumberVal = fieldText("registerMobileNumber");
    registerEmailVal = fieldText("registerEmail");
    registerNameVal = fieldText("registerName");
    registerPasswordVal = fieldText("registerPassword");
    registerReferrerIdVal = fieldText("registerReferrerId");
    if (const char* message = detailsMessage(*this)) {
        log().write(std::string("RegistrationController: ") + message);
        endStep();
        showMessage(message, true);
        return;
    }
    sendOtpRegisterMainMethod();
}

void RegistrationController::sendOtpRegisterMainMethod() {
    // The busy modal is up before the probe here, hence the `true` that lets a failed probe take
    // it down.
    showBusy("Sending OTP...");
    probeSite("sendOtpRegisterMainMethod", [this] { startRoutine(SendOtpRegister(), "SendOtpRegister"); }, true);
}

engine::Routine RegistrationController::SendOtpRegister() {
    return postForm(
        app(), ApiServices::getSendOtpRegisterPath(app()),
        ApiServices::getSendOtpRegisterData(app(), registerMobileNumberVal, registerEmailVal, registerReferrerIdVal),
        "SendOtpRegister",
        [this](const ApiRespone& reply) { handleSendOtpRegisterResponse(reply); },
        [this](RequestFailure failure) { requestFailed(failure, "SendOtpRegister"); });
}

// Passes false: the loading panel is left alone after this request.
void RegistrationController::handleSendOtpRegisterResponse(const ApiRespone& reply) { codeSent(reply, false); }

// ---- step 2 ----

void RegistrationController::registerAccountMain() {
    submitCode("registerAccountMain", [this] { return fieldText("registerOtp"); }, "Verifying & Creating Account...",
               [this] { startRoutine(RegisterAccount(), "RegisterAccount"); });
}

engine::Routine RegistrationController::RegisterAccount() {
    // Read again as the request is built, so the code sent is the field's text at that moment.
    registerOtpVal = fieldText("registerOtp");
    // Drawn before the post and captured by value, so the reply handler passes on the ticket of
    // its own request.
    const AccountWrite ticket = AppPreferences::beginAccountRequest(app());
    return postForm(app(), ApiServices::getRegisterPath(app()),
                    ApiServices::getRegisterData(app(), registerMobileNumberVal, registerEmailVal, registerReferrerIdVal,
                                                 registerNameVal, registerPasswordVal, registerOtpVal),
                    "RegisterAccount",
                    [this, ticket](const ApiRespone& reply) { handleRegisterAccountResponse(reply, ticket); },
                    [this](RequestFailure failure) { requestFailed(failure, "RegisterAccount"); });
}

void RegistrationController::handleRegisterAccountResponse(const ApiRespone& reply, AccountWrite ticket) {
    stepAnswered(true);
    // A refused code leaves the code form in place, and since the step has ended the player can
    // try another.
    if (!reply.succeeded()) {
        showMessage(reply.message, false);
        return;
    }
    // The panel is hidden and set back to its first step before the message and main canvas
    // appear; a later opening starts with the details again.
    if (panelOpener) panelOpener->CancelRegisterAccountPanelWithoutDelay();
    showMessage(reply.message, false);
    if (mainSceneController) mainSceneController->enableMainCanvas(reply, ticket);
}

}  // namespace game
