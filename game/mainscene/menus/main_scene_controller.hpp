#pragma once
#include <memory>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/prize_credit.hpp"
#include "game/mainscene/menus/main_scene_logout.hpp"

namespace game {

class PanelOpener;
struct ApiRespone;

// The main scene's start-up: which canvas shows, the stored-login check of a fresh launch,
// the owed prize of a return from a match; and the main menu's account display, the login
// screens' busy modal and the logout for the other screens.
class MainSceneController : public engine::Behaviour, public MainSceneLogout {
public:
    // Set in the scene.
    PanelOpener* panelOpener = nullptr;
    engine::GameObject* logginInModal = nullptr;
    engine::GameObject* username = nullptr;
    engine::GameObject* u_profile_pic = nullptr;
    engine::GameObject* CoinsAmount = nullptr;
    engine::GameObject* DiamondsAmount = nullptr;
    engine::GameObject* AddCoinsButton = nullptr;
    engine::GameObject* imageLoader = nullptr;
    engine::GameObject* MainCanvas = nullptr;
    engine::GameObject* LoginCanvas = nullptr;
    engine::GameObject* LoadingCanvas = nullptr;
    engine::GameObject* menu1 = nullptr;
    engine::GameObject* menu2 = nullptr;
    engine::GameObject* menu3 = nullptr;
    engine::GameObject* menu4 = nullptr;
    engine::GameObject* AlertMessage = nullptr;
    std::string invitedBy;  // referrer of an incoming link

    void start() override;
    void update() override;  // the back key

    // Exactly one canvas shows afterwards.
    void showMainMenu();
    void showLogin();
    void showLoading();

    // Main menu with the account and server settings of a login reply; `request` is the
    // ticket taken before that reply's post.
    void enableMainCanvas(const ApiRespone& response, AccountWrite request);
    void enableMainCanvas(const ApiRespone& response);
    void enableMainCanvasNew();
    void enableMainCanvasOffline();
    void refreshUserInfo();
    void SetUserInfo() { refreshUserInfo(); }

    void OpenLogginInPanel();
    void CancelLogginInPanel();

    void logoutUser() override;

    void CheckIsLoggedIn();
    void CheckGuestLoginMethod();

    // The owed prize of kind `winnerType`, through the app-wide once-only credit path.
    void creditCoinsMethod(const std::string& winnerType);
    // The prizes of the owed list won by the account logged in (PrizeCredit::creditOwedList).
    void creditOwedPrizes();
    std::string getTextureToLoad(const std::string& id) const;

    // The game-services sign-in of the online entries ("OMP", "PWF"), and its results.
    void enableKestovaServices(const std::string& onlineType);
    void ProcessAuthenticationOMP(bool success);
    void ProcessAuthenticationPWF(bool success);

    void loadMainScene();
    void loadScene(const std::string& sceneName);

    // An incoming invitation link: its referral code becomes "invitedBy" for registration.
    void OnDynamicLink(const std::string& url);

private:
    void subscribeToDynamicLinks();
    engine::Routine delayForLoading();
    engine::Routine CheckGuestLogin();
    // Decides on the owed prize from the keys as they stand.
    void decideOwedPrize();
    PanelOpener* opener();

    PrizeCredit::Lifetime lifetime_;
    // Gone with the scene: a sign-in answer after that reaches nobody.
    std::shared_ptr<int> signInOwner_ = std::make_shared<int>();
    std::shared_ptr<void> linkSubscription_;
};

}  // namespace game
