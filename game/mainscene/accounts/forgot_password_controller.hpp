#pragma once
#include <string>

#include "engine/routine.hpp"
#include "game/mainscene/accounts/otp_screen.hpp"

namespace game {

struct ApiRespone;

// The password reset: mobile number and the new password twice, then the code.
class ForgotPasswordController : public OtpScreen {
public:
    std::string forgotMobileNumberVal, forgotNewPasswordVal, forgotConfirmPasswordVal;
    std::string forgotOtpVal;
    std::string otp_type;

    void awake() override;

    void resetContainers() { showFirstStep(); }
    void sendOtpForgotMain();
    void sendOtpForgotMainMethod();
    void forgotPasswordMain();
    void handleSendOtpForgotResponse(const ApiRespone& reply);
    void handleForgotPasswordResponse(const ApiRespone& reply);

private:
    engine::Routine SendOtpForgot();
    engine::Routine ForgotPassword();
};

}  // namespace game
