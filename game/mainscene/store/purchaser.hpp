#pragma once
#include <memory>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/mainscene/store/store_credit.hpp"

namespace game {

struct StorePlan;

// The main scene's store client: starts purchases and shows their outcome. The crediting
// itself is app-wide (StoreCredit), so it outlives this script's scene.
class Purchaser : public engine::Behaviour {
public:
    engine::GameObject* AlertMessage = nullptr;  // the toast
    engine::GameObject* storePanel = nullptr;    // panel and toast only while it shows
    std::string coinTypeString;
    std::string paymentOrderId;
    std::string payment_receipt;
    std::string payment_amount;

    void awake() override;
    void start() override;

    void startInitializePurchasing(engine::GameObject* ignored = nullptr);
    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyConsumable(engine::GameObject& plan);
    void BuyProductID(const std::string& productId);
    void BuyNonConsumable();
    void BuySubscription();
    void RestorePurchases();

    // From StoreCredit.
    void credited(const StorePlan& plan, const StoreCredit::Owed& record);
    void purchaseFailed(const std::string& reason);

    void showToast(const std::string& text);
    void hideAlertStripe();

private:
    engine::Routine delayForAnimationToStop(engine::GameObject* panel);
    engine::Routine delayForClosingPanel(engine::GameObject* panel);
    bool storeOpen() const { return storePanel && storePanel->activeInHierarchy(); }

    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace game
