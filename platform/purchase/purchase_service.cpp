/*
 * Plays the store locally: a request puts its answer on a queue, and the app's pump runs one
 * answer per call, so the listener is never called from within initialize or initiatePurchase. A
 * bought product becomes a transaction in pending_, is saved, and is then handed to the listener;
 * it leaves pending_ when the listener answers Complete or confirmPendingPurchase names it. The
 * constructor loads what an earlier run left, and a successful initialisation queues it for
 * delivery again.
 */
#include "platform/purchase/purchase_service.hpp"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/app.hpp"
#include "engine/atomic_file.hpp"
#include "engine/regular_file.hpp"

namespace platform {

namespace {
constexpr const char* kFile = "purchases_pending.json";
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;  // far beyond any list of pending purchases

// A member's text; "" when it is missing or not a text.
std::string textOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

PurchaseService& PurchaseService::of(engine::App& app) {
    if (auto* s = app.find<PurchaseService>()) return *s;
    return LocalPurchaseService::of(app);
}

LocalPurchaseService& LocalPurchaseService::of(engine::App& app) {
    if (auto* local = app.find<LocalPurchaseService>()) return *local;
    if (app.find<PurchaseService>()) throw std::logic_error("another purchase service is in use");
    auto service = std::make_shared<LocalPurchaseService>(app);
    app.provide<PurchaseService>(service);
    LocalPurchaseService& ref = app.provide<LocalPurchaseService>(service);
    app.addPump({.pump =
                     [&ref] {
                         if (ref.queue_.empty()) return;
                         // Taken off the queue before it runs, so an answer that throws is not run
                         // again.
                         auto answer = std::move(ref.queue_.front());
                         ref.queue_.pop_front();
                         answer();
                     },
                 .nextDue = [&ref] { return ref.queue_.empty() ? engine::Pump::idle : engine::Pump::now; }});
    return ref;
}

LocalPurchaseService::LocalPurchaseService(engine::App& app) : app_(app) { load(); }

void LocalPurchaseService::initialize(std::vector<std::string> consumables, std::weak_ptr<PurchaseListener> listener) {
    ++initializations_;
    registered_ = consumables;
    listener_ = std::move(listener);
    // The answer reads initFailure_ when it runs, so a failure set after this call but before the
    // pump still counts.
    queue_.push_back([this, ids = std::move(consumables)] {
        auto l = listener_.lock();
        if (!initFailure_.empty()) {
            if (l) l->onInitializeFailed(initFailure_);
            return;
        }
        // Rebuilding the catalogue invalidates the pointers product() gave out earlier.
        catalogue_.clear();
        for (const auto& id : ids) {
            Product p{id, "local." + id, true, "", ""};
            // There is no break: the last setting for an id wins, so false followed by true leaves
            // it available.
            for (const auto& [aid, available] : availability_)
                if (aid == id) p.availableToPurchase = available;
            catalogue_.push_back(p);
        }
        // Set before the callback, so the listener already sees initialized() as true.
        initialized_ = true;
        if (l) l->onInitialized();
        // Purchases left pending, in the order they were made.
        for (const auto& t : pending_) queue_.push_back([this, t] { deliver(t.productId, t); });
    });
}

const Product* LocalPurchaseService::product(const std::string& id) const {
    for (const auto& p : catalogue_)
        if (p.id == id) return &p;
    return nullptr;
}

void LocalPurchaseService::setAvailable(const std::string& id, bool available) {
    availability_.emplace_back(id, available);
    for (auto& p : catalogue_)
        if (p.id == id) p.availableToPurchase = available;
}

// Confirming and completing find a purchase by this id alone, so two pending ones must not share
// it. With the counter at 0 and LOCAL-1 still pending, the first try gives LOCAL-1 and the loop
// moves on to LOCAL-2.
LocalPurchaseService::Transaction LocalPurchaseService::newTransaction(const std::string& productId) {
    std::string tx = "LOCAL-" + std::to_string(++counter_);
    // Never the id of a purchase still pending, should the file have lost its counter.
    while (std::any_of(pending_.begin(), pending_.end(), [&](const Transaction& p) { return p.transactionID == tx; }))
        tx = "LOCAL-" + std::to_string(++counter_);
    return {productId, tx, R"({"Store":"Local","TransactionID":")" + tx + R"(","Payload":"signed-)" + tx + R"("})"};
}

void LocalPurchaseService::initiatePurchase(const std::string& id) {
    started_.push_back(id);
    // Taken now, not when the answer runs, so two purchases started in the same frame each get
    // their own outcome.
    std::optional<std::string> failure = std::move(nextFailure_);
    // Moving from an optional leaves it engaged, so without the reset the next purchase would fail
    // too.
    nextFailure_.reset();
    queue_.push_back([this, id, failure] {
        // Looked up when the answer runs, so a purchase started right after initialize finds the
        // catalogue that the earlier answer built.
        const Product* p = product(id);
        if (failure || !p) {
            Product failed = p ? *p : Product{id, id, false, "", ""};
            if (auto l = listener_.lock()) l->onPurchaseFailed(failed, failure.value_or("ProductUnavailable"));
            return;
        }
        Transaction t = newTransaction(id);
        pending_.push_back(t);  // kept until answered Complete or confirmed
        // Saved before the listener hears of it, so a run that ends during delivery leaves the
        // purchase for a later one.
        persist();
        deliver(id, t);
    });
}

// Takes the same path as a successful purchase but needs no catalogue entry: deliver makes up an
// unavailable product when the id is unknown.
void LocalPurchaseService::deliverUnstarted(const std::string& id) {
    queue_.push_back([this, id] {
        Transaction t = newTransaction(id);
        pending_.push_back(t);
        persist();
        deliver(id, t);
    });
}

void LocalPurchaseService::deliver(const std::string& productId, Transaction t) {
    // Searched anew on each use, because processPurchase may confirm purchases and so invalidate
    // an iterator into pending_.
    const auto at = [&] {
        return std::find_if(pending_.begin(), pending_.end(),
                            [&](const Transaction& p) { return p.transactionID == t.transactionID; });
    };
    if (at() == pending_.end()) return;  // confirmed in the meantime
    Product p = product(productId) ? *product(productId) : Product{productId, "local." + productId, false, "", ""};
    p.transactionID = t.transactionID;
    p.receipt = t.receipt;
    auto l = listener_.lock();
    // Without a listener the purchase stays pending until a later initialisation delivers it
    // again.
    if (!l) return;
    if (l->processPurchase(p) == ProcessingResult::Complete) {
        // A listener that confirmed the purchase itself and then answers Complete has already
        // removed it, so it is not recorded twice.
        if (auto it = at(); it != pending_.end()) {
            completed_.push_back(*it);
            pending_.erase(it);
            persist();
        }
    }
}

void LocalPurchaseService::confirmPendingPurchase(const Product& purchased) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Transaction& p) { return p.transactionID == purchased.transactionID; });
    if (it == pending_.end()) return;
    confirmed_.push_back(*it);
    pending_.erase(it);
    persist();
}

void LocalPurchaseService::load() {
    const auto& folder = app_.options().dataFolder;
    if (!folder) return;
    const auto path = *folder / kFile;
    std::string text, why;
    switch (engine::readRegularFile(path, text, why, kMaxFileBytes)) {
        case engine::FileRead::Absent: return;
        case engine::FileRead::Whole: break;
        case engine::FileRead::Failed:
            // Its purchases are still owed: a later run that can read it delivers them.
            writable_ = false;
            app_.log().error("Pending purchases file " + path.string() + " could not be read (" + why +
                             "); left in place, this run's purchases stay in memory");
            return;
    }
    // The false turns off exceptions: broken text gives a discarded value, which is not an object,
    // and the run starts with no purchases.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return;
    // Members of another type than written are taken as missing; an entry without its
    // product or transaction id is dropped.
    if (const auto counter = doc.find("counter"); counter != doc.end() && counter->is_number_unsigned())
        counter_ = counter->get<uint64_t>();
    if (doc.contains("pending") && doc["pending"].is_array())
        for (const auto& t : doc["pending"]) {
            if (!t.is_object()) continue;
            Transaction pending{textOf(t, "product"), textOf(t, "transaction"), textOf(t, "receipt")};
            if (!pending.productId.empty() && !pending.transactionID.empty()) pending_.push_back(std::move(pending));
        }
}

void LocalPurchaseService::persist() const {
    const auto& folder = app_.options().dataFolder;
    if (!folder || !writable_) return;
    // The array is explicit so that an empty list is written as [] and not as null.
    nlohmann::json doc{{"counter", counter_}, {"pending", nlohmann::json::array()}};
    for (const auto& t : pending_)
        doc["pending"].push_back({{"product", t.productId}, {"transaction", t.transactionID}, {"receipt", t.receipt}});
    const auto path = *folder / kFile;
    // What could not be written stays in memory and goes with the next write. The file keeps
    // the permissions it always had.
    if (std::string why; !engine::writeFileAtomically(path, doc.dump(), why, 0666))
        app_.log().error("Pending purchases could not be written to " + path.string() + ": " + why +
                         "; the file before is kept");
}

}  // namespace platform
