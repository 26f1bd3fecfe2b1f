/*
 * Opens and closes the coin store and the top-up history, each opening waiting for a connection
 * probe. The two have separate probe handles, so leaving the store can stop the history's probe
 * alone. Once connected, the panel is shown, its click sound played and its animation started,
 * with a delay routine to follow it.
 */
#include "engine/scene.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/store/coin_request_controller.hpp"
#include "game/mainscene/store/purchaser.hpp"
#include "game/shared/panel_animator.hpp"

namespace game {

void PanelOpener::OpenPurchaserPanel(engine::GameObject*) {
    probeUnlessUnderWay(storeEntryProbe_, "OpenPurchaserPanel", [this](bool connected) {
        if (!connected) return OpenApiErrorPanelUsingNoInternet("Oops, no Internet Connection!");
        if (!AddCoinsPanel) return;
        // Asked when the probe answers, not at the press, because the screen may have changed in
        // between.
        if (coveredWhileProbing(AddCoinsPanel, "OpenPurchaserPanel")) return;
        show(AddCoinsPanel);
        playClickSoundOn(scene().findWithTag("AddCoinsPanel"));
        PanelAnimator::set(AddCoinsPanel, true);
        startRoutine(delayForAnimationToStop(AddCoinsPanel, nullptr), "delayForAnimationToStop");
    });
}

void PanelOpener::BuyProductConsumable(engine::GameObject& plan) {
    // The whole object is passed on, as BuyConsumable picks the product by its tag.
    if (auto* purchaser = scene().findObjectOfType<Purchaser>()) purchaser->BuyConsumable(plan);
}

void PanelOpener::CancelPurchaserPanel() {
    if (!AddCoinsPanel) return;
    playClickSound();
    stopRoutine(historyEntryProbe_);  // its answer would open the history over the menu
    startClosingPanelExit(AddCoinsPanel);
}

void PanelOpener::OpenMoneyRequestPanel() {
    probeUnlessUnderWay(historyEntryProbe_, "OpenMoneyRequestPanel", [this](bool connected) {
        if (!connected) return OpenApiErrorPanelUsingNoInternet("Oops, no Internet Connection!");
        if (!requestCoinPanel) return;
        auto* history = scene().findObjectOfType<CoinRequestController>();
        show(requestCoinPanel);
        playClickSoundOn(scene().findWithTag("CoinsRequestPanel"));
        PanelAnimator::set(requestCoinPanel, true);
        // This runs a probe of its own before it posts. Without a controller the panel still
        // opens.
        if (history) history->getCoinRequests();
        startRoutine(delayForAnimationToStop(requestCoinPanel, nullptr), "delayForAnimationToStop");
    });
}

void PanelOpener::CancelMoneyRequestPanel() {
    if (!requestCoinPanel) return;
    playClickSound();
    startClosingPanelExit(requestCoinPanel);
}

}  // namespace game
