/*
 * Turns each delivered pack into a stored debt and works it off against the backend.
 * processPurchase() writes the record and starts a job; retryOwed() starts jobs for records
 * already stored. pump() then moves each job from connectivity probe to backend call to
 * answered(), which drops the record and confirms the purchase only on success. Any other end
 * leaves the record in the store for a later try. The list under kOwedKey is the lasting state,
 * while jobs_ holds only the work of this run.
 */
#include "game/mainscene/store/store_credit.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/store/purchaser.hpp"
#include "game/mainscene/store/store_plans.hpp"
#include "game/shared/connectivity_check.hpp"
#include "game/shared/stored_list.hpp"

namespace game {

namespace {
constexpr const char* kOwedKey = "purchase_credits_owed";
}  // namespace

StoreCredit::StoreCredit(engine::App& app) : app_(app) {}

// Creates the object on first use and hands it to the app. self_ is weak, so the object does not
// keep itself alive, and it must be set before initializePurchasing() passes it on as the
// listener. The pump is due at once while a job exists and idle otherwise.
StoreCredit& StoreCredit::of(engine::App& app) {
    if (auto* c = app.find<StoreCredit>()) return *c;
    auto made = std::make_shared<StoreCredit>(app);
    made->self_ = made;
    StoreCredit& credit = app.provide<StoreCredit>(made);
    app.addPump({.pump = [&credit] { credit.pump(); },
                 .nextDue = [&credit] { return credit.busy() ? engine::Pump::now : engine::Pump::idle; }});
    return credit;
}

void StoreCredit::initializePurchasing() {
    if (isInitialized() || initializing_) return;
    initializing_ = true;
    std::vector<std::string> ids;
    for (const auto& p : kStorePlans) ids.emplace_back(p.productId);
    platform::PurchaseService::of(app_).initialize(std::move(ids), self_);
}

void StoreCredit::onInitialized() {
    app_.log().write("OnInitialized: PASS");
    initializing_ = false;
    m_StoreController = true;
}

// Clearing the flag is what lets a later initializePurchasing() try again; m_StoreController stays
// false.
void StoreCredit::onInitializeFailed(const std::string& reason) {
    app_.log().write("OnInitializeFailed InitializationFailureReason:" + reason);
    initializing_ = false;
}

// The raw pointer is usable only while alive has not expired, so other code must go through
// client() and test for null.
void StoreCredit::attach(Purchaser& client, std::weak_ptr<const void> alive) {
    client_ = &client;
    clientAlive_ = std::move(alive);
}

Purchaser* StoreCredit::client() const { return clientAlive_.expired() ? nullptr : client_; }

// Builds the readable records in stored order. A record without "u_id" gets an empty uId and so
// counts as bought while logged out.
std::vector<StoreCredit::Owed> StoreCredit::owed() const {
    std::vector<Owed> out;
    const auto doc = StoredList::read(app_.store(), kOwedKey);
    // A field that is absent reads as empty; a record with a field that is not a text is skipped.
    const auto text = [](const nlohmann::json& r, const char* key, std::string& out) {
        const auto it = r.find(key);
        if (it == r.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    for (const auto& r : doc) {
        Owed record;
        if (r.is_object() && text(r, "product", record.productId) && text(r, "transaction", record.transactionID) &&
            text(r, "receipt", record.receipt) && text(r, "u_id", record.uId))
            out.push_back(std::move(record));
    }
    return out;
}

// A product outside the plan table is completed at once and leaves no record. A known one is
// stored before its job starts, so the debt is there to retry if the run ends before the backend
// answers. Pending holds the purchase open until answered() confirms it.
platform::ProcessingResult StoreCredit::processPurchase(const platform::Product& purchased) {
    const StorePlan* plan = planByProduct(purchased.id);
    if (!plan) {
        if (purchased.id == kProductIDNonConsumable || purchased.id == kProductIDSubscription)
            app_.log().write("ProcessPurchase: PASS. Product: '" + purchased.id + "'");
        else
            app_.log().write("ProcessPurchase: FAIL. Unrecognized product: '" + purchased.id + "'");
        return platform::ProcessingResult::Complete;
    }
    // Both values are registered as secrets before the log lines that follow.
    app_.log().addSecret(purchased.transactionID);
    app_.log().addSecret(purchased.receipt);
    app_.log().write("ProcessPurchase: PASS. Product: '" + purchased.id + "'");
    const auto& s = app_.store();
    Owed record{purchased.id, purchased.transactionID, purchased.receipt,
                s.is("isLoggedIn", "true") ? s.getString("u_id") : std::string()};
    const auto records = owed();
    const auto known = std::find_if(records.begin(), records.end(),
                                    [&](const Owed& r) { return r.transactionID == record.transactionID; });
    // Transactions identify records. If account A bought the pack and the service delivers it
    // again while B is logged in, the record keeps A and start() makes it wait for A. Only the
    // buyer is taken from the stored record; the receipt is the one just delivered.
    if (known != records.end()) {
        record.uId = known->uId;  // delivered again: still its first buyer's
    } else {
        // Joins the list as stored: records this code cannot read stay as written.
        auto list = StoredList::read(app_.store(), kOwedKey);
        list.push_back({{"product", record.productId},
                        {"transaction", record.transactionID},
                        {"receipt", record.receipt},
                        {"u_id", record.uId}});
        StoredList::write(app_.store(), kOwedKey, list);
    }
    start(record);
    return platform::ProcessingResult::Pending;
}

void StoreCredit::onPurchaseFailed(const platform::Product& product, const std::string& reason) {
    app_.log().write("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                     "', PurchaseFailureReason: " + reason);
    // With no live client the failure is only logged.
    if (Purchaser* c = client()) c->purchaseFailed(reason);
}

// owed() returns a copy, so starting jobs cannot disturb this loop. The records may come from an
// earlier run, hence their secrets are registered again here.
void StoreCredit::retryOwed() {
    for (const auto& r : owed()) {
        app_.log().addSecret(r.transactionID);
        app_.log().addSecret(r.receipt);
        start(r);
    }
}

// An empty uId matches any state, logged in or not. Asked again at each stage, since the account
// can change while a job waits.
bool StoreCredit::buyerLoggedIn(const Owed& record) const {
    const auto& s = app_.store();
    return record.uId.empty() || (s.is("isLoggedIn", "true") && s.is("u_id", record.uId));
}

// Refusing unknown products here is what allows advance() and answered() to dereference
// planByProduct() without a test. A record turned away stays in the store.
void StoreCredit::start(const Owed& record) {
    if (!planByProduct(record.productId)) return;
    if (!buyerLoggedIn(record)) {
        app_.log().write("StoreCredit: the pack waits for the account that bought it");
        return;
    }
    // A transaction counts as under way until pump() erases its job, which keeps two posts for it
    // from running together.
    for (const auto& j : jobs_)
        if (j->record.transactionID == record.transactionID) return;  // under way
    auto job = std::make_unique<Job>();
    job->record = record;
    job->probe = ConnectivityCheck::start(app_, ProbeTarget::probeUrl);
    jobs_.push_back(std::move(job));
}

void StoreCredit::pump() {
    // A job's end may start another (a client told of an outcome), so walk by index.
    for (size_t i = 0; i < jobs_.size(); ++i) advance(*jobs_[i]);
    // Erased only after the loop, so that indexes stay valid in it. Jobs are held by pointer, so
    // the Job& in use also survives jobs_ growing meanwhile.
    std::erase_if(jobs_, [](const auto& j) { return j->finished; });
}

// One step per call: wait for the probe, post the credit, wait for the reply. Whether call is set
// tells the stages apart.
void StoreCredit::advance(Job& job) {
    if (job.finished) return;
    if (!job.call) {
        if (!job.probe->done()) return;
        if (!job.probe->connected() || !buyerLoggedIn(job.record)) {
            job.finished = true;  // stays owed
            return;
        }
        const StorePlan& plan = *planByProduct(job.record.productId);
        // Taken before the post, and handed back in answered() along with the account the reply
        // brings.
        job.ticket = AppPreferences::beginAccountRequest(app_);
        // For the first coins plan this sends quantity "10000", type "coin" and price "90".
        job.call = BackendCall::start(
            app_, ApiServices::getUpdateCoinsPath(app_),
            ApiServices::getUpdateCoinsDataPurchaser(app_, std::to_string(plan.quantity), "purchased", "none",
                                                     plan.coinType, job.record.transactionID, job.record.receipt,
                                                     plainDouble(plan.price)),
            "creditCoins");
        return;
    }
    if (job.call->done()) answered(job);
}

// The job is finished whatever the reply. Without a reply, or with one that is no success, the
// record stays owed and the purchase unconfirmed.
void StoreCredit::answered(Job& job) {
    job.finished = true;
    const auto& reply = job.call->reply();
    if (!reply) {
        if (job.call->failure() == RequestFailure::Network) app_.log().write("Server Down,Please Try After Sometime!");
        app_.log().write("StoreCredit: no answer to the pack's credit; it stays owed");
        return;
    }
    app_.log().write("response=" + reply->res);
    app_.log().write(reply->message);
    if (!reply->succeeded()) return;
    // The backend credits the device; the account it returns is stored only while one is logged
    // in, and only while it is the buyer.
    if (app_.store().is("isLoggedIn", "true") && buyerLoggedIn(job.record))
        AppPreferences::setLoginPreferences(app_, reply->user_info, job.ticket);
    // Only the credited record leaves: the others stay as written, also those this code cannot read.
    auto list = StoredList::read(app_.store(), kOwedKey);
    // Must match by the same reading of "transaction" as owed(), or a credited record would stay
    // and be posted again.
    const auto credited = std::remove_if(list.begin(), list.end(), [&](const nlohmann::json& r) {
        if (!r.is_object()) return false;
        const auto it = r.find("transaction");  // absent reads as empty, as in owed()
        if (it == r.end()) return job.record.transactionID.empty();
        return it->is_string() && it->get<std::string>() == job.record.transactionID;
    });
    // The store is written only when a record was removed.
    if (credited != list.end()) {
        list.erase(credited, list.end());
        StoredList::write(app_.store(), kOwedKey, list);
    }
    // Rebuilt from the record, as the delivered Product is not kept. Confirming ends the Pending
    // state that processPurchase() returned.
    platform::Product purchased{job.record.productId, "", true, job.record.transactionID, job.record.receipt};
    platform::PurchaseService::of(app_).confirmPendingPurchase(purchased);
    // Another account logged in meanwhile: its store is not told of the buyer's pack.
    if (!buyerLoggedIn(job.record)) return;
    // Told last, when the record is gone and the purchase confirmed, because the client may start
    // new work from here.
    if (Purchaser* c = client()) c->credited(*planByProduct(job.record.productId), job.record);
}

}  // namespace game
