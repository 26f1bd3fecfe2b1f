#pragma once
#include <memory>
#include <vector>

#include "game/mainscene/backend/app_preferences.hpp"
#include "platform/http/form.hpp"

namespace engine {
class App;
struct Pump;
}

namespace game {

class BackendCall;
class ConnectivityCheck;

// The stake debits under way, app-wide: a debit's probe and post run to their end on a pump
// of the App, so that a player who leaves the play scene at once still pays the stake.
class StakeDebitCalls {
public:
    explicit StakeDebitCalls(engine::App& app);
    StakeDebitCalls(const StakeDebitCalls&) = delete;
    StakeDebitCalls& operator=(const StakeDebitCalls&) = delete;

    // The instance's debits, created with their pump on first use.
    static StakeDebitCalls& of(engine::App& app);

    // The probe, then one post of the stored "betAmount" as a "debit" to the update-coins
    // endpoint (the form as the match stands now); a "success" stores the returned account
    // and redraws a main menu that shows by then.
    // Failures are only logged.
    void start();
    bool busy() const { return !debits_.empty(); }

private:
    struct Debit {
        platform::Form form;
        std::shared_ptr<ConnectivityCheck> probe;
        std::shared_ptr<BackendCall> call;
        AccountWrite ticket;
    };
    // Takes the debit on as far as it can; true once it has ended.
    bool advance(Debit& debit);
    void pump();

    engine::App& app_;
    engine::Pump* pump_ = nullptr;  // asleep while no debit is under way
    std::vector<std::unique_ptr<Debit>> debits_;
};

}  // namespace game
