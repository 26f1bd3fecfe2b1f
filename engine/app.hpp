#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/application.hpp"
#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/input.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"

namespace engine {

class Scene;

// A platform service driven by the frame loop (HTTP, rooms). `pump` runs every frame after
// input, before starts; `nextDue` gives the earliest virtual time it has work due, which
// bounds how far idle frames may be skipped.
struct Pump {
    static constexpr double idle = std::numeric_limits<double>::infinity();   // nothing to do
    static constexpr double now = -std::numeric_limits<double>::infinity();   // work ready or in flight
    std::function<void()> pump;       // left empty: nothing runs per frame (the work is done elsewhere)
    std::function<double()> nextDue;  // left empty: always due (no frame is ever skipped)
    bool sleeping = false;  // set through App::setPumpAwake
};

// A service's due time (as Pump::nextDue gives it), asked by a plain virtual call.
class DueTime {
public:
    virtual ~DueTime() = default;
    virtual double nextDue() const = 0;
};

// One game instance: everything that would otherwise be a static or a singleton.
class App {
public:
    struct Options {
        std::optional<std::filesystem::path> dataFolder;  // none: the store lives in memory
        bool virtualClock = true;
        double fixedStep = 0.005;
        uint64_t seed = 1;
        bool echoLog = false;
        bool keepLog = true;      // keep the log's lines (tests read them)
        bool keepRecords = true;  // keep what audio was asked to play
    };
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Clock& clock() { return clock_; }
    Log& log() { return log_; }
    KeyValueStore& store() { return store_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    Resources& resources() { return resources_; }
    Random& random() { return random_; }
    Application& application() { return application_; }
    Scene* scene() const { return scenes_.current(); }
    const Options& options() const { return options_; }

    // App-wide values of a type, created on first use (the game's own state, services).
    template <class T>
    T& state();
    template <class T>
    T* find() const;
    template <class T>
    T& provide(std::shared_ptr<T> value);

    // Called every frame after input, before starts (platform services deliver results here).
    // The pump stays where it is for the App's life: its service may keep it to wake it.
    Pump& addPump(Pump pump);
    // A plain callback declares no due time: while it is registered, no frame is skipped.
    Pump& addPump(std::function<void()> pump) { return addPump(Pump{std::move(pump), {}}); }
    // A service that is seldom busy puts its pump to sleep when its work is done and wakes it
    // when work comes: a sleeping pump is neither run nor asked (as if idle), at no cost a frame.
    void setPumpAwake(Pump& pump, bool awake);
    // A service with no per-frame work that only bounds the skipping of idle frames.
    void addDueTime(std::unique_ptr<const DueTime> due) { dueTimes_.push_back(std::move(due)); }

    void runFrame();
    // Virtual clock: when no frame before the earliest due time of the routines, invokes
    // and pumps can act, jump to the frame before it. Returns whether it skipped.
    bool skipIdleFrames(double limitTime);
    // The earliest time a routine, invoke or pump has work due; Pump::now when the next frame
    // must run (a real clock, a pending load or queued input), Pump::idle when nothing is due. Several instances on one time skip together up to the least of theirs.
    double nextDueTime() const;
    // Virtual clock: jumps to the frame before the first one whose time reaches `next`, for a
    // caller that knows nothing is due before it (nextDueTime() of this and any instance
    // sharing its time). Returns whether it skipped.
    bool skipBefore(double next);
    // Virtual clock: when nothing is due in the next frame, lets it pass without running it;
    // the clock and the scene's routines then show that frame, as after a frame with nothing
    // to do (a routine or invoke started before the next frame counts from it). Returns
    // whether it passed the frame; when not, the frame must run.
    bool passIdleFrame() { return passIdleFrame(nextDueTime()); }
    // The same, given nextDueTime() as `due` (computed since the last change).
    bool passIdleFrame(double due);
    // Virtual clock: lets frame `frame` pass without running it, for a caller that knows
    // nothing is due up to it (as passIdleFrame() and skipBefore() tell): the frames before it
    // are skipped, and it shows as passed. `time` is its timeOfFrame().
    void passFrameAt(uint64_t frame, double time);
    void quit();
    void setFocus(bool focused);
    // True while runFrame() runs the scene (input to end of frame).
    bool inFrame() const { return inFrame_; }

private:
    void refreshAwake();
    Options options_;
    Log log_;
    Clock clock_;
    Random random_;
    KeyValueStore store_;
    Input input_;
    Audio audio_;
    Resources resources_;
    Application application_;
    // Keyed by the address of the type's type_info, without hashing its name: the libraries
    // are linked statically, so a type has one type_info in the program.
    std::unordered_map<const std::type_info*, std::shared_ptr<void>> values_;
    std::vector<std::unique_ptr<Pump>> pumps_;  // a pump added while another runs leaves that one in place
    std::vector<Pump*> awake_;                  // the pumps not sleeping, in the order added
    bool pumping_ = false;                      // a pump runs: a change of sleep waits for the loop's end
    bool awakeStale_ = false;
    std::vector<std::unique_ptr<const DueTime>> dueTimes_;
    bool inFrame_ = false;
    SceneManager scenes_;  // last: scenes go before the services they use
};

template <class T>
T& App::state() {
    auto it = values_.find(&typeid(T));
    if (it == values_.end()) it = values_.emplace(&typeid(T), std::make_shared<T>()).first;
    return *static_cast<T*>(it->second.get());
}

template <class T>
T* App::find() const {
    auto it = values_.find(&typeid(T));
    if (it == values_.end()) return nullptr;
    return static_cast<T*>(it->second.get());
}

template <class T>
T& App::provide(std::shared_ptr<T> value) {
    T& ref = *value;
    values_[&typeid(T)] = std::move(value);
    return ref;
}

}  // namespace engine
