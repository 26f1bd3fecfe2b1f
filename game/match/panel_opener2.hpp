#pragma once
#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/shared/panel_closings.hpp"

namespace game {

struct ApiRespone;
struct PanelCloser;

// The play scene's overlays: the quit popup with its background refresh of the user
// record, the results panel, the online start's overlays, the popups, and every way back
// to the menus. Other scripts find it by type; its handlers are bound to the scene's buttons.
class PanelOpener2 : public engine::Behaviour {
public:
    // Set in the scene; a handler whose panel is not set does nothing.
    engine::GameObject* quitGamePanel = nullptr;
    engine::GameObject* winnerPanel = nullptr;
    engine::GameObject* winnerHeading = nullptr;
    engine::GameObject* ConnectingToServerPanel = nullptr;
    engine::GameObject* NoInternetPanel = nullptr;
    engine::GameObject* DisconnectedModalPanel = nullptr;
    engine::GameObject* WaitingModalPanel = nullptr;
    engine::GameObject* WaitingModalPanelPWF = nullptr;
    engine::GameObject* UnableToProceedPanel = nullptr;
    engine::GameObject* LeaveRoomPanel = nullptr;
    engine::GameObject* CreditingPanel = nullptr;
    engine::GameObject* menuButtonFromWinner = nullptr;
    bool isClicked = false;

    // Openers.
    void OpenPanel();
    void OpenWinnerPanel();
    void OpenConnectingToServerPanel();
    void OpenWaitingPanel();
    void OpenWaitingPanelPWF();
    void OpenApiErrorPanelUsingNoInternet(const std::string& heading);
    void OpenNoIntenetPanel();
    void OpenDisconnectedPanel(const std::string& heading);
    void OpenUnableToProceedNew();
    void OpenLeaveRoomPanel();
    void OpenCreditingPanel(const std::string& heading);

    // Closers and quit paths.
    void CancelPanel();
    void QuitGame();
    void ExitApp();
    void QuitGameAfterWinner();
    void CancelConnectingToServerPanelWithoutQuit();
    void CancelConnectingToServerPanel();
    void CancelWaitingPanelWithoutQuit();
    void CancelWaitingPanel();
    void CancelWaitingPanelAndQuitGame();
    void CancelWaitingPanelPWF();
    void CancelWaitingPanelAndQuitGamePWF();
    void CancelNoIntenetPanel();
    void CancelDisconnectedPanelAndOpenMenu();
    void CancelUnableToProceedPanel();
    void CancelLeaveRoomPanel();
    void CancelLeaveRoomPanelAndQuit();
    void CancelCreditingPanel();

    // Forwarders.
    void startGamePWF();
    void shareRoomCode();
    void shareGame();

    // The user-record refresh behind the quit popup.
    void checkInternetConnection(std::function<void(bool)> action);
    void updateUserinfoMethod();
    engine::Routine UpdateUserinfo(std::function<void(const ApiRespone&)> onSuccess);
    // Stores the record and the bet deductions of a successful reply, each unless a later
    // request's was stored first.
    void handleUpdateUserinfoResponse(const ApiRespone& response, AccountWrite request);

private:
    engine::Routine delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToStop);
    engine::Routine delayForAnimationToStop2(engine::GameObject* panel, engine::GameObject* panelToStop);
    engine::Routine delayForClosingPanel(engine::GameObject* panel);
    engine::Routine delayForClosingPanelExit(engine::GameObject* panel);
    engine::Routine delayForClosingLastPanelBeforeQuit(engine::GameObject* panel);

    void openAnimated(engine::GameObject& panel);
    void openWithHeading(engine::GameObject& panel, const std::string& tag, const std::string& heading);
    void playClickSound();
    void stopTurnTimer();
    void goToMainScene();
    void leaveRoom();
    void leaveRoomWhenOnline();
    // Runs one closer's steps, in the order every closer shares.
    void close(const PanelCloser& closer);

    // The closings under way of the panels that stay in the scene once closed.
    PanelClosings closings_;
};

}  // namespace game
