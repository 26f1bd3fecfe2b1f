#pragma once
#include <string>

#include "engine/routine.hpp"
#include "game/mainscene/accounts/otp_screen.hpp"
#include "game/mainscene/backend/app_preferences.hpp"

namespace game {

struct ApiRespone;

// The mobile-number verification: the number and a code request, then the code; the
// verified user replaces the stored account.
class VerifyMobileController : public OtpScreen {
public:
    engine::GameObject* MobileVal = nullptr;
    engine::GameObject* OtpVal = nullptr;
    std::string user_mobile;

    void resetContainers() { showFirstStep(); }
    void sendOtpMain();
    void verifyMobileMain();
    void handleSendOtpResponse(const ApiRespone& reply);
    void handleVerifyMobileResponse(const ApiRespone& reply, AccountWrite ticket);

private:
    engine::Routine SendOtp();
    engine::Routine VerifyMobile();
};

}  // namespace game
