// The start of online play, the stake debit, the forwarders to the room client and the
// turn timer's time-out.
#include <string>
#include <utility>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/match/stake_debit.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/match_room_client.hpp"

namespace game {

namespace {

constexpr int kAutoMoves = 5;

engine::Text* firstText(engine::GameObject& panel) {
    for (auto* child : panel.children())
        if (auto* t = child->getInChildren<engine::Text>()) return t;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start of play

void PlaySceneController::startDelayBeforePlayingGame() {
    if (!delayBeforePlayingGameIE || isMatchCalledOff) return;
    // The one routine object: restarting it drops a pending wait; once finished it does nothing.
    stopRoutine(delayBeforePlayingGameIE);
    startRoutine(delayBeforePlayingGameIE);
}

engine::Routine PlaySceneController::delayBeforePlayingGame() {
    co_await engine::wait(1.0f);
    if (isGamePlayStarted) co_return;  // started by "start_game" meanwhile: the turn is running
    startPlayingGame();
    updateTurn();
    disableAllPlayers();
}

void PlaySceneController::startPlayingGame() {
    if (delayBeforePlayingGameIE) stopRoutine(delayBeforePlayingGameIE);
    const std::string gameType = store().getString("gameType");
    if (!GameType::isOnline(gameType)) return;
    if (isGamePlayStarted) {
        log().write("PlaySceneController: play has started already; the repeated start is ignored");
        return;
    }
    if (isMatchCalledOff) {
        log().write("PlaySceneController: the match was called off before play started; the start is ignored");
        return;
    }
    isGamePlayStarted = true;
    if (auto* opener = scene().findObjectOfType<PanelOpener2>()) {
        if (gameType == "OMP") opener->CancelWaitingPanelWithoutQuit();
        else opener->CancelWaitingPanelPWF();
    }
    restartAutoMoveTimer();
    debitCoinsMethod();
}

void PlaySceneController::callOffMatch() {
    if (isGamePlayStarted) return;
    if (delayBeforePlayingGameIE) stopRoutine(delayBeforePlayingGameIE);
    isMatchCalledOff = true;
}

void PlaySceneController::debitCoinsMethod() {
    StakeDebit* debit = gameObject().get<StakeDebit>();
    if (!debit) debit = &gameObject().add<StakeDebit>();
    debit->debitCoinsMethod();
}

// ---------------------------------------------------------------- forwarders

void PlaySceneController::SendInitialDataMessage() {
    if (m_orlaxo && GameType::isOnline(store().view(keys().gameType))) m_orlaxo->SendInitialDataMessage();
}

void PlaySceneController::SendMessageDiecRoll() {
    if (m_orlaxo && GameType::isOnline(store().view(keys().gameType))) m_orlaxo->SendMessageDiecRoll();
}

void PlaySceneController::SendRealTimeChangeTurnUpdates(const std::string& user) {
    if (m_orlaxo && GameType::isOnline(store().view(keys().gameType))) m_orlaxo->SendRealTimeChangeTurnUpdates(user);
}

void PlaySceneController::SendMessagePlayerMovement(const Player& currentPlayer, int steps,
                                                    const std::string& movement_type) {
    if (m_orlaxo && GameType::isOnline(store().view(keys().gameType)))
        m_orlaxo->SendMessagePlayerMovement(currentPlayer, steps, movement_type);
}

void PlaySceneController::SendWinnerModalRealTimeMessage(const std::string& user) {
    if (m_orlaxo) m_orlaxo->SendWinnerModalRealTimeMessage(user);
}

// ---------------------------------------------------------------- time-out

void PlaySceneController::stopAutoMoveTimer() {
    if (autoMoveTimerIE) stopRoutine(autoMoveTimerIE);
}

void PlaySceneController::restartAutoMoveTimer() {
    stopAutoMoveTimer();
    // The match has ended here: a turn display still due times nothing behind the results.
    if (isWinnerModalOpened) return;
    // The bar the stopped countdown drove keeps the fill it came to.
    if (auto* img = std::exchange(autoMoveFill_, nullptr)) img->setFillAmount(img->fillAmount());
    // The countdown's routine runs its body again, unless it is in its own step now (or gone).
    const auto& timer = autoMoveTimerIE;
    if (timer && timer == autoMoveCountdown_ && !timer->running && !timer->done()) {
        ++autoMoveRestarts_;
        scene().routines().unlist(timer);  // in the order a new routine would take
        startRoutine(timer);
        return;
    }
    autoMoveTimerIE = autoMoveCountdown_ = engine::makeRoutine(autoMoveTimer([this] { onAutoMoveTimeOut(); }), "autoMoveTimer");
    startRoutine(autoMoveTimerIE);
}

void PlaySceneController::onAutoMoveTimeOut() {
    const std::string gameType = store().getString("gameType");
    const bool online = GameType::isOnline(gameType);
    if (OutofTimeAlert) {
        isTimerExpired = true;
        if (store().is(keys().turnFor[0], "user1")) {
            const int n = store().getInt("autoMoveAttempts");
            auto show = [this](const char* text) {
                OutofTimeAlert->setActive(true);
                if (auto* t = firstText(*OutofTimeAlert)) t->text = text;
                if (auto* a = OutofTimeAlert->get<engine::Animator>()) a->enabled = true;
            };
            if (n < kAutoMoves) {
                show("You Ran Out Of Time");
                store().setInt("autoMoveAttempts", n + 1);
                startRoutine(delayForAnimationToStop(OutofTimeAlert), "delayForAnimationToStop");
                if (online) checkAutoMovementForComp();
            } else if (n == kAutoMoves) {
                store().setInt("autoMoveAttempts", 0);
                show("Auto Move Attempts Exhausted!");
                startRoutine(delayForAnimationToStop2(OutofTimeAlert), "delayForAnimationToStop2");
                if (online) leaveRoom();
            }
        }
    }
    stopAutoMoveTimer();
}

// The banner's closing is a delayed call by name: stopping the controller's routines at the
// end of the automatic roll leaves it alone.
engine::Routine PlaySceneController::stopBannerAnimation(engine::GameObject* panel, float hideAfter) {
    co_await engine::wait(0.25f);
    if (panel)
        if (auto* a = panel->get<engine::Animator>()) a->enabled = false;
    invoke("hideTimeOutStripe", hideAfter);
}

engine::Routine PlaySceneController::delayForAnimationToStop(engine::GameObject* panel) {
    return stopBannerAnimation(panel, 1.0f);
}

engine::Routine PlaySceneController::delayForAnimationToStop2(engine::GameObject* panel) {
    return stopBannerAnimation(panel, 0.5f);
}

void PlaySceneController::hideTimeOutStripe() {
    if (!OutofTimeAlert) return;
    // A banner already closed, its animation off, has nothing to close.
    const engine::Animator* a = OutofTimeAlert->get<engine::Animator>();
    if (!OutofTimeAlert->activeSelf() && !(a && a->enabled)) return;
    timeOutStripeClosing_ = startRoutine(delayForClosingPanel(OutofTimeAlert), "delayForClosingPanel");
}

engine::Routine PlaySceneController::delayForClosingPanel(engine::GameObject* panel) {
    engine::Animator* a = panel ? panel->get<engine::Animator>() : nullptr;
    if (a) a->enabled = true;
    co_await engine::wait(0.2f);
    if (a) a->enabled = false;
    if (panel) panel->setActive(false);
}

}  // namespace game
