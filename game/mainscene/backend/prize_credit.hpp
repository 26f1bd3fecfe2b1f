#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/mainscene/backend/app_preferences.hpp"

namespace engine {
class App;
}

namespace game {

class BackendCall;
class ConnectivityCheck;

// The app-wide, once-only path of prize credits. One per engine::App, driven by a pump on
// the App, so a post outlives the scene that asked for it and runs to its answer or time-out.
//
// The owed prize is one record in the store: "isWinnerCreditUpdated", the "winner_credit_"
// keys, its identity "winner_credit_record" and the account that won it "winner_credit_u_id".
// A record is posted at most once at a time and never once "yes"; it is posted only while its
// account is logged in. An answer goes to the record it was made for, and only while that
// record is still the stored one; the account it carries is stored only while that account
// is logged in.
//
// A record still owed when the next match resets those keys moves first to the owed list
// ("owed_prizes", a JSON array saved at once). Each entry keeps the match it was won in and
// leaves the list only with a "success" for it; a post of the record in flight at the move
// goes on as the post of its entry.
class PrizeCredit {
public:
    // One prize of the owed list.
    struct OwedPrize {
        std::string record;        // the record's identity
        std::string uId;           // the account that won it
        std::string winnerType;    // "winner1", "winner2"
        std::string amount;        // a decimal integer
        std::string gameType;      // the match's "gameType"
        std::string numOfPlayers;  // the match's "numOfPlayers", decimal
    };

    enum class Outcome {
        Credited,         // a post of this record succeeded
        AlreadyCredited,  // the record was credited before; nothing posted
        Failed,           // no connection, no answer or a refusal: still owed
        Waiting,          // owed to an account that is not logged in; nothing posted
        NothingOwed,      // no record, or an amount that is not a number above 0; nothing posted
    };
    using Done = std::function<void(Outcome)>;

    // Held by whoever asks for a credit: the callbacks given with its token() stop once it
    // is destroyed (a script's callbacks never run after its scene is unloaded).
    class Lifetime {
    public:
        std::weak_ptr<const void> token() const { return alive_; }

    private:
        std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    };

    explicit PrizeCredit(engine::App& app);
    PrizeCredit(const PrizeCredit&) = delete;
    PrizeCredit& operator=(const PrizeCredit&) = delete;

    // The instance's credit path, created with its pump on first use.
    static PrizeCredit& of(engine::App& app);

    // A match's prize: writes a new owed record (kind, amount, "gameType", "numOfPlayers",
    // the logged-in "u_id") and posts it after the probe, for an online game type only.
    // While a post of the stored record is under way nothing is written or posted and this
    // request shares that post's outcome. `onPost` runs just before the post is made.
    void credit(const std::string& winnerType, int amount, std::weak_ptr<const void> owner,
                std::function<void()> onPost, Done done);

    // The owed record as stored: probe, then the stored amount (a decimal integer above 0) as
    // "credit" of `winnerType` with the "gameType" and "numOfPlayers" stored at that moment.
    void creditOwed(const std::string& winnerType, std::weak_ptr<const void> owner, Done done);

    // Before the per-match reset: a stored record still owed ("no", an online game type, a
    // winner type and an amount) joins the owed list, which is saved at once.
    // Touches nothing (makes no credit path) when nothing is owed.
    static void keepOwedPrize(engine::App& app);
    // Posts every entry of the owed list won by the account logged in, except those whose
    // post is under way and those without a record or a whole amount, each after its own
    // probe with its own game type and player count.
    // `onCredited` runs after each entry credited, also one whose post was under way.
    void creditOwedList(std::weak_ptr<const void> owner, std::function<void()> onCredited);
    std::vector<OwedPrize> owedList() const;

    // Whether any credit (probe or post) is under way, or one of this record.
    bool busy() const { return !jobs_.empty(); }
    bool inFlightFor(const std::string& record) const;
    // The stored record's identity ("" when this match has none).
    std::string storedRecord() const;
    // Runs `then` once no credit of the stored record is under way: at once when none is.
    void whenSettled(std::weak_ptr<const void> owner, std::function<void()> then);

private:
    struct Waiter {
        std::weak_ptr<const void> owner;
        Done done;
    };
    struct Job {
        std::string record;
        std::string uId;
        std::string winnerType;
        std::optional<std::string> amount;  // set: the match's prize; unset: read the owed amount at post time
        std::weak_ptr<const void> owner;
        std::function<void()> onPost;
        std::shared_ptr<ConnectivityCheck> probe;
        std::shared_ptr<BackendCall> call;
        AccountWrite ticket;
        std::vector<Waiter> waiting;
        std::optional<Outcome> outcome;  // set once settled
    };
    struct Settled {
        std::string record;
        std::weak_ptr<const void> owner;
        std::function<void()> then;
    };

    void pump();
    void advance(Job& job);
    void post(Job& job);
    void answered(Job& job);
    void settle(Job& job, Outcome outcome) { job.outcome = outcome; }
    std::optional<OwedPrize> listed(const std::string& record) const;
    void keep();
    Job* jobFor(const std::string& record);
    void start(Job job);
    bool accountLoggedIn(const std::string& uId) const;
    std::string newRecord();

    engine::App& app_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<Settled> settledWaiters_;
    uint64_t recordsWritten_ = 0;
};

}  // namespace game
