#pragma once
#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/menus/account_refresh.hpp"

namespace game {

class MainSceneController;
struct ApiRespone;

// The guest login with a referral code, and the silent account refresh of the online entries
// (DoGuestLoginMethodNew(false)). Its object stays active while the main menu shows.
class GuestLoginController : public engine::Behaviour, public AccountRefresh {
public:
    MainSceneController* mainSceneController = nullptr;  // found by type at awake
    std::string sponsor_id;                              // the referral code last read

    void awake() override;

    void doGuestLogin();  // the guest button: validation first
    void doGuestLoginWithoutPopup();
    void DoGuestLoginMethodNew(bool toOpenModal) override;
    // The older guest login by device id.
    void DoGuestLoginMethod(bool toOpenModal);

private:
    engine::Routine DoGuestLoginNew(bool toOpenModal, AccountWrite ticket, std::string sponsor);
    engine::Routine DoGuestLogin(bool toOpenModal, AccountWrite ticket);
    void handleDoGuestLoginResponseNew(const ApiRespone& reply, AccountWrite request);
    void handleDoGuestLoginResponse(const ApiRespone& reply, AccountWrite request);
    // Probe, then `connected` or the no-connection message; nothing once a logout has come.
    void probeThen(bool toOpenModal, std::function<engine::Routine(AccountWrite)> connected);
    void hideModal(bool toOpenModal);
};

}  // namespace game
