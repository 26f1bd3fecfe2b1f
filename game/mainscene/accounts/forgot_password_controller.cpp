/*
 * Runs a two-step reset on top of OtpScreen, which supplies the step guard, the busy display, the
 * probe and the failure handling. The first step copies the form into members, checks them and
 * posts for a code. The second posts the code with the number and password kept in those members,
 * so it relies on the first step having filled them.
 */
#include "game/mainscene/accounts/forgot_password_controller.hpp"

#include "engine/app.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/mainscene/menus/panel_opener.hpp"

namespace game {

namespace {

// The first check that fails, or nullptr. Lengths in UTF-16 code units.
const char* detailsMessage(const ForgotPasswordController& f) {
    // Emptiness is tested before length, so a blank field gets the general message. Only the first
    // failure is reported: a 9-unit number with a 3-unit password names just the number.
    if (f.forgotMobileNumberVal.empty() || f.forgotNewPasswordVal.empty() || f.forgotConfirmPasswordVal.empty())
        return "All fields are required!";
    if (engine::utf16Length(f.forgotMobileNumberVal) < 10) return "Mobile Number Should be of 10 Digits!";
    if (engine::utf16Length(f.forgotNewPasswordVal) < 6) return "New Password Should be of 6 Digits!";
    if (engine::utf16Length(f.forgotConfirmPasswordVal) < 6) return "Confirm Password Should be of 6 Digits!";
    if (f.forgotNewPasswordVal != f.forgotConfirmPasswordVal) return "New Password And Confirm Password does not match!";
    return nullptr;
}

}  // namespace

void ForgotPasswordController::awake() {
    OtpScreen::awake();
    // Goes out with both posts, so it has to be set before either step can run.
    otp_type = "forgot_password";
}

// ---- step 1 ----

void ForgotPasswordController::sendOtpForgotMain() {
    // A false result leaves before the members are overwritten, so the values kept for a step
    // already under way stay as they were.
    if (!beginStep()) return;
    forgotMobileNumberVal = fieldText("forgotMobileNumber");
    forgotNewPasswordVal = fieldText("forgotNewPassword");
    forgotConfirmPasswordVal = fieldText("forgotConfirmPassword");
    if (const char* message = detailsMessage(*this)) {
        log().write(std::string("ForgotPasswordController: ") + message);
        // A refused form sends no request whose answer could end the step, so it is ended here.
        endStep();
        showMessage(message, true);
        return;
    }
    sendOtpForgotMainMethod();
}

void ForgotPasswordController::sendOtpForgotMainMethod() {
    showBusy("Sending OTP...");
    // The request is built inside the callback, so nothing is posted until the probe has called
    // back.
    probeSite("sendOtpForgotMainMethod", [this] { startRoutine(SendOtpForgot(), "SendOtpForgot"); }, true);
}

engine::Routine ForgotPasswordController::SendOtpForgot() {
    return postForm(app(), ApiServices::getSendOtpForgotPath(app()),
                    ApiServices::getSendOtpForgotData(app(), forgotMobileNumberVal, otp_type),
                    "SendOtpForgot",
                    [this](const ApiRespone& reply) { handleSendOtpForgotResponse(reply); },
                    [this](RequestFailure failure) { requestFailed(failure, "SendOtpForgot"); });
}

void ForgotPasswordController::handleSendOtpForgotResponse(const ApiRespone& reply) { codeSent(reply, false); }

// ---- step 2 ----

void ForgotPasswordController::forgotPasswordMain() {
    submitCode("forgotPasswordMain", [this] { return fieldText("forgotOtp"); }, "Verifying OTP...",
               [this] { startRoutine(ForgotPassword(), "ForgotPassword"); });
}

engine::Routine ForgotPasswordController::ForgotPassword() {
    // The field is read again as the request is built, so the code posted is the one showing at
    // this moment, not the one submitCode was given a reader for.
    forgotOtpVal = fieldText("forgotOtp");
    return postForm(
        app(), ApiServices::getForgotPassPath(app()),
        ApiServices::getForgotPassData(app(), forgotMobileNumberVal, forgotNewPasswordVal, forgotOtpVal, otp_type),
        "ForgotPassword",
        [this](const ApiRespone& reply) { handleForgotPasswordResponse(reply); },
        [this](RequestFailure failure) { requestFailed(failure, "ForgotPassword"); });
}

void ForgotPasswordController::handleForgotPasswordResponse(const ApiRespone& reply) {
    stepAnswered(true);
    // A refusal leaves the panel open for another try; the server's message is shown in both
    // cases.
    if (reply.succeeded() && panelOpener) panelOpener->CancelForgotPasswordPanel();
    showMessage(reply.message, false);
}

}  // namespace game
