#pragma once
#include <string>

#include "engine/behaviour.hpp"
#include "game/mainscene/backend/app_preferences.hpp"

namespace game {

class MainSceneController;
struct ApiRespone;

// The login form: mobile number and password, posted to "login.php".
class LoginController : public engine::Behaviour {
public:
    MainSceneController* mainSceneController = nullptr;  // found by type at awake
    std::string loginMobileNumberVal;
    std::string loginPasswordVal;

    void awake() override;

    void doLogin();              // the login button: validation first
    void doLoginWithoutPopup();  // the last values read, no validation, no busy modal
    void DoLoginMethodNew(bool toOpenModal);

private:
    engine::Routine DoLoginNew(bool toOpenModal, std::string mobile, std::string password);
    void handleDoLoginResponseNew(const ApiRespone& reply, AccountWrite request);
    void hideModal(bool toOpenModal);
};

}  // namespace game
