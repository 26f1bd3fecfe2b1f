/*
 * Shows and hides the play scene's overlays and carries out the ways back to the menus. The
 * animated openers show a panel and start a short routine that ends its opening animation. Closers
 * with several steps are rows of one table run by close(), which fixes the order of click sound,
 * leaving the room, scene change and delayed hiding. closings_ holds delayed hidings of panels
 * that may be shown again, so that a reopening can stop one still waiting. The quit popup's
 * handler also refreshes the stored user record through a connectivity check, a form post and a
 * reply handler.
 */
#include "game/match/panel_opener2.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/match/match_results.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/match/waiting_screen_pwf.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/check_internet_connection.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/panel_animator.hpp"

namespace game {

// ---- openers ----

void PanelOpener2::openAnimated(engine::GameObject& panel) {
    // The animation is switched on at once and its stop follows 0.25 s later in a routine, so the
    // caller returns without waiting. The null argument means that no second panel takes part.
    PanelAnimator::set(&panel, true);
    startRoutine(delayForAnimationToStop(&panel, nullptr), "delayForAnimationToStop");
}

// The heading object is looked up by its tag after the panel has been activated. When no object
// carries the tag, or it has no Text, the panel still opens and keeps the words it had.
void PanelOpener2::openWithHeading(engine::GameObject& panel, const std::string& tag, const std::string& heading) {
    panel.setActive(true);
    PanelAnimator::set(&panel, true);
    if (engine::GameObject* h = scene().findWithTag(tag))
        if (auto* t = h->get<engine::Text>()) t->text = heading;
    startRoutine(delayForAnimationToStop(&panel, nullptr), "delayForAnimationToStop");
}

void PanelOpener2::OpenPanel() {
    if (!quitGamePanel) return;
    // The refresh runs in the background and the popup does not wait for it. Offline, or after an
    // unsuccessful reply, the stored record stays as it was.
    updateUserinfoMethod();
    // A toggle: a call while the popup is showing hides it.
    quitGamePanel->setActive(!quitGamePanel->activeSelf());
    // Shown again during a closing: that closing would hide it when its wait ends.
    if (quitGamePanel->activeSelf()) closings_.stop(*this, quitGamePanel);
    playClickSound();
    openAnimated(*quitGamePanel);
}

void PanelOpener2::OpenWinnerPanel() {
    if (!winnerPanel) return;
    // The automatic move timer is stopped before the results appear, so that it does not run on
    // behind them.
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

// Shares its panel with OpenNoIntenetPanel, which writes no heading: words set here are still on
// the panel when that one opens it later.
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
    // An earlier closing of this panel may still be waiting, so it is shown through closings_,
    // which keeps that closing, rather than by setActive alone.
    closings_.show(*this, *LeaveRoomPanel);
    playClickSound();
    openAnimated(*LeaveRoomPanel);
}

void PanelOpener2::OpenCreditingPanel(const std::string& heading) {
    if (CreditingPanel) openWithHeading(*CreditingPanel, "CreditingHeadingPlayScene", heading);
}

// ---- closers and quit paths ----

// A closer of one panel: nothing when the panel is not set; else, in this order, the click
// sound, leaving the room (online only) before or after going to the menus, the closing
// routine, or leaving the room last.
struct PanelCloser {
    enum class ToMenus { Never, Always, WhenJoiningRoom };  // joining: "pwfGameType" is "joinRoom"
    // Whatever the row says, the room is left only when the stored game type is an online one; the
    // value decides just the moment.
    enum class Leave { Never, BeforeMenus, AfterMenus, Last };
    // Panel hides after 0.25 s and PanelExit after 0.2 s, both kept in closings_.
    // LastPanelBeforeQuit hides after 0.25 s, takes the results panel along and is not kept.
    enum class Closing { Panel, PanelExit, LastPanelBeforeQuit };
    // A pointer to member, so the rows can be constants that exist before any PanelOpener2 does;
    // close() reads the actual panel from the object when the button is pressed.
    engine::GameObject* PanelOpener2::*panel;
    bool click;
    ToMenus toMenus;
    Leave leave;
    Closing closing;
};

namespace {

using P = PanelOpener2;
using ToMenus = PanelCloser::ToMenus;
using Leave = PanelCloser::Leave;
using Closing = PanelCloser::Closing;

// clang-format off
//                                              panel                         click   to the menus               leave the room       closing routine
constexpr PanelCloser kCancelPanel{             &P::quitGamePanel,            true,   ToMenus::Never,            Leave::Never,        Closing::Panel};
constexpr PanelCloser kQuitGame{                &P::quitGamePanel,            false,  ToMenus::Always,           Leave::BeforeMenus,  Closing::LastPanelBeforeQuit};
// Here the room is left as the very last step, after the scene change has been asked for and the
// hiding routine has been started.
constexpr PanelCloser kQuitGameAfterWinner{     &P::winnerPanel,              false,  ToMenus::Always,           Leave::Last,         Closing::LastPanelBeforeQuit};
constexpr PanelCloser kCancelConnecting{        &P::ConnectingToServerPanel,  false,  ToMenus::Always,           Leave::BeforeMenus,  Closing::LastPanelBeforeQuit};
constexpr PanelCloser kCancelWaitingAndQuit{    &P::WaitingModalPanel,        false,  ToMenus::Always,           Leave::AfterMenus,   Closing::LastPanelBeforeQuit};
constexpr PanelCloser kCancelWaitingAndQuitPWF{ &P::WaitingModalPanelPWF,     false,  ToMenus::Always,           Leave::Never,        Closing::LastPanelBeforeQuit};
// The one row whose way to the menus depends on a stored value: unless "pwfGameType" is
// "joinRoom", the player stays in this scene and only the popup goes.
constexpr PanelCloser kCancelNoInternet{        &P::NoInternetPanel,          true,   ToMenus::WhenJoiningRoom,  Leave::Never,        Closing::PanelExit};
constexpr PanelCloser kCancelDisconnected{      &P::DisconnectedModalPanel,   true,   ToMenus::Always,           Leave::Never,        Closing::PanelExit};
constexpr PanelCloser kCancelUnableToProceed{   &P::UnableToProceedPanel,     true,   ToMenus::Always,           Leave::Never,        Closing::LastPanelBeforeQuit};
constexpr PanelCloser kCancelLeaveRoom{         &P::LeaveRoomPanel,           true,   ToMenus::Never,            Leave::Never,        Closing::Panel};
// Differs from the row above in going to the menus and leaving the room; the results panel is not
// touched, because the closing is Panel.
constexpr PanelCloser kCancelLeaveRoomAndQuit{  &P::LeaveRoomPanel,           true,   ToMenus::Always,           Leave::AfterMenus,   Closing::Panel};
// clang-format on

}  // namespace

void PanelOpener2::close(const PanelCloser& c) {
    engine::GameObject* panel = this->*c.panel;
    if (!panel) return;
    if (c.click) playClickSound();
    if (c.leave == Leave::BeforeMenus) leaveRoomWhenOnline();
    if (c.toMenus == ToMenus::Always ||
        (c.toMenus == ToMenus::WhenJoiningRoom && store().getString("pwfGameType") == "joinRoom"))
        goToMainScene();
    if (c.leave == Leave::AfterMenus) leaveRoomWhenOnline();
    switch (c.closing) {
        // The routine's handle is stored with its panel, so that showing the panel again within
        // the wait can stop the hiding. Without it the reopened panel would vanish when the wait
        // ends.
        case Closing::Panel: closings_.keep(panel, startRoutine(delayForClosingPanel(panel), "delayForClosingPanel")); break;
        case Closing::PanelExit:
            closings_.keep(panel, startRoutine(delayForClosingPanelExit(panel), "delayForClosingPanelExit"));
            break;
        case Closing::LastPanelBeforeQuit:
            // Not kept in closings_: the rows with this closing always go to the menus, so their
            // panel is not expected to be shown again here.
            startRoutine(delayForClosingLastPanelBeforeQuit(panel), "delayForClosingLastPanelBeforeQuit");
            break;
    }
    if (c.leave == Leave::Last) leaveRoomWhenOnline();
}

void PanelOpener2::CancelPanel() { close(kCancelPanel); }
void PanelOpener2::QuitGame() { close(kQuitGame); }

void PanelOpener2::ExitApp() {
    if (!quitGamePanel) return;
    quitGamePanel->setActive(false);
    app().quit();
}

void PanelOpener2::QuitGameAfterWinner() { close(kQuitGameAfterWinner); }

void PanelOpener2::CancelConnectingToServerPanelWithoutQuit() {
    if (ConnectingToServerPanel) ConnectingToServerPanel->setActive(false);
}

void PanelOpener2::CancelConnectingToServerPanel() { close(kCancelConnecting); }

void PanelOpener2::CancelWaitingPanelWithoutQuit() {
    if (WaitingModalPanel) WaitingModalPanel->setActive(false);
}

// Hides the overlay at once and leaves the room whatever the stored game type is, but stays in
// this scene. CancelWaitingPanelWithoutQuit hides the same overlay and keeps the room.
void PanelOpener2::CancelWaitingPanel() {
    if (!WaitingModalPanel) return;
    WaitingModalPanel->setActive(false);
    leaveRoom();
}

void PanelOpener2::CancelWaitingPanelAndQuitGame() { close(kCancelWaitingAndQuit); }

void PanelOpener2::CancelWaitingPanelPWF() {
    if (WaitingModalPanelPWF) WaitingModalPanelPWF->setActive(false);
}

void PanelOpener2::CancelWaitingPanelAndQuitGamePWF() { close(kCancelWaitingAndQuitPWF); }
void PanelOpener2::CancelNoIntenetPanel() { close(kCancelNoInternet); }
void PanelOpener2::CancelDisconnectedPanelAndOpenMenu() { close(kCancelDisconnected); }
void PanelOpener2::CancelUnableToProceedPanel() { close(kCancelUnableToProceed); }
void PanelOpener2::CancelLeaveRoomPanel() { close(kCancelLeaveRoom); }
void PanelOpener2::CancelLeaveRoomPanelAndQuit() { close(kCancelLeaveRoomAndQuit); }

void PanelOpener2::CancelCreditingPanel() {
    if (!CreditingPanel) return;
    // The menu button comes back immediately, while the panel itself stays for another 0.2 s.
    if (menuButtonFromWinner) menuButtonFromWinner->setActive(true);
    startRoutine(delayForClosingPanelExit(CreditingPanel), "delayForClosingPanelExit");
}

// ---- user-record refresh ----

void PanelOpener2::checkInternetConnection(std::function<void(bool)> action) {
    // The game:: prefix is needed: without it the name would find this method instead of the free
    // function.
    startRoutine(game::checkInternetConnection(app(), ProbeTarget::probeUrl, std::move(action),
                                               "checkInternetConnection"),
                 "checkInternetConnection");
}

void PanelOpener2::updateUserinfoMethod() {
    checkInternetConnection([this](bool connected) {
        if (!connected) return;
        // The request is marked before it is sent and the mark travels with the reply. If two
        // refreshes overlap and the older reply comes last, the mark lets the store keep the newer
        // record.
        const AccountWrite request = AppPreferences::beginAccountRequest(app());
        startRoutine(UpdateUserinfo([this, request](const ApiRespone& response) {
                         handleUpdateUserinfoResponse(response, request);
                     }),
                     "UpdateUserinfo");
    });
}

// Only builds the routine; nothing is sent until the caller hands it to startRoutine.
engine::Routine PanelOpener2::UpdateUserinfo(std::function<void(const ApiRespone&)> onSuccess) {
    return postForm(app(), ApiServices::getCheckGuestLoginPath(app()), ApiServices::getUIdData(app()), "UpdateUserinfo",
                    std::move(onSuccess));
}

void PanelOpener2::handleUpdateUserinfoResponse(const ApiRespone& response, AccountWrite request) {
    log().write("response=" + response.res);
    if (!response.succeeded()) return;
    // Both writes carry the same mark, so the record and the bet deductions are each checked
    // against later requests.
    AppPreferences::setLoginPreferences(app(), response.user_info, request);
    AppPreferences::setBetAmountDeductions(app(), response, request);
}

// ---- forwarders ----

void PanelOpener2::startGamePWF() {
    // The receiver is searched for at each press, so a scene without one makes the button do
    // nothing.
    if (auto* waiting = scene().findObjectOfType<WaitingScreenPWF>()) waiting->playGame();
}

void PanelOpener2::shareRoomCode() {
    if (auto* waiting = scene().findObjectOfType<WaitingScreenPWF>()) waiting->ShareText();
}

void PanelOpener2::shareGame() {
    if (auto* results = scene().findObjectOfType<MatchResults>()) results->ShareText();
}

// ---- routines ----

engine::Routine PanelOpener2::delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToStop) {
    return PanelAnimator::stopAfter(0.25f, panel, panelToStop);
}

engine::Routine PanelOpener2::delayForAnimationToStop2(engine::GameObject* panel, engine::GameObject* panelToStop) {
    return PanelAnimator::stopAfter(0.2f, panel, panelToStop);
}

engine::Routine PanelOpener2::delayForClosingPanel(engine::GameObject* panel) {
    return PanelAnimator::closeAfter(0.25f, panel);
}

engine::Routine PanelOpener2::delayForClosingPanelExit(engine::GameObject* panel) {
    return PanelAnimator::closeAfter(0.2f, panel);
}

// Waits first, so the panel stays visible for a quarter of a second while the scene change is
// under way.
engine::Routine PanelOpener2::delayForClosingLastPanelBeforeQuit(engine::GameObject* panel) {
    co_await engine::wait(0.25f);
    if (panel) panel->setActive(false);
    // The quit popup can lie over the results, so both are hidden. When the closed panel is the
    // results panel itself, the second call changes nothing.
    if (winnerPanel) winnerPanel->setActive(false);
}

// ---- helpers ----

void PanelOpener2::playClickSound() {
    // Sound plays only when the stored text is exactly "false"; any other value counts as muted.
    if (store().getString("soundMuted") != "false") return;
    if (auto* source = gameObject().get<engine::AudioSource>()) source->playClip("Audio/buttonclick1");
}

void PanelOpener2::goToMainScene() {
    // Off to the menus: a start reaching this device before the scene goes begins no play here.
    if (auto* match = scene().findObjectOfType<PlaySceneController>()) match->callOffMatch();
    CustomSceneManager::Load(app(), "MainScene", "fromWhere", "quitGame");
}

void PanelOpener2::stopTurnTimer() {
    auto* controller = scene().findObjectOfType<PlaySceneController>();
    // The routine was started on the controller, so it is stopped there and not on this behaviour.
    // A controller without a timer is left alone.
    if (controller && controller->autoMoveTimerIE) controller->stopRoutine(controller->autoMoveTimerIE);
}

void PanelOpener2::leaveRoom() {
    if (auto* room = scene().findObjectOfType<MatchRoomClient>()) room->leaveRoom();
}

void PanelOpener2::leaveRoomWhenOnline() {
    if (GameType::isOnline(store().view("gameType"))) leaveRoom();
}

}  // namespace game
