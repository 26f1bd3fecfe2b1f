/*
 * Declares the registration screen, which keeps the details of its first step for use in the
 * second. The public methods are called by PanelOpener for openings, closings and submits, while
 * the two private routines build and post the requests.
 */
#pragma once
#include <string>

#include "engine/routine.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/accounts/otp_screen.hpp"

namespace game {

class MainSceneController;
struct ApiRespone;

// The registration screen: five details and a code request, then the code and the account.
class RegistrationController : public OtpScreen {
public:
    std::string registerMobileNumberVal, registerEmailVal, registerNameVal, registerPasswordVal,
        registerReferrerIdVal;
    // Filled only when the account request is built, unlike the details above.
    std::string registerOtpVal;
    MainSceneController* mainSceneController = nullptr;

    void awake() override;

    void setReferrerId();
    // Ends a running step too, so it is called before the panel closes.
    void resetContainersRegistration() { showFirstStep(); }
    void sendOtpRegisterMain();
    void sendOtpRegisterMainMethod();
    void registerAccountMain();
    static bool IsValidEmail(const std::string& emailaddress);
    void handleSendOtpRegisterResponse(const ApiRespone& reply);
    void handleRegisterAccountResponse(const ApiRespone& reply, AccountWrite ticket);

private:
    engine::Routine SendOtpRegister();
    engine::Routine RegisterAccount();
};

}  // namespace game
