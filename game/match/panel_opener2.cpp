#include "game/match/panel_opener2.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/match/match_results.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/match_room_client.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/check_internet_connection.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "game/shared/game_type.hpp"

namespace game {

namespace {

void setAnimator(engine::GameObject* panel, bool on) {
    if (!panel) return;
    if (auto* a = panel->get<engine::Animator>()) a->enabled = on;
}

}  // namespace

// ---- openers ----

void PanelOpener2::openAnimated(engine::GameObject& panel) {
    setAnimator(&panel, true);
    startRoutine(delayForAnimationToStop(&panel, nullptr), "delayForAnimationToStop");
}

void PanelOpener2::openWithHeading(engine::GameObject& panel, const std::string& tag, const std::string& heading) {
    panel.setActive(true);
    setAnimator(&panel, true);
    if (engine::GameObject* h = scene().findWithTag(tag))
        if (auto* t = h->get<engine::Text>()) t->text = heading;
    startRoutine(delayForAnimationToStop(&panel, nullptr), "delayForAnimationToStop");
}

void PanelOpener2::OpenPanel() {
    if (!quitGamePanel) return;
    updateUserinfoMethod();
    quitGamePanel->setActive(!quitGamePanel->activeSelf());
    playClickSound();
    openAnimated(*quitGamePanel);
}

void PanelOpener2::OpenWinnerPanel() {
    if (!winnerPanel) return;
    stopTurnTimer();
    winnerPanel->setActive(!winnerPanel->activeSelf());
    openAnimated(*winnerPanel);
}

void PanelOpener2::OpenConnectingToServerPanel() {
    if (ConnectingToServerPanel) ConnectingToServerPanel->setActive(true);
}

void PanelOpener2::OpenWaitingPanel() {
    if (WaitingModalPanel) WaitingModalPanel->setActive(true);
}

void PanelOpener2::OpenWaitingPanelPWF() {
    if (WaitingModalPanelPWF) WaitingModalPanelPWF->setActive(true);
}

void PanelOpener2::OpenApiErrorPanelUsingNoInternet(const std::string& heading) {
    if (NoInternetPanel) openWithHeading(*NoInternetPanel, "NoConnectionHeadingPlayScene", heading);
}

void PanelOpener2::OpenNoIntenetPanel() {
    if (!NoInternetPanel) return;
    NoInternetPanel->setActive(true);
    openAnimated(*NoInternetPanel);
}

void PanelOpener2::OpenDisconnectedPanel(const std::string& heading) {
    if (DisconnectedModalPanel) openWithHeading(*DisconnectedModalPanel, "disconnectedModalHeading", heading);
}

void PanelOpener2::OpenUnableToProceedNew() {
    if (!UnableToProceedPanel) return;
    UnableToProceedPanel->setActive(true);
    openAnimated(*UnableToProceedPanel);
}

void PanelOpener2::OpenLeaveRoomPanel() {
    if (!LeaveRoomPanel) return;
    LeaveRoomPanel->setActive(true);
    playClickSound();
    openAnimated(*LeaveRoomPanel);
}

void PanelOpener2::OpenCreditingPanel(const std::string& heading) {
    if (CreditingPanel) openWithHeading(*CreditingPanel, "CreditingHeadingPlayScene", heading);
}

// ---- closers and quit paths ----

void PanelOpener2::CancelPanel() {
    if (!quitGamePanel) return;
    playClickSound();
    startRoutine(delayForClosingPanel(quitGamePanel), "delayForClosingPanel");
}

void PanelOpener2::QuitGame() {
    if (!quitGamePanel) return;
    leaveRoomWhenOnline();
    goToMainScene();
    startRoutine(delayForClosingLastPanelBeforeQuit(quitGamePanel), "delayForClosingLastPanelBeforeQuit");
}

void PanelOpener2::ExitApp() {
    if (!quitGamePanel) return;
    quitGamePanel->setActive(false);
    app().quit();
}

void PanelOpener2::QuitGameAfterWinner() {
    if (!winnerPanel) return;
    goToMainScene();
    startRoutine(delayForClosingLastPanelBeforeQuit(winnerPanel), "delayForClosingLastPanelBeforeQuit");
    leaveRoomWhenOnline();
}

void PanelOpener2::CancelConnectingToServerPanelWithoutQuit() {
    if (ConnectingToServerPanel) ConnectingToServerPanel->setActive(false);
}

void PanelOpener2::CancelConnectingToServerPanel() {
    if (!ConnectingToServerPanel) return;
    leaveRoomWhenOnline();
    goToMainScene();
    startRoutine(delayForClosingLastPanelBeforeQuit(ConnectingToServerPanel), "delayForClosingLastPanelBeforeQuit");
}

void PanelOpener2::CancelWaitingPanelWithoutQuit() {
    if (WaitingModalPanel) WaitingModalPanel->setActive(false);
}

void PanelOpener2::CancelWaitingPanel() {
    if (!WaitingModalPanel) return;
    WaitingModalPanel->setActive(false);
    leaveRoom();
}

void PanelOpener2::CancelWaitingPanelAndQuitGame() {
    if (!WaitingModalPanel) return;
    goToMainScene();
    leaveRoomWhenOnline();
    startRoutine(delayForClosingLastPanelBeforeQuit(WaitingModalPanel), "delayForClosingLastPanelBeforeQuit");
}

void PanelOpener2::CancelWaitingPanelPWF() {
    if (WaitingModalPanelPWF) WaitingModalPanelPWF->setActive(false);
}

void PanelOpener2::CancelWaitingPanelAndQuitGamePWF() {
    if (!WaitingModalPanelPWF) return;
    goToMainScene();
    startRoutine(delayForClosingLastPanelBeforeQuit(WaitingModalPanelPWF), "delayForClosingLastPanelBeforeQuit");
}

void PanelOpener2::CancelNoIntenetPanel() {
    if (!NoInternetPanel) return;
    playClickSound();
    if (store().getString("pwfGameType") == "joinRoom") goToMainScene();
    startRoutine(delayForClosingPanelExit(NoInternetPanel), "delayForClosingPanelExit");
}

void PanelOpener2::CancelDisconnectedPanelAndOpenMenu() {
    if (!DisconnectedModalPanel) return;
    playClickSound();
    goToMainScene();
    startRoutine(delayForClosingPanelExit(DisconnectedModalPanel), "delayForClosingPanelExit");
}

void PanelOpener2::CancelUnableToProceedPanel() {
    if (!UnableToProceedPanel) return;
    playClickSound();
    goToMainScene();
    startRoutine(delayForClosingLastPanelBeforeQuit(UnableToProceedPanel), "delayForClosingLastPanelBeforeQuit");
}

void PanelOpener2::CancelLeaveRoomPanel() {
    if (!LeaveRoomPanel) return;
    playClickSound();
    startRoutine(delayForClosingPanel(LeaveRoomPanel), "delayForClosingPanel");
}

void PanelOpener2::CancelLeaveRoomPanelAndQuit() {
    if (!LeaveRoomPanel) return;
    playClickSound();
    goToMainScene();
    leaveRoomWhenOnline();
    startRoutine(delayForClosingPanel(LeaveRoomPanel), "delayForClosingPanel");
}

void PanelOpener2::CancelCreditingPanel() {
    if (!CreditingPanel) return;
    if (menuButtonFromWinner) menuButtonFromWinner->setActive(true);
    startRoutine(delayForClosingPanelExit(CreditingPanel), "delayForClosingPanelExit");
}

// ---- user-record refresh ----

void PanelOpener2::checkInternetConnection(std::function<void(bool)> action) {
    startRoutine(game::checkInternetConnection(app(), ProbeTarget::probeUrl, std::move(action),
                                               "checkInternetConnection"),
                 "checkInternetConnection");
}

void PanelOpener2::updateUserinfoMethod() {
    checkInternetConnection([this](bool connected) {
        if (!connected) return;
        const AccountWrite request = AppPreferences::beginAccountRequest(app());
        startRoutine(UpdateUserinfo([this, request](const ApiRespone& response) {
                         handleUpdateUserinfoResponse(response, request);
                     }),
                     "UpdateUserinfo");
    });
}

engine::Routine PanelOpener2::UpdateUserinfo(std::function<void(const ApiRespone&)> onSuccess) {
    return postForm(app(), ApiServices::getCheckGuestLoginPath(app()), ApiServices::getUIdData(app()), "UpdateUserinfo",
                    std::move(onSuccess));
}

void PanelOpener2::handleUpdateUserinfoResponse(const ApiRespone& response, AccountWrite request) {
    log().write("response=" + response.res);
    if (!response.succeeded()) return;
    AppPreferences::setLoginPreferences(app(), response.user_info, request);
    AppPreferences::setBetAmountDeductions(app(), response, request);
}

// ---- forwarders ----

void PanelOpener2::startGamePWF() {
    // The friends' waiting screen belongs to the room code; without it in the scene nothing happens.
    log().write("PanelOpener2: startGamePWF");
}

void PanelOpener2::shareRoomCode() { log().write("PanelOpener2: shareRoomCode"); }

void PanelOpener2::shareGame() {
    if (auto* results = scene().findObjectOfType<MatchResults>()) results->ShareText();
}

// ---- routines ----

engine::Routine PanelOpener2::delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToStop) {
    co_await engine::wait(0.25f);
    setAnimator(panel, false);
    if (panelToStop) panelToStop->setActive(false);
}

engine::Routine PanelOpener2::delayForAnimationToStop2(engine::GameObject* panel, engine::GameObject* panelToStop) {
    co_await engine::wait(0.2f);
    setAnimator(panel, false);
    if (panelToStop) panelToStop->setActive(false);
}

engine::Routine PanelOpener2::delayForClosingPanel(engine::GameObject* panel) {
    setAnimator(panel, true);
    co_await engine::wait(0.25f);
    setAnimator(panel, false);
    panel->setActive(false);
}

engine::Routine PanelOpener2::delayForClosingPanelExit(engine::GameObject* panel) {
    setAnimator(panel, true);
    co_await engine::wait(0.2f);
    setAnimator(panel, false);
    panel->setActive(false);
}

engine::Routine PanelOpener2::delayForClosingLastPanelBeforeQuit(engine::GameObject* panel) {
    co_await engine::wait(0.25f);
    if (panel) panel->setActive(false);
    if (winnerPanel) winnerPanel->setActive(false);
}

// ---- helpers ----

void PanelOpener2::playClickSound() {
    if (store().getString("soundMuted") != "false") return;
    if (auto* source = gameObject().get<engine::AudioSource>()) source->playClip("Audio/buttonclick1");
}

void PanelOpener2::goToMainScene() { CustomSceneManager::Load(app(), "MainScene", "fromWhere", "quitGame"); }

void PanelOpener2::stopTurnTimer() {
    auto* controller = scene().findObjectOfType<PlaySceneController>();
    if (controller && controller->autoMoveTimerIE) controller->stopRoutine(controller->autoMoveTimerIE);
}

void PanelOpener2::leaveRoom() {
    if (auto* room = scene().findObjectOfType<MatchRoomClient>()) room->leaveRoom();
}

void PanelOpener2::leaveRoomWhenOnline() {
    if (GameType::isOnline(store().view("gameType"))) leaveRoom();
}

}  // namespace game
