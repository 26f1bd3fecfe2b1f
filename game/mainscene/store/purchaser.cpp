/*
 * Starts store purchases and shows their outcome, while StoreCredit, reached through the app,
 * holds the purchase state. BuyConsumable turns a plan's tag into a product id, and BuyProductID
 * checks the product and starts the purchase; credited and purchaseFailed take the outcome and end
 * in showToast. A toast is a chain of an opening routine, an invoke by name and a closing routine,
 * so a new one has to end every link of the old.
 */
#include "game/mainscene/store/purchaser.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/store/store_plans.hpp"
#include "game/shared/panel_animator.hpp"
#include "platform/purchase/purchase_service.hpp"

namespace game {

void Purchaser::awake() {
    // invoke finds its target by this name; without it the toast would not close.
    registerMethod("hideAlertStripe", [this] { hideAlertStripe(); });
    auto& credit = StoreCredit::of(app());
    // Attached first, so this object is known before initialising can bring anything to report.
    credit.attach(*this, alive_);
    credit.initializePurchasing();
}

// Credits owed from an earlier scene or run.
void Purchaser::start() { StoreCredit::of(app()).retryOwed(); }

void Purchaser::startInitializePurchasing(engine::GameObject*) { InitializePurchasing(); }

void Purchaser::InitializePurchasing() { StoreCredit::of(app()).initializePurchasing(); }

bool Purchaser::IsInitialized() const { return StoreCredit::of(app()).isInitialized(); }

void Purchaser::BuyConsumable(engine::GameObject& plan) {
    auto& credit = StoreCredit::of(app());
    if (const StorePlan* p = planByTag(plan.tag())) credit.kProductIDConsumable = p->productId;
    BuyProductID(credit.kProductIDConsumable);
}

void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        log().write("BuyProductID FAIL. Not initialized.");
        return;
    }
    auto& service = platform::PurchaseService::of(app());
    const platform::Product* product = service.product(productId);
    if (!product || !product->availableToPurchase) {
        log().write("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    log().write("Purchasing product asychronously: '" + product->id + "'");
    // This only starts the purchase; nothing is credited here.
    service.initiatePurchase(product->id);
}

void Purchaser::BuyNonConsumable() { BuyProductID(StoreCredit::kProductIDNonConsumable); }

void Purchaser::BuySubscription() { BuyProductID(StoreCredit::kProductIDSubscription); }

// Nothing is restored on either path: both only log.
void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        log().write("RestorePurchases FAIL. Not initialized.");
        return;
    }
    log().write("RestorePurchases FAIL. Not supported on this platform. Current = Android");
}

void Purchaser::credited(const StorePlan& plan, const StoreCredit::Owed& record) {
    coinTypeString = groupedNumber(plan.quantity) + plan.suffix;
    paymentOrderId = record.transactionID;
    payment_receipt = record.receipt;
    payment_amount = plainDouble(plan.price);
    if (auto* controller = scene().findObjectOfType<MainSceneController>()) controller->refreshUserInfo();
    // The fields and the user info above are updated even with the store closed; only the closing
    // and the toast depend on it. It is asked before CancelPurchaserPanel, which could change the
    // answer.
    if (!storeOpen()) return;
    if (auto* opener = scene().findObjectOfType<PanelOpener>()) opener->CancelPurchaserPanel();
    showToast(coinTypeString + "Purchased Successfully!");
}

void Purchaser::purchaseFailed(const std::string& reason) {
    if (storeOpen()) showToast("Purchase Failed:" + reason);
}

void Purchaser::showToast(const std::string& text) {
    if (!AlertMessage) return;
    // What an earlier toast left scheduled would hide this one early.
    cancelInvoke("hideAlertStripe");
    // An opening routine left running would schedule another hide, and a closing one would
    // deactivate the panel. With a second toast 1.0 s after the first, the old hide, due at 1.25
    // s, would start closing it after 0.25 s.
    stopRoutine("delayForAnimationToStop");
    stopRoutine("delayForClosingPanel");
    AlertMessage->setActive(true);
    if (auto* t = AlertMessage->getInChildren<engine::Text>()) t->text = text;
    PanelAnimator::set(AlertMessage, true);
    startRoutine(delayForAnimationToStop(AlertMessage), "delayForAnimationToStop");
}

// 0.25 s of opening, 1.0 s until the hide and 0.2 s of closing keep a toast up for about 1.45 s.
engine::Routine Purchaser::delayForAnimationToStop(engine::GameObject* panel) {
    co_await engine::wait(0.25f);
    PanelAnimator::set(panel, false);
    invoke("hideAlertStripe", 1.0f);
}

void Purchaser::hideAlertStripe() {
    if (AlertMessage) startRoutine(delayForClosingPanel(AlertMessage), "delayForClosingPanel");
}

engine::Routine Purchaser::delayForClosingPanel(engine::GameObject* panel) {
    PanelAnimator::set(panel, true);
    co_await engine::wait(0.2f);
    // Cleared before the panel goes inactive, so the next toast does not start with the flag still
    // set.
    PanelAnimator::set(panel, false);
    panel->setActive(false);
}

}  // namespace game
