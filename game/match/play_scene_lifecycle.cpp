// The play scene's life: the back key and the quit popup, the end of a match and the
// hand-off to the results, the way back to the menus.
#include <string>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/game_type.hpp"

namespace game {

namespace {

// Moves a board panel under the top edge of its parent: anchors to the top centre, then
// down by half its height and 10 more.
void anchorToTop(engine::GameObject* panel) {
    if (!panel) return;
    auto& r = panel->rect();
    r.anchorMax = {0.5f, 1};
    r.anchorMin = {0.5f, 1};
    const float y = r.anchoredPosition.y;
    const float h = r.sizeDelta.y;
    r.anchoredPosition = {0, y - 0.5f * h - 10};
}

void animatorOff(engine::GameObject* object) {
    if (!object) return;
    if (auto* a = object->get<engine::Animator>()) a->enabled = false;
}

void animatorOff(engine::Button* button) {
    if (button) animatorOff(&button->gameObject());
}

}  // namespace

void PlaySceneController::update() {
    BackButtonPressed();
    const auto& touches = app().input().touches();
    if (!touches.empty() && touches.front().phase == engine::Touch::Phase::Began) {
        log().write(" touch.position.x=" + std::to_string(touches.front().position.x));
        log().write(" touch.position.y=" + std::to_string(touches.front().position.y));
    }
}

void PlaySceneController::BackButtonPressed() {
    if (!app().input().backKeyUp()) return;
    log().write("here");
    handleQuitGamePanel();
}

void PlaySceneController::handleQuitGamePanel() {
    panelOpener2 = scene().findObjectOfType<PanelOpener2>();
    if (panelOpener2) panelOpener2->OpenPanel();
    isBackClicked = false;
}

void PlaySceneController::OpenWinnerModal(const std::string& openedFrom) {
    // The match ends once: a later call (a player leaving after the results are up)
    // must not flip the results away again.
    if (isWinnerModalOpened) {
        log().write("OpenWinnerModal: the results are already shown (" + openedFrom + ")");
        return;
    }
    isWinnerModalOpened = true;
    store().setString("winnerModalOpenedFrom", openedFrom);
    if (BackButton) BackButton->setActive(false);
    for (auto* container : {User1DiceContainer, User2DiceContainer, User3DiceContainer, User4DiceContainer})
        if (container) container->setActive(false);
    // A token offered before the players left would otherwise still walk behind the results.
    disableAllPlayers();
    anchorToTop(CardBoardDesignPanel);
    anchorToTop(CardBoardPlayersPanel);
    animatorOff(Panel4);
    for (auto* b : {buttonq4player1, buttonq4player2, buttonq4player3, buttonq4player4}) animatorOff(b);
    animatorOff(Panel3);
    for (auto* b : {buttonq3player1, buttonq3player2, buttonq3player3, buttonq3player4}) animatorOff(b);
    animatorOff(Panel2);
    for (auto* b : {buttonq2player1, buttonq2player2, buttonq2player3, buttonq2player4}) animatorOff(b);
    animatorOff(Panel1);
    for (auto* b : {buttonq1player1, buttonq1player2, buttonq1player3, buttonq1player4}) animatorOff(b);
    if (auto* overlays = scene().findObjectOfType<PanelOpener2>()) overlays->OpenWinnerPanel();
    // Nothing more is played in this room: staying in it while the results show would keep a
    // place there that a stranger looking for a new match could take.
    if (GameType::isOnline(store().view("gameType"))) leaveRoom();
}

void PlaySceneController::loadMainScene() { app().scenes().load("MainScene"); }

engine::Routine PlaySceneController::delayForClosingLastPanelBeforeQuit(engine::GameObject* panel) {
    co_await engine::wait(0.25f);
    if (panel) panel->setActive(false);
}

}  // namespace game
