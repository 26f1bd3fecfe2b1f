/*
 * Posts won prizes to the backend as coin credits and keeps them written as owed until a reply
 * confirms them. credit(), creditOwed() and creditOwedList() queue a Job with a connectivity
 * probe; the pump takes it through probe, post and answer, then hands its Outcome to the waiting
 * callbacks. What is owed lives in two places: one stored record under the "winner_credit_" keys,
 * and the "owed_prizes" list, to which keepOwedPrize() has to copy the record before another match
 * replaces it. The record id links job, stored record and list entry, so it must be unique.
 */
#include "game/mainscene/backend/prize_credit.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/shared/connectivity_check.hpp"
#include "game/shared/decimal_integer.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/stored_list.hpp"

namespace game {

namespace {

// These names are in stores already written: after a rename, a prize owed under the old name would
// not be found.
constexpr const char* kRecord = "winner_credit_record";
constexpr const char* kRecordUId = "winner_credit_u_id";
constexpr const char* kRecordsWritten = "winner_credit_records_written";
constexpr const char* kOwedList = "owed_prizes";

// The update-coins form with the game type and player count of the match the prize was won in.
platform::Form ofMatch(const platform::Form& form, const std::string& gameType, const std::string& players) {
    // The form is rebuilt field by field in its own order. A field that is absent from it is not
    // added.
    platform::Form out;
    for (const auto& [name, value] : form.fields())
        out.add(name, name == "game_type" ? gameType : name == "numofplayers" ? players : value);
    return out;
}

// Callbacks belong to an owner: they run only while it is alive.
template <class F>
void callIfAlive(const std::weak_ptr<const void>& owner, const F& f) {
    // The lock is held during the call, so the owner cannot be destroyed halfway through it. An
    // empty owner means the callback does not run.
    if (auto alive = owner.lock()) f();
}

}  // namespace

PrizeCredit::PrizeCredit(engine::App& app) : app_(app) {}

PrizeCredit& PrizeCredit::of(engine::App& app) {
    if (PrizeCredit* p = app.find<PrizeCredit>()) return *p;
    PrizeCredit& credit = app.provide<PrizeCredit>(std::make_shared<PrizeCredit>(app));
    // Both functions hold a reference, so the instance given to provide() has to live as long as
    // the pump.
    app.addPump({.pump = [&credit] { credit.pump(); },
                 .nextDue = [&credit] { return credit.busy() ? engine::Pump::now : engine::Pump::idle; }});
    return credit;
}

std::string PrizeCredit::storedRecord() const { return app_.store().getString(kRecord); }

bool PrizeCredit::inFlightFor(const std::string& record) const {
    // An empty id means no record, and must not match a job.
    return !record.empty() && std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->record == record; });
}

PrizeCredit::Job* PrizeCredit::jobFor(const std::string& record) {
    if (record.empty()) return nullptr;
    for (auto& j : jobs_)
        if (j->record == record) return j.get();
    return nullptr;
}

bool PrizeCredit::accountLoggedIn(const std::string& uId) const {
    const auto& s = app_.store();
    // The empty test keeps a prize without an account from matching a store that has no "u_id".
    return !uId.empty() && s.is("isLoggedIn", "true") && s.is("u_id", uId);
}

std::string PrizeCredit::newRecord() {
    // Never the id of a record written before, also after a store that lost its count.
    auto& s = app_.store();
    // Takes the higher of the two counts, plus one: 3 in memory and 5 stored give 6, while 3 in
    // memory and a stored count lost to 0 give 4. A negative stored count is read as 0.
    recordsWritten_ = std::max<uint64_t>(recordsWritten_, static_cast<uint64_t>(std::max(0, s.getInt(kRecordsWritten)))) + 1;
    // Nor that of an entry still owed, when the count was lost and the list kept.
    while (listed(std::to_string(recordsWritten_))) ++recordsWritten_;
    s.setInt(kRecordsWritten, static_cast<int>(recordsWritten_));
    return std::to_string(recordsWritten_);
}

void PrizeCredit::credit(const std::string& winnerType, int amount, std::weak_ptr<const void> owner,
                         std::function<void()> onPost, Done done) {
    auto& s = app_.store();
    // The flag stays "yes" until something resets it, so a second call for the same match posts
    // nothing.
    if (s.is("isWinnerCreditUpdated", "yes")) {
        app_.log().write("PrizeCredit: the prize of this match is already credited");
        callIfAlive(owner, [&] { if (done) done(Outcome::AlreadyCredited); });
        return;
    }
    // Only a job for the stored record is joined; one still running for an earlier match does not
    // hold this prize back. A caller that joins is told the outcome, but its amount, winner type
    // and onPost are not used.
    if (Job* job = jobFor(storedRecord())) {
        app_.log().write("PrizeCredit: a credit is already under way");
        job->waiting.push_back({std::move(owner), std::move(done)});
        return;
    }
    // Owed before anything is tried: a credit that does not go through can be posted again.
    const std::string uId = s.getString("u_id");
    const std::string record = newRecord();
    s.setString("isWinnerCreditUpdated", "no");
    s.setString("winner_credit_coins_amount", std::to_string(amount));
    // Copied into the record because "gameType" and "numOfPlayers" can change before the post goes
    // out.
    s.setString("winner_credit_game_type", s.getString("gameType"));
    s.setString("winner_credit_numofplayers", std::to_string(s.getInt("numOfPlayers")));
    s.setString("winner_credit_winnerType", winnerType);
    s.setString(kRecordUId, uId);
    s.setString(kRecord, record);
    s.save();
    // Checked after the save, so a prize won while logged out is on record all the same.
    if (!accountLoggedIn(uId)) {
        app_.log().write("PrizeCredit: no account is logged in; the prize stays owed");
        callIfAlive(owner, [&] { if (done) done(Outcome::Waiting); });
        return;
    }
    Job job;
    job.record = record;
    job.uId = uId;
    job.winnerType = winnerType;
    // A set amount also marks the job as a match's own credit: post() then applies the
    // online-match test and the recorded match details. Jobs for owed prizes leave it empty.
    job.amount = std::to_string(amount);
    // Copied, because the owner is moved into the waiting list two lines below.
    job.owner = owner;
    job.onPost = std::move(onPost);
    job.waiting.push_back({std::move(owner), std::move(done)});
    start(std::move(job));
}

void PrizeCredit::creditOwed(const std::string& winnerType, std::weak_ptr<const void> owner, Done done) {
    auto& s = app_.store();
    std::string record = storedRecord();
    // Refers to owner and done, so it must not be called once they have been moved into a job's
    // waiting list; the paths that use it return before that.
    const auto reply = [&](Outcome o) { callIfAlive(owner, [&] { if (done) done(o); }); };
    if (record.empty() && !s.is("isWinnerCreditUpdated", "yes") && s.hasKey("winner_credit_coins_amount") &&
        !s.hasKey(kRecordUId) && s.is("isLoggedIn", "true")) {
        // Owed from before records had ids: it belongs to the account logged in since.
        record = newRecord();
        // Id and account are saved before anything is sent, so the next call finds this record
        // instead of numbering the prize again.
        s.setString(kRecord, record);
        s.setString(kRecordUId, s.getString("u_id"));
        s.save();
    }
    if (record.empty()) {
        app_.log().write("PrizeCredit: no owed prize on record; nothing sent");
        return reply(Outcome::NothingOwed);
    }
    if (s.is("isWinnerCreditUpdated", "yes")) {
        app_.log().write("PrizeCredit: the owed prize is already credited");
        return reply(Outcome::AlreadyCredited);
    }
    if (Job* job = jobFor(record)) {
        app_.log().write("PrizeCredit: a credit is already under way");
        job->waiting.push_back({std::move(owner), std::move(done)});
        return;
    }
    const std::string uId = s.getString(kRecordUId);
    if (!accountLoggedIn(uId)) {
        app_.log().write("PrizeCredit: the owed prize waits for the account that won it");
        return reply(Outcome::Waiting);
    }
    // The amount is left empty, so post() reads it when the probe has ended. The winner type is
    // the caller's, not the stored one.
    Job job;
    job.record = record;
    job.uId = uId;
    job.winnerType = winnerType;
    job.owner = owner;
    job.waiting.push_back({std::move(owner), std::move(done)});
    start(std::move(job));
}

void PrizeCredit::whenSettled(std::weak_ptr<const void> owner, std::function<void()> then) {
    const std::string record = storedRecord();
    if (!inFlightFor(record)) return callIfAlive(owner, [&] { if (then) then(); });
    // Waits for the record stored at this moment, even if another match's record replaces it
    // meanwhile.
    settledWaiters_.push_back({record, std::move(owner), std::move(then)});
}

void PrizeCredit::start(Job job) {
    job.probe = ConnectivityCheck::start(app_, ProbeTarget::probeUrl);
    // Each job has its own allocation, so a Job reference in use by advance() stays valid when a
    // callback starts another credit and the vector grows.
    jobs_.push_back(std::make_unique<Job>(std::move(job)));
}

void PrizeCredit::pump() {
    // By index: a callback may start another credit.
    for (size_t i = 0; i < jobs_.size(); ++i) advance(*jobs_[i]);

    // Ended jobs leave jobs_ before their callbacks run, so a callback that retries starts a new
    // job instead of joining the finished one.
    std::vector<std::unique_ptr<Job>> ended;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->outcome) {
            ended.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    if (ended.empty()) return;
    for (auto& job : ended)
        for (auto& w : job->waiting) callIfAlive(w.owner, [&] { if (w.done) w.done(*job->outcome); });

    // Looked at after the outcome callbacks: if one of them retried the same record, that record
    // is in flight again and its waiter stays.
    std::vector<Settled> ready;
    for (auto it = settledWaiters_.begin(); it != settledWaiters_.end();) {
        if (it->owner.expired() || !inFlightFor(it->record)) {
            ready.push_back(std::move(*it));
            it = settledWaiters_.erase(it);
        } else {
            ++it;
        }
    }
    // Run from a separate list, because a callback may call whenSettled() and add to
    // settledWaiters_.
    for (auto& r : ready) callIfAlive(r.owner, [&] { if (r.then) r.then(); });
}

void PrizeCredit::advance(Job& job) {
    // A settled job only waits for pump() to remove it.
    if (job.outcome) return;
    if (!job.call) {
        if (!job.probe->done()) return;
        // Nothing has been sent at this point, and the prize stays written as owed.
        if (!job.probe->connected()) return settle(job, Outcome::Failed);
        return post(job);
    }
    if (job.call->done()) answered(job);
}

void PrizeCredit::post(Job& job) {
    auto& s = app_.store();
    std::optional<OwedPrize> entry;
    // The probe took time, so the record, the flag and the account are all checked again before
    // the post.
    if (storedRecord() != job.record) {
        // Moved to the owed list by the next match's reset: posted as its entry.
        entry = listed(job.record);
        if (!entry) {
            app_.log().write("PrizeCredit: the owed record was replaced before its post; nothing sent");
            return settle(job, Outcome::NothingOwed);
        }
    } else {
        if (s.is("isWinnerCreditUpdated", "yes")) return settle(job, Outcome::AlreadyCredited);
        // A match's own credit is of an online match only.
        if (job.amount && !GameType::isOnline(s.view("winner_credit_game_type"))) return settle(job, Outcome::Failed);
    }
    if (!accountLoggedIn(job.uId)) {
        app_.log().write("PrizeCredit: the owed prize waits for the account that won it");
        return settle(job, Outcome::Waiting);
    }
    std::string amount;
    // The list entry's amount comes first, then the match's own, then the stored text: "250" is
    // posted as 250, while "0" or "abc" ends as NothingOwed.
    if (entry) {
        amount = entry->amount;
    } else if (job.amount) {
        amount = *job.amount;
    } else if (const auto owed = decimalInteger(s.view("winner_credit_coins_amount")); owed && *owed > 0) {
        amount = std::to_string(*owed);
    } else {
        app_.log().write("PrizeCredit: the owed amount is not a number of coins above 0; nothing sent");
        return settle(job, Outcome::NothingOwed);
    }
    // Runs only when every check has passed, and before the form is built, so the builder sees
    // whatever the callback stores.
    callIfAlive(job.owner, [&] { if (job.onPost) job.onPost(); });
    // Numbered here and not when the job was queued, so account replies are ordered by when their
    // requests were sent, however long the probe took.
    job.ticket = AppPreferences::beginAccountRequest(app_);
    platform::Form form = ApiServices::getUpdateCoinsData(app_, amount, "credit", job.winnerType, "coin", "");
    if (entry) {
        form = ofMatch(form, entry->gameType, entry->numOfPlayers);
    } else if (job.amount) {
        // A match's own credit is of that match: the menus may have written the next one's choices since.
        form = ofMatch(form, s.getString("winner_credit_game_type"), s.getString("winner_credit_numofplayers"));
    }
    // Setting the call moves the job on: from the next turn advance() waits for the answer.
    job.call = BackendCall::start(app_, ApiServices::getUpdateCoinsPath(app_), form, "creditCoins");
}

void PrizeCredit::answered(Job& job) {
    const auto& reply = job.call->reply();
    if (!reply) {
        if (job.call->failure() == RequestFailure::Network) app_.log().write("Server Down,Please Try After Sometime!");
        app_.log().write("PrizeCredit: the credit post of record " + job.record +
                         " got no answer; it may have reached the server; the prize stays owed");
        return settle(job, Outcome::Failed);
    }
    // Like the branch above, this leaves record and list untouched, so a later creditOwed() or
    // creditOwedList() can post the prize again.
    if (!reply->succeeded()) {
        app_.log().write("PrizeCredit: the credit was refused; the prize stays owed");
        return settle(job, Outcome::Failed);
    }
    auto& s = app_.store();
    // Another account may have logged in during the post, and its record must not be overwritten.
    // The prize is marked as credited below in either case.
    if (accountLoggedIn(job.uId)) {
        AppPreferences::setLoginPreferences(app_, reply->user_info, job.ticket);
    } else {
        app_.log().write("PrizeCredit: the credited account is no longer logged in; its record is not stored");
    }
    // If record "4" is confirmed after a new match has stored record "5", setting the flag would
    // mark prize 5 as paid.
    if (storedRecord() == job.record) {
        s.setString("isWinnerCreditUpdated", "yes");
    } else {
        app_.log().write("PrizeCredit: an earlier record was credited; the stored record is left alone");
    }
    // Only the credited entry leaves: the others stay as written, also those this code cannot read.
    auto list = StoredList::read(s, kOwedList);
    const auto credited = std::remove_if(list.begin(), list.end(), [&](const nlohmann::json& p) {
        // For an entry that is not an object this gives end(), so the test below is false and the
        // entry is kept.
        const auto it = p.is_object() ? p.find("record") : p.end();
        // The type is tested first because get<std::string>() throws on any other type.
        return it != p.end() && it->is_string() && it->get<std::string>() == job.record;
    });
    if (credited != list.end()) {
        list.erase(credited, list.end());
        StoredList::write(s, kOwedList, list);
    }
    // Saved before the job is settled, so the flag and the shortened list are written by the time
    // callbacks hear of the credit.
    s.save();
    settle(job, Outcome::Credited);
}

// ---- the owed list ----

std::vector<PrizeCredit::OwedPrize> PrizeCredit::owedList() const {
    std::vector<OwedPrize> out;
    // Read as the credit's removal and the next prize's write read it: an entry posted here is
    // one they can find.
    const auto json = StoredList::read(app_.store(), kOwedList);
    // A missing field, or one that is not a string, is read as empty: an amount stored as the
    // number 250 gives "", and creditOwedList() passes that entry over.
    auto field = [](const nlohmann::json& o, const char* name) {
        const auto it = o.find(name);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const auto& o : json) {
        if (!o.is_object()) continue;
        out.push_back({field(o, "record"), field(o, "u_id"), field(o, "winnerType"), field(o, "amount"),
                       field(o, "gameType"), field(o, "numOfPlayers")});
    }
    return out;
}

std::optional<PrizeCredit::OwedPrize> PrizeCredit::listed(const std::string& record) const {
    // Entries without an id are read as "", so an empty id must not find one of them.
    if (record.empty()) return std::nullopt;
    for (auto& p : owedList())
        if (p.record == record) return p;
    return std::nullopt;
}

namespace {

// The stored record is a prize still owed.
bool owesPrize(const engine::KeyValueStore& s) {
    const auto amount = decimalInteger(s.view("winner_credit_coins_amount"));
    // The flag has to be exactly "no"; a store where it was never written owes nothing. The amount
    // is tested before it is dereferenced.
    return s.is("isWinnerCreditUpdated", "no") && GameType::isOnline(s.view("winner_credit_game_type")) &&
           !s.getString("winner_credit_winnerType").empty() && !s.is("winner_credit_winnerType", "none") && amount &&
           *amount > 0;
}

}  // namespace

void PrizeCredit::keepOwedPrize(engine::App& app) {
    // Tested first, so PrizeCredit is not created when nothing is owed, and keep() can rely on a
    // valid amount.
    if (owesPrize(app.store())) of(app).keep();
}

void PrizeCredit::keep() {
    auto& s = app_.store();
    const std::string winnerType = s.getString("winner_credit_winnerType");
    // Dereferenced below without a test: keepOwedPrize() has already made sure that it is a number
    // above 0.
    const auto amount = decimalInteger(s.view("winner_credit_coins_amount"));
    std::string record = storedRecord();
    std::string uId = s.getString(kRecordUId);
    // Owed from before records had ids: it belongs to the account logged in since.
    if (uId.empty() && s.is("isLoggedIn", "true")) uId = s.getString("u_id");
    if (record.empty()) record = newRecord();
    // An id is listed once, so another call with the same stored id adds nothing.
    if (listed(record)) return;
    auto list = StoredList::read(s, kOwedList);
    // The names must match those read by owedList(), and the values must be strings, which is why
    // the amount is written as text.
    list.push_back({{"record", record}, {"u_id", uId}, {"winnerType", winnerType}, {"amount", std::to_string(*amount)},
                    {"gameType", s.getString("winner_credit_game_type")},
                    {"numOfPlayers", s.getString("winner_credit_numofplayers")}});
    app_.log().write("PrizeCredit: the owed prize of record " + record + " joins the owed list");
    StoredList::write(s, kOwedList, list);
}

void PrizeCredit::creditOwedList(std::weak_ptr<const void> owner, std::function<void()> onCredited) {
    // Walks a copy read from the store. Each entry that qualifies gets its own job, so several can
    // be under way together.
    for (const auto& p : owedList()) {
        // An entry a damaged list left without its record or a whole amount stays listed, unposted.
        const auto amount = decimalInteger(p.amount);
        if (p.record.empty() || !amount || *amount <= 0) continue;
        // Only a successful credit is reported, once per entry; the other outcomes stay silent and
        // leave the entry listed.
        Done credited = [onCredited](Outcome o) {
            if (o == Outcome::Credited && onCredited) onCredited();
        };
        // Its post under way settles it, and tells this owner too (a scene loaded again meanwhile).
        if (Job* under = jobFor(p.record)) {
            under->waiting.push_back({owner, std::move(credited)});
            continue;
        }
        // A prize won by another account stays listed until that account is logged in.
        if (!accountLoggedIn(p.uId)) continue;
        // No amount is set: post() takes the entry's own, or the stored record's while that still
        // carries the same id.
        Job job;
        job.record = p.record;
        job.uId = p.uId;
        job.winnerType = p.winnerType;
        job.owner = owner;
        job.waiting.push_back({owner, std::move(credited)});
        start(std::move(job));
    }
}

}  // namespace game
