#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace platform {

class RealTimeMultiplayer;

// What a sign-in asks the game services for.
struct GameServicesConfig {
    bool requestEmail = false;
    bool requestServerAuthCode = false;
    bool forceRefreshServerAuthCode = false;
    bool requestIdToken = false;
    // The player's e-mail, a server authorisation code without forced refresh and an identity token.
    static GameServicesConfig playerIdentity() { return {true, true, false, true}; }
    friend bool operator==(const GameServicesConfig&, const GameServicesConfig&) = default;
};

// The platform's game-services client: configured, initialised, activated as the social
// platform, then asked to authenticate the local player. Completions arrive on the main
// thread from the frame loop, and only while their owner is still alive.
class GameServices {
public:
    using Completion = std::function<void(bool success)>;
    virtual ~GameServices() = default;

    virtual void initialize(const GameServicesConfig& config) = 0;
    virtual void enableDebugLog(bool on) = 0;
    virtual void activate() = 0;
    // `done` is dropped when `owner` has expired by the time the answer comes.
    virtual void authenticate(std::weak_ptr<const void> owner, Completion done) = 0;
    virtual bool isSignedIn() const = 0;

    // Initialises with `config`, switches the debug log on and activates the client.
    void setUp(const GameServicesConfig& config) {
        initialize(config);
        enableDebugLog(true);
        activate();
    }
    // The real-time part (quick games and room messages); null when the client has none.
    virtual RealTimeMultiplayer* realTime() = 0;

    // The instance's client; a local one is provided on first use.
    static GameServices& of(engine::App& app);
};

// A local client: records what it was asked, answers each authentication after a delay
// with an outcome the test sets. The signed-in state lasts as long as the instance.
class LocalGameServices final : public GameServices {
public:
    enum class Outcome { Success, Failure, SuccessWithoutPlayer };

    explicit LocalGameServices(engine::App& app);

    void initialize(const GameServicesConfig& config) override;
    void enableDebugLog(bool on) override;
    void activate() override;
    void authenticate(std::weak_ptr<const void> owner, Completion done) override;
    bool isSignedIn() const override { return signedIn_; }
    RealTimeMultiplayer* realTime() override { return realTime_.get(); }
    // Gives the client a real-time part (LocalRealTimeHub::attach does).
    void setRealTime(std::shared_ptr<RealTimeMultiplayer> part) { realTime_ = std::move(part); }

    // The answer of the next authentications and how long after the request it comes.
    void setOutcome(Outcome outcome, double delaySeconds = 0) {
        outcome_ = outcome;
        delay_ = delaySeconds;
    }
    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }

    // What it was asked, in order.
    const std::vector<GameServicesConfig>& initialized() const { return initialized_; }
    const std::vector<bool>& debugLog() const { return debugLog_; }
    int activations() const { return activations_; }
    int authentications() const { return authentications_; }
    size_t pending() const { return pending_.size(); }

    // The instance's local client (provided on first use); throws when another kind is in use.
    static LocalGameServices& of(engine::App& app);

private:
    struct Pending {
        double due;
        Outcome outcome;  // as set when asked
        std::weak_ptr<const void> owner;
        Completion done;
    };
    void pump();
    double nextDue() const;

    engine::App& app_;
    Outcome outcome_ = Outcome::Success;
    double delay_ = 0;
    bool signedIn_ = false;
    std::vector<GameServicesConfig> initialized_;
    std::vector<bool> debugLog_;
    int activations_ = 0;
    int authentications_ = 0;
    std::vector<Pending> pending_;  // in request order; equal delays answer in that order
    std::shared_ptr<RealTimeMultiplayer> realTime_;
};

}  // namespace platform
