#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/mainscene/backend/app_preferences.hpp"
#include "platform/purchase/purchase_service.hpp"

namespace engine {
class App;
}

namespace game {

class BackendCall;
class ConnectivityCheck;
class Purchaser;
struct StorePlan;

// The app-wide part of the store, alive for the whole run: the purchase service's listener,
// the statics of `Purchaser`, and the credit of every delivered pack.
//
// A delivered pack is answered Pending and its credit is kept in the store under
// "purchase_credits_owed" (saved at once) until the backend answers "success"; then the
// purchase is confirmed and the record dropped. Owed credits are posted again when a main
// scene starts and when the service delivers the purchase again, at most one post per
// transaction at a time. A record keeps the "u_id" logged in when it was delivered and is
// posted only while that account is logged in (one delivered while logged out, at any
// time). The live scene's store client is told of each outcome while the buyer is logged in.
class StoreCredit final : public platform::PurchaseListener {
public:
    explicit StoreCredit(engine::App& app);
    static StoreCredit& of(engine::App& app);

    // Purchaser's statics.
    bool m_StoreController = false;  // the service reported initialised
    std::string kProductIDConsumable;
    static constexpr const char* kProductIDNonConsumable = "nonconsumable";
    static constexpr const char* kProductIDSubscription = "subscription";

    // Once per run (again after a failed initialisation); nothing while one is under way.
    void initializePurchasing();
    bool isInitialized() const { return m_StoreController; }

    // The scene's store client; replaced by the next scene's.
    void attach(Purchaser& client, std::weak_ptr<const void> alive);
    // Posts every owed credit that is not under way.
    void retryOwed();

    struct Owed {
        std::string productId;
        std::string transactionID;
        std::string receipt;
        std::string uId;  // the buyer; "" when delivered while logged out
    };
    std::vector<Owed> owed() const;
    bool busy() const { return !jobs_.empty(); }

    void onInitializeFailed(const std::string& reason) override;
    platform::ProcessingResult processPurchase(const platform::Product& purchased) override;
    void onPurchaseFailed(const platform::Product& product, const std::string& reason) override;
    void onInitialized() override;

private:
    struct Job {
        Owed record;
        std::shared_ptr<ConnectivityCheck> probe;
        std::shared_ptr<BackendCall> call;
        AccountWrite ticket;
        bool finished = false;
    };
    void start(const Owed& record);
    void pump();
    void advance(Job& job);
    void answered(Job& job);
    Purchaser* client() const;
    bool buyerLoggedIn(const Owed& record) const;

    engine::App& app_;
    std::weak_ptr<StoreCredit> self_;
    bool initializing_ = false;
    Purchaser* client_ = nullptr;
    std::weak_ptr<const void> clientAlive_;
    std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace game
