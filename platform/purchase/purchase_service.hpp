#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace platform {

// A catalogue entry; after a purchase it carries that purchase's transaction id and receipt.
struct Product {
    std::string id;               // the definition's identifier
    std::string storeSpecificId;  // the store's own identifier
    bool availableToPurchase = true;
    std::string transactionID;
    std::string receipt;
};

// What the listener answers for a delivered purchase: Complete finishes it, Pending keeps it
// with the service until confirmPendingPurchase.
enum class ProcessingResult { Complete, Pending };

// Receives the service's answers, on the main thread from the frame loop.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void onInitializeFailed(const std::string& reason) = 0;
    virtual ProcessingResult processPurchase(const Product& purchased) = 0;
    virtual void onPurchaseFailed(const Product& product, const std::string& reason) = 0;
    virtual void onInitialized() = 0;
};

// The phone's in-app purchase service, app-wide. A purchase left Pending is delivered again
// after the next initialisation, also in a later run.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    // Answered by onInitialized or onInitializeFailed. The listener is held weakly.
    virtual void initialize(std::vector<std::string> consumables, std::weak_ptr<PurchaseListener> listener) = 0;
    virtual bool initialized() const = 0;
    // The catalogue entry, null when the id is not in it or before initialisation.
    virtual const Product* product(const std::string& id) const = 0;
    // Answered by processPurchase or onPurchaseFailed.
    virtual void initiatePurchase(const std::string& id) = 0;
    // Finishes the pending purchase with the product's transaction id.
    virtual void confirmPendingPurchase(const Product& purchased) = 0;

    // The instance's service, a local one provided on first use.
    static PurchaseService& of(engine::App& app);
};

// A local service: records what it was asked and answers with the outcomes a test sets.
// Pending purchases are kept in "purchases_pending.json" in the data folder (in memory
// without one, or for a run that could not read the file).
class LocalPurchaseService final : public PurchaseService {
public:
    explicit LocalPurchaseService(engine::App& app);

    void initialize(std::vector<std::string> consumables, std::weak_ptr<PurchaseListener> listener) override;
    bool initialized() const override { return initialized_; }
    const Product* product(const std::string& id) const override;
    void initiatePurchase(const std::string& id) override;
    void confirmPendingPurchase(const Product& purchased) override;

    // Outcomes: an empty reason succeeds.
    void setInitializeFailure(std::string reason) { initFailure_ = std::move(reason); }
    void setAvailable(const std::string& id, bool available);
    // The outcome of the next purchase started (then back to success).
    void failNextPurchase(std::string reason) { nextFailure_ = std::move(reason); }
    // A purchase nobody started in this run (one the store finished elsewhere).
    void deliverUnstarted(const std::string& id);

    struct Transaction {
        std::string productId;
        std::string transactionID;
        std::string receipt;
    };
    const std::vector<std::string>& registered() const { return registered_; }
    int initializations() const { return initializations_; }
    const std::vector<std::string>& started() const { return started_; }
    const std::vector<Transaction>& pending() const { return pending_; }
    const std::vector<Transaction>& confirmed() const { return confirmed_; }
    const std::vector<Transaction>& completed() const { return completed_; }  // answered Complete

    static LocalPurchaseService& of(engine::App& app);

private:
    void deliver(const std::string& productId, Transaction t);
    Transaction newTransaction(const std::string& productId);
    void load();
    void persist() const;

    engine::App& app_;
    std::weak_ptr<PurchaseListener> listener_;
    std::vector<Product> catalogue_;
    std::vector<std::pair<std::string, bool>> availability_;
    std::vector<std::string> registered_;
    std::string initFailure_;
    std::optional<std::string> nextFailure_;
    bool initialized_ = false;
    bool writable_ = true;  // false: the file could not be read and is left alone this run
    int initializations_ = 0;
    uint64_t counter_ = 0;
    std::vector<std::string> started_;
    std::vector<Transaction> pending_, confirmed_, completed_;
    std::deque<std::function<void()>> queue_;  // answers, one per frame
};

}  // namespace platform
