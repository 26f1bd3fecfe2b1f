/*
 * Verifies the player's mobile number: a code is requested for the number, then posted back with
 * it. The number is kept in user_mobile between the two requests, and OtpScreen provides the
 * guard, the probe and the reply handling. A successful reply closes the panel, stores the
 * returned user and refreshes the main scene.
 */
#include "game/mainscene/accounts/verify_mobile_controller.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"

namespace game {

// ---- step 1: the number ----

void VerifyMobileController::sendOtpMain() {
    if (!beginStep()) return;
    // The number is read and checked after the probe, so a missing connection is reported before a
    // bad number.
    probeSite("sendOtpMain", [this] {
        const std::string mobile = inputText(MobileVal);
        // At least 10 UTF-16 code units are needed: 9 are refused, 10 pass. The busy modal is not
        // up yet, so a refusal has only the step to end.
        const char* message = mobile.empty()                        ? "Mobile Number Cannot be empty!"
                              : engine::utf16Length(mobile) <= 9 ? "Mobile Number Should be of 10 digits!"
                                                                    : nullptr;
        if (message) {
            endStep();
            showMessage(message, true);
            return;
        }
        showBusy("Sending OTP...");
        startRoutine(SendOtp(), "SendOtp");
    }, false);
}

engine::Routine VerifyMobileController::SendOtp() {
    // Kept for the second step, which sends this number even if the field has changed since.
    user_mobile = inputText(MobileVal);
    return postForm(app(), ApiServices::getSendOtpPath(app()),
                    ApiServices::getSendOtpData(app(), user_mobile), "SendOtp",
                    [this](const ApiRespone& reply) { handleSendOtpResponse(reply); },
                    [this](RequestFailure failure) { requestFailed(failure, "SendOtp"); });
}

// Passes true, so the loading panel is closed with the step, unlike the registration's first
// request.
void VerifyMobileController::handleSendOtpResponse(const ApiRespone& reply) { codeSent(reply, true); }

// ---- step 2: the code ----

void VerifyMobileController::verifyMobileMain() {
    submitCode("verifyMobileMain", [this] { return inputText(OtpVal); }, "Verifying Account...",
               [this] { startRoutine(VerifyMobile(), "VerifyMobile"); });
}

engine::Routine VerifyMobileController::VerifyMobile() {
    // Taken before the post, so that the stored user is written under the ticket of the request
    // that returned it.
    const AccountWrite ticket = AppPreferences::beginAccountRequest(app());
    return postForm(app(), ApiServices::getVerifyMobilePath(app()),
                    ApiServices::getVerifyMobileData(app(), user_mobile, inputText(OtpVal)),
                    "VerifyMobile",
                    [this, ticket](const ApiRespone& reply) { handleVerifyMobileResponse(reply, ticket); },
                    [this](RequestFailure failure) { requestFailed(failure, "VerifyMobile"); });
}

void VerifyMobileController::handleVerifyMobileResponse(const ApiRespone& reply, AccountWrite ticket) {
    stepAnswered(true);
    // On a refusal the code form stays up and the stored account is untouched.
    if (!reply.succeeded()) {
        showMessage(reply.message, false);
        return;
    }
    if (panelOpener) panelOpener->CancelVerifyMobilePanel();
    showMessage(reply.message, false);
    // The returned user is stored first and the main scene refreshed after it; the other order
    // would refresh before the new values were written.
    AppPreferences::setLoginPreferences(app(), reply.user_info, ticket);
    if (auto* controller = scene().findObjectOfType<MainSceneController>()) controller->refreshUserInfo();
}

}  // namespace game
