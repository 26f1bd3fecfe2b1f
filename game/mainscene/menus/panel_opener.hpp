#pragma once
#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

class GuestLoginController;

// The main scene's panel navigator: shows and hides every panel and popup of the scene
// with the click sound and the panels' entrance animations, the message popup through which
// the main-scene screens show a text, the exit popup behind the back key, the overlays, and
// the navigator's connectivity probe. Other scripts find it by type; its handlers are bound
// to the scene's buttons. An operation whose own panel is not set does nothing at all.
class PanelOpener : public engine::Behaviour {
public:
    // Set in the scene.
    engine::GameObject* logoutPanel = nullptr;
    engine::GameObject* LocalMultiPlayerPanel1 = nullptr;
    engine::GameObject* LocalMultiPlayerPanel2 = nullptr;
    engine::GameObject* LocalMultiPlayerGameType = nullptr;
    engine::GameObject* LocalMultiPlayerTeamPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* UnableToProceedPanel = nullptr;
    engine::GameObject* NoInternetPanel = nullptr;
    engine::GameObject* NoInternetHeading = nullptr;  // the heading is found by its tag
    engine::GameObject* ConnectingToServerPanel = nullptr;
    engine::GameObject* CheckingConnectionPanel = nullptr;
    engine::GameObject* loadingModal = nullptr;
    engine::GameObject* loadingheading = nullptr;
    engine::GameObject* CheckingRoomPanel = nullptr;
    engine::GameObject* LeaderboardPanel = nullptr;
    engine::GameObject* VerifyMobilePanel = nullptr;
    engine::GameObject* InviteAndEarnPanel = nullptr;
    engine::GameObject* RegisterAccountPanel = nullptr;
    engine::GameObject* ForgotPasswordPanel = nullptr;
    std::string sponsor_id;
    engine::GameObject* vsCompPanel1 = nullptr;
    engine::GameObject* vsCompPanel2 = nullptr;
    engine::GameObject* OMPPanel1 = nullptr;
    engine::GameObject* OMPPanel2 = nullptr;
    engine::GameObject* PWFPanel1 = nullptr;
    engine::GameObject* PWFPanel2 = nullptr;
    engine::GameObject* PurchaserPanel = nullptr;
    engine::GameObject* StatisticsPanel = nullptr;
    engine::GameObject* UpdateProfilePanel = nullptr;
    engine::GameObject* soundStatusButton = nullptr;
    GuestLoginController* guestLoginController = nullptr;
    engine::GameObject* AddCoinsPanel = nullptr;
    engine::GameObject* requestCoinPanel = nullptr;
    bool isProcessing = false;
    bool isFocus = false;
    bool isClicked = false;

    void start() override;

    // The building blocks of every panel's handlers.
    // Click: "Audio/buttonclick1" on this object's audio source, only while "soundMuted"
    // is exactly "false".
    void playClickSound();
    // Standard opening: panel shown, click, its animator on, then after 0.2 s its animator
    // off and panelToHide (if given) hidden. Nothing at all when panel is not set.
    void startOpeningPanel(engine::GameObject* panel, engine::GameObject* panelToHide = nullptr);
    // Closings, without the click: animator on, then after 0.25 s (or 0.2 s for the exit
    // kind) animator off and the panel hidden. Nothing when panel is not set.
    void startClosingPanel(engine::GameObject* panel);
    void startClosingPanelExit(engine::GameObject* panel);

    // Exit popup.
    void OpenPanel();  // the back key: shows the popup when hidden, hides it when shown
    void CancelPanel();
    void CancelExitPanel();
    void ExitApp();
    void QuitGame();

    // Message popup: one popup, the latest heading replaces the earlier one. No click.
    void OpenApiErrorPanelUsingNoInternet(const std::string& heading);
    void OpenCustomPanelUsingNoInternet(const std::string& heading);
    void OpenApiErrorPanelUsingNoInternetWithoutAnim(const std::string& heading);
    void OpenNoIntenetPanel();
    void CancelNoIntenetPanel();
    void CancelNoIntenetPanelWithoutAnim();

    // Overlays. No click.
    void OpenLoadingPanel(const std::string& heading);
    void CancelLoadingPanel();
    void OpenConnectingToServerPanel();
    void CancelConnectingToServerPanel();
    void OpenCheckingConnectionPanel();
    void CancelCheckingConnectionPanel();
    void OpenCheckingRoomPanel();
    void CancelCheckingRoomPanel();
    void OpenUnableToProceedNew();
    void CancelUnableToProceedPanel();

    // Settings panel hidden at once, then the main scene's controller logs the user out.
    void CancelSettingsPanelForLogout();
    void Logout();

    // The navigator's probe of probeUrl; action(true) when connected.
    void checkInternetConnection(std::function<void(bool)> action);

private:
    engine::Routine delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToHide);
    engine::Routine delayForClosingPanel(engine::GameObject* panel);
    engine::Routine delayForClosingPanelExit(engine::GameObject* panel);

    void playClickSoundOn(engine::GameObject* speaker);  // its audio source plays the click
    void showMessage(const std::string& heading, bool animated);
};

}  // namespace game
