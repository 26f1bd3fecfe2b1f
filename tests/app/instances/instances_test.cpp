#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/instances/instances.hpp"
#include "engine/behaviour.hpp"
#include "engine/scene.hpp"
#include "platform/rooms/room_service.hpp"
#include "tests/support/online_instances.hpp"

namespace {

using Lines = std::vector<std::string>;

TEST(Instances, StepOneFrameEachInOrderOnOneTimeEachWithItsOwnStore) {
    testing_support::TempDir root;
    app::Instances instances({.count = 3, .step = 0.01, .seed = 5, .dataRoot = root.path()});
    ASSERT_EQ(instances.size(), 3u);
    Lines order;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        engine::App& a = instances.app(i);
        EXPECT_TRUE(a.scenes().has("MainScene"));
        EXPECT_TRUE(a.scenes().has("PlayScene"));
        a.addPump([&order, &a, i] {
            order.push_back(std::to_string(i) + "@" + std::to_string(a.clock().frameCount()));
        });
        a.store().setString("who", "instance " + std::to_string(i));
    }
    instances.runFrames(2);
    EXPECT_EQ(order, (Lines{"0@1", "1@1", "2@1", "0@2", "1@2", "2@2"}));
    instances.runFor(0.5);
    for (std::size_t i = 0; i < instances.size(); ++i) EXPECT_NEAR(instances.app(i).clock().time(), 0.52, 1e-9);

    int frames = 0;
    EXPECT_TRUE(instances.runUntil([&] { return ++frames == 4; }, 1));
    EXPECT_NEAR(instances.time(), 0.55, 1e-9);
    EXPECT_FALSE(instances.runUntil([] { return false; }, 0.1));
    EXPECT_NEAR(instances.time(), 0.65, 1e-9);

    for (std::size_t i = 0; i < instances.size(); ++i) {
        ASSERT_TRUE(instances.app(i).store().save());
        std::ifstream file(root.path() / ("instance" + std::to_string(i)) / "prefs.json");
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find("\"instance " + std::to_string(i) + "\""), std::string::npos) << text.str();
    }
}

// Borrowed instances must be distinct, present and on one virtual clock step and frame:
// an instance given twice would run two frames in one and be told of only one delivery.
TEST(Instances, BorrowedInstancesThatCannotShareOneTimeAreRefused) {
    auto make = [](bool virtualClock, double step) {
        engine::App::Options o;
        o.virtualClock = virtualClock;
        o.fixedStep = step;
        return std::make_unique<engine::App>(o);
    };
    auto a = make(true, 0.005), b = make(true, 0.005), slow = make(true, 0.01), real = make(false, 0.005);
    auto ahead = make(true, 0.005);
    ahead->runFrame();
    const struct {
        const char* what;
        std::vector<engine::App*> apps;
    } refused[] = {
        {"none", {}},
        {"a null one", {a.get(), nullptr}},
        {"one twice", {a.get(), b.get(), a.get()}},
        {"another step", {a.get(), slow.get()}},
        {"another frame", {a.get(), ahead.get()}},
        {"a real clock", {real.get()}},
    };
    for (const auto& c : refused) EXPECT_THROW(app::Instances(c.apps, 1, false), std::invalid_argument) << c.what;
    app::Instances two({a.get(), b.get()}, 1, false);
    two.runFrame();
    EXPECT_EQ(two.ranLastFrames(), 3u);
    EXPECT_THROW((void)two.ranLastFrame(2), std::out_of_range);
}

// Up to 64 instances, each told apart by its bit in the set of those that ran; a 65th is refused.
TEST(Instances, SixtyFourInstancesEachRunTheFramesTheyHaveDue) {
    EXPECT_THROW(app::Instances({.count = 65, .step = 0.01, .seed = 1, .dataRoot = std::nullopt, .echoLog = false, .registerScenes = false}),
                 std::invalid_argument);
    app::Instances instances({.count = 64, .step = 0.01, .seed = 1, .dataRoot = std::nullopt, .echoLog = false, .registerScenes = false});
    // Instance i has one piece of work, due at frame i + 1.
    std::vector<double> due(instances.size());
    Lines ran;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        engine::App& a = instances.app(i);
        due[i] = 0.01 * static_cast<double>(i + 1);
        a.addPump({[&, i] {
                       if (instances.app(i).clock().time() + 1e-9 < due[i]) return;
                       ran.push_back(std::to_string(i) + "@" + std::to_string(instances.app(i).clock().frameCount()));
                       due[i] = engine::Pump::idle;
                   },
                   [&due, i] { return due[i]; }});
    }
    Lines expected;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        EXPECT_EQ(instances.skipAndRunDueFrame(1.0), 1u);
        EXPECT_EQ(instances.ranLastFrames(), std::uint64_t{1} << i);
        EXPECT_TRUE(instances.ranLastFrame(i));
        expected.push_back(std::to_string(i) + "@" + std::to_string(i + 1));
    }
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(instances.skipAndRunDueFrame(10.0), 0u);  // nothing due: up to the limit, run by none
    EXPECT_NEAR(instances.time(), 10.0, 1e-9);
    EXPECT_EQ(instances.ranLastFrames(), 0u);
    instances.runFrame();
    EXPECT_EQ(instances.ranLastFrames(), ~std::uint64_t{0});
    EXPECT_TRUE(instances.ranLastFrame(63));
    EXPECT_EQ(instances.runDueFrame(), 0u);
    EXPECT_EQ(instances.ranLastFrames(), 0u);
}

// A script that owns a raw room client and pumps it each frame, as the game's room client
// does: connects under the stored user name, and either creates the room or finds it.
class RoomUser : public engine::Behaviour, public platform::RoomListener {
public:
    bool creates = false;
    Lines lines;
    std::vector<std::string> members;

    void start() override {
        client_ = platform::RoomService::of(app()).createClient("key", "secret");
        client_->setListener(this);
        client_->connect(store().getString("username"));
    }
    void update() override { client_->pump(); }
    bool needsEveryFrame() const override { return true; }

    void onConnectDone(int r) override {
        note("connect " + std::to_string(r));
        if (creates) client_->createRoom("table", "owner", 2, {{"kind", std::string("meet")}});
        else search();
    }
    void onCreateRoomDone(int r, const platform::RoomData& room) override {
        note("create " + std::to_string(r));
        client_->subscribeRoom(room.id);
        client_->joinRoom(room.id);
    }
    void onGetMatchedRoomsDone(int, const std::vector<platform::RoomData>& rooms) override {
        if (rooms.empty()) return search();  // not made yet: ask again
        client_->subscribeRoom(rooms.front().id);
        client_->joinRoom(rooms.front().id);
    }
    void onJoinRoomDone(int r, const platform::RoomData& room) override {
        note("join " + std::to_string(r));
        roomId_ = room.id;
        client_->sendChat("hello from " + store().getString("username"));
    }
    void onUserJoinedRoom(const platform::RoomData&, const std::string& user) override {
        note("joined " + user);
        client_->getLiveRoomInfo(roomId_);
    }
    void onGetLiveRoomInfoDone(int, const platform::LiveRoomInfo& info) override {
        if (info.members) members = *info.members;
    }
    void onChatReceived(const std::string& sender, const std::string&, const std::string& text) override {
        note(sender + ": " + text);
    }

private:
    void search() { client_->getRoomsWithProperties({{"kind", std::string("meet")}}); }
    void note(std::string line) { lines.push_back(std::to_string(app().clock().frameCount()) + " " + line); }
    std::unique_ptr<platform::RoomClient> client_;
    std::string roomId_;
};

// A script that talks through a room with timed steps only (no work every frame): it
// connects, creates or finds the room, says something after a wait that differs per
// instance, and answers each chat with a delayed call. Every callback is written down with
// its instance, frame and time.
class Talker : public engine::Behaviour, public platform::RoomListener {
public:
    int index = 0;
    Lines* lines = nullptr;

    // A delayed note asked for from outside, between two frames (as a user's tap).
    void noteLater(float seconds) { invoke("late", seconds); }

    void awake() override {
        registerMethod("late", [this] { note("late"); });
        registerMethod("search", [this] { client_->getRoomsWithProperties({{"kind", std::string("talk")}}); });
        registerMethod("answer", [this] { client_->sendChat("thanks from " + std::to_string(index)); });
    }
    void start() override {
        client_ = platform::RoomService::of(app()).createClient("key", "secret");
        client_->setListener(this);
        client_->connect("talker" + std::to_string(index));
    }
    // The local service's pump bounds the skip; its deliveries happen here.
    void update() override { client_->pump(); }

    void onConnectDone(int r) override {
        note("connect " + std::to_string(r));
        if (index == 0) client_->createRoom("table", "owner", 3, {{"kind", std::string("talk")}});
        else invoke("search", 0.25f);
    }
    void onCreateRoomDone(int, const platform::RoomData& room) override { join(room.id); }
    void onGetMatchedRoomsDone(int, const std::vector<platform::RoomData>& rooms) override {
        if (rooms.empty()) invoke("search", 0.25f);
        else join(rooms.front().id);
    }
    void onJoinRoomDone(int r, const platform::RoomData&) override {
        note("join " + std::to_string(r));
        startRoutine(speakLater(), "speakLater");
    }
    void onUserJoinedRoom(const platform::RoomData&, const std::string& user) override { note("joined " + user); }
    void onChatReceived(const std::string& sender, const std::string&, const std::string& text) override {
        note(sender + ": " + text);
        if (text.rfind("hello", 0) == 0 && sender != "talker" + std::to_string(index)) invoke("answer", 0.4f);
    }

private:
    void join(const std::string& id) {
        client_->subscribeRoom(id);
        client_->joinRoom(id);
    }
    engine::Routine speakLater() {
        co_await engine::wait(3.0f + 0.7f * static_cast<float>(index));  // once all have joined
        client_->sendChat("hello from " + std::to_string(index));
    }
    void note(const std::string& what) {
        lines->push_back(std::to_string(index) + " @" + std::to_string(app().clock().frameCount()) + " " +
                         std::to_string(app().clock().time()) + " " + what);
    }
    std::unique_ptr<platform::RoomClient> client_;
};

TEST(Instances, SkippingIdleFramesTogetherGivesTheEventsOfEveryFrame) {
    struct Run {
        Lines lines;
        long framesRun = 0;
        double time = 0;
    };
    auto run = [](bool skip) {
        Run r;
        app::Instances instances({.count = 3, .step = 0.005, .seed = 9, .dataRoot = std::nullopt, .echoLog = false, .registerScenes = false});
        instances.rooms().setLatency(0.03, 0.3);
        for (std::size_t i = 0; i < instances.size(); ++i) {
            instances.app(i).scenes().add("Talk", [&r, i](engine::Scene& s) {
                auto& t = s.create("Talker").add<Talker>();
                t.index = static_cast<int>(i);
                t.lines = &r.lines;
            });
        }
        // The instances start one after another, as the simulator's loads do: one without a
        // scene yet does not hold the others' skip back.
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const double at = 0.8 * static_cast<double>(i);
            while (instances.time() + 1e-9 < at) {
                if (skip) instances.skipIdleFrames(at);
                instances.runFrame();
                ++r.framesRun;
            }
            instances.app(i).scenes().loadNow("Talk");
        }
        while (instances.time() < 10.0) {
            if (skip) instances.skipIdleFrames(10.0);
            instances.runFrame();
            ++r.framesRun;
            for (std::size_t i = 1; i < instances.size(); ++i)
                EXPECT_EQ(instances.app(i).clock().frameCount(), instances.app(0).clock().frameCount());
        }
        r.time = instances.time();
        return r;
    };
    const Run everyFrame = run(false);
    const Run skipping = run(true);
    EXPECT_EQ(skipping.lines, everyFrame.lines);
    EXPECT_DOUBLE_EQ(skipping.time, everyFrame.time);
    // All three met and talked: each hello and its two answers reach the three members.
    int hellos = 0, thanks = 0;
    for (const auto& l : everyFrame.lines) {
        hellos += l.find(": hello from") != std::string::npos;
        thanks += l.find(": thanks from") != std::string::npos;
    }
    EXPECT_EQ(hellos, 9) << testing::PrintToString(everyFrame.lines);
    EXPECT_EQ(thanks, 18);
    EXPECT_LT(skipping.framesRun * 4, everyFrame.framesRun);
}

// How many instances say they ran the last frame; the set of them says the same.
std::size_t ranLastFrame(const app::Instances& instances) {
    std::size_t ran = 0;
    const std::uint64_t set = instances.ranLastFrames();
    for (std::size_t i = 0; i < instances.size(); ++i) {
        ran += instances.ranLastFrame(i);
        EXPECT_EQ((set >> i & 1u) != 0, instances.ranLastFrame(i)) << "instance " << i;
    }
    EXPECT_EQ(set >> instances.size(), 0u);
    return ran;
}

// Three instances on one room service, each with a "Talk" scene whose talker writes to `lines`.
std::unique_ptr<app::Instances> threeTalkers(Lines& lines, double latencyMin, double latencyMax) {
    auto instances = std::make_unique<app::Instances>(app::Instances::Options{
        .count = 3, .step = 0.005, .seed = 4, .dataRoot = std::nullopt, .echoLog = false, .registerScenes = false});
    instances->rooms().setLatency(latencyMin, latencyMax);
    for (std::size_t i = 0; i < instances->size(); ++i) {
        instances->app(i).scenes().add("Talk", [&lines, i](engine::Scene& s) {
            auto& t = s.create("Talker").add<Talker>();
            t.index = static_cast<int>(i);
            t.lines = &lines;
        });
    }
    return instances;
}

// Each instance runs only the frames with work due in it, the others pass them: the same
// events at the same frames as stepping every instance, with and without latency (without,
// what an instance sends in a frame reaches the instances after it in that same frame).
TEST(Instances, RunningOnlyTheDueInstancesOfEachFrameGivesTheEventsOfEveryFrame) {
    struct Run {
        Lines lines;
        std::size_t instanceFrames = 0;
        double time = 0;
    };
    enum class Mode { EveryFrame, DueOnly };
    auto run = [](Mode mode, double latencyMin, double latencyMax) {
        Run r;
        auto talkers = threeTalkers(r.lines, latencyMin, latencyMax);
        app::Instances& instances = *talkers;
        auto frame = [&] {
            if (mode == Mode::EveryFrame) {
                instances.runFrame();
                r.instanceFrames += instances.size();
            } else {
                const std::size_t ran = instances.runDueFrame();
                r.instanceFrames += ran;
                EXPECT_EQ(ranLastFrame(instances), ran);
            }
            for (std::size_t i = 1; i < instances.size(); ++i)
                EXPECT_EQ(instances.app(i).clock().frameCount(), instances.app(0).clock().frameCount());
        };
        for (std::size_t i = 0; i < instances.size(); ++i) {
            while (instances.time() + 1e-9 < 0.3 * static_cast<double>(i)) frame();
            instances.app(i).scenes().loadNow("Talk");
        }
        bool asked = false;
        while (instances.time() < 8.0) {
            frame();
            // Between two frames, at a time the last instance has nothing due: what it starts
            // then counts from the frame it passed.
            if (!asked && instances.time() > 5.0 + 1e-9) {
                asked = true;
                r.lines.push_back("asked @" + std::to_string(instances.app(2).clock().frameCount()));
                instances.app(2).scene()->findObjectOfType<Talker>()->noteLater(0.05f);
            }
        }
        r.time = instances.time();
        return r;
    };
    for (const auto& [lo, hi] : {std::pair{0.0, 0.0}, std::pair{0.03, 0.3}}) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const Run everyFrame = run(Mode::EveryFrame, lo, hi);
        const Run dueOnly = run(Mode::DueOnly, lo, hi);
        EXPECT_EQ(dueOnly.lines, everyFrame.lines);
        EXPECT_DOUBLE_EQ(dueOnly.time, everyFrame.time);
        int hellos = 0, late = 0;
        for (const auto& l : everyFrame.lines) {
            hellos += l.find(": hello from") != std::string::npos;
            late += l.find(" late") != std::string::npos;
        }
        EXPECT_EQ(hellos, 9) << testing::PrintToString(everyFrame.lines);
        EXPECT_EQ(late, 1);
        EXPECT_LT(dueOnly.instanceFrames * 4, everyFrame.instanceFrames);
    }
}

// Skipping and running only the due instances, with each instance's due time kept from
// frame to frame (asked again right after it ran, when it got a delivery or was acted on):
// the events of every frame.
TEST(Instances, KeepingEachInstancesDueTimeAcrossFramesGivesTheEventsOfEveryFrame) {
    struct Run {
        Lines lines;
        std::size_t instanceFrames = 0;
        double time = 0;
    };
    auto run = [](bool keep, double latencyMin, double latencyMax) {
        Run r;
        auto talkers = threeTalkers(r.lines, latencyMin, latencyMax);
        app::Instances& instances = *talkers;
        // Up to a frame that reaches `until`, every frame run or only the due ones; every
        // third call with a limit of now, which skips nothing.
        std::size_t calls = 0;
        auto frame = [&](double until) {
            if (keep) {
                const bool now = ++calls % 3 == 0;
                const std::uint64_t before = instances.app(0).clock().frameCount();
                const std::size_t ran = instances.skipAndRunDueFrame(now ? instances.time() : until);
                if (now) {
                    EXPECT_EQ(instances.app(0).clock().frameCount(), before + 1);
                }
                r.instanceFrames += ran;
                EXPECT_EQ(ranLastFrame(instances), ran);
            } else {
                instances.runFrame();
                r.instanceFrames += instances.size();
                EXPECT_EQ(ranLastFrame(instances), instances.size());
            }
            for (std::size_t i = 1; i < instances.size(); ++i)
                EXPECT_EQ(instances.app(i).clock().frameCount(), instances.app(0).clock().frameCount());
        };
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const double at = 0.3 * static_cast<double>(i);
            while (instances.time() + 1e-9 < at) frame(at);
            instances.app(i).scenes().loadNow("Talk");
            instances.changed(i);
        }
        bool asked = false;
        while (instances.time() < 8.0) {
            frame(asked ? 8.0 : 5.0025);
            // Acted on between two frames: the instance is due sooner than it was.
            if (!asked && instances.time() > 5.0 + 1e-9) {
                asked = true;
                r.lines.push_back("asked @" + std::to_string(instances.app(2).clock().frameCount()));
                instances.app(2).scene()->findObjectOfType<Talker>()->noteLater(0.05f);
                instances.changed(2);
            }
        }
        r.time = instances.time();
        return r;
    };
    for (const auto& [lo, hi] : {std::pair{0.0, 0.0}, std::pair{0.03, 0.3}}) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const Run everyFrame = run(false, lo, hi);
        const Run kept = run(true, lo, hi);
        EXPECT_EQ(kept.lines, everyFrame.lines);
        EXPECT_DOUBLE_EQ(kept.time, everyFrame.time);
        int hellos = 0, thanks = 0, late = 0;
        for (const auto& l : everyFrame.lines) {
            hellos += l.find(": hello from") != std::string::npos;
            thanks += l.find(": thanks from") != std::string::npos;
            late += l.find(" late") != std::string::npos;
        }
        EXPECT_EQ(hellos, 9) << testing::PrintToString(everyFrame.lines);
        EXPECT_EQ(thanks, 18);
        EXPECT_EQ(late, 1);
        EXPECT_LT(kept.instanceFrames * 4, everyFrame.instanceFrames);
    }
}

// An instance whose due time is not a number may have work in any frame: no instance skips
// past it, whichever way the frames are skipped.
TEST(Instances, ADueTimeThatIsNotANumberKeepsEveryInstanceOnEveryFrame) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "skipAndRunDueFrame" : "skipIdleFrames");
        app::Instances instances({.count = 2, .step = 0.005, .seed = 1, .dataRoot = std::nullopt, .echoLog = false, .registerScenes = false});
        instances.app(1).addPump({.pump = [] {}, .nextDue = [] { return 5.0; }});
        std::uint64_t workedAt = 0;
        engine::App& busy = instances.app(0);
        busy.addPump({.pump = [&] { if (!workedAt && busy.clock().time() + 1e-6 >= 1.5) workedAt = busy.clock().frameCount(); },
                      .nextDue = [] { return std::nan(""); }});
        while (instances.time() < 6.0) {
            if (kept) instances.skipAndRunDueFrame(10.0);
            else {
                instances.skipIdleFrames(10.0);
                instances.runFrame();
            }
        }
        EXPECT_EQ(workedAt, 300u);
    }
}

// Deliveries held back between two frames (before an instance has a client, while chats are
// on their way, and shorter than what is queued): skipping with kept due times gives the
// events of every frame.
TEST(Instances, HoldingDeliveriesBackGivesTheEventsOfEveryFrame) {
    struct Hold {
        double at;
        std::size_t instance;
        double seconds;
    };
    const Hold holds[] = {{0.1, 2, 1.2}, {3.2, 1, 1.5}, {3.45, 0, 0.01}, {4.5, 0, 0.4}, {4.52, 2, 0.9}};
    auto run = [&holds](bool keep, double latencyMin, double latencyMax) {
        Lines lines;
        auto talkers = threeTalkers(lines, latencyMin, latencyMax);
        app::Instances& instances = *talkers;
        std::size_t next = 0;
        auto frame = [&](double until) {
            if (next < std::size(holds)) until = std::min(until, holds[next].at);
            if (keep) instances.skipAndRunDueFrame(until);
            else instances.runFrame();
            for (; next < std::size(holds) && instances.time() + 1e-9 >= holds[next].at; ++next) {
                lines.push_back("hold " + std::to_string(holds[next].instance) + " @" + std::to_string(instances.app(0).clock().frameCount()));
                instances.rooms().holdDeliveries(instances.app(holds[next].instance), holds[next].seconds);
            }
        };
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const double at = 0.3 * static_cast<double>(i);
            while (instances.time() + 1e-9 < at) frame(at);
            instances.app(i).scenes().loadNow("Talk");
            instances.changed(i);
        }
        while (instances.time() < 9.0) frame(9.0);
        return lines;
    };
    for (const auto& [lo, hi] : {std::pair{0.0, 0.0}, std::pair{0.03, 0.3}}) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const Lines everyFrame = run(false, lo, hi);
        EXPECT_EQ(run(true, lo, hi), everyFrame);
        int hellos = 0, thanks = 0;
        for (const auto& l : everyFrame) {
            hellos += l.find(": hello from") != std::string::npos;
            thanks += l.find(": thanks from") != std::string::npos;
        }
        EXPECT_EQ(hellos, 9) << testing::PrintToString(everyFrame);
        EXPECT_EQ(thanks, 18);
    }
}

TEST(OnlineInstances, TwoInstancesMeetThroughTheLocalRoomServiceOnOneTime) {
    testing_support::OnlineInstances online(2);
    online.rooms().setLatency(0.02, 0.08);
    for (std::size_t i = 0; i < online.size(); ++i) {
        online.instance(i).addScene("Meet", [i](engine::Scene& s) { s.create("RoomUser").add<RoomUser>().creates = i == 0; });
        online.load(i, "Meet");
    }
    auto& host = online.instance(0).component<RoomUser>("RoomUser");
    auto& guest = online.instance(1).component<RoomUser>("RoomUser");
    ASSERT_TRUE(online.until([&] { return host.members.size() == 2 && guest.members.size() == 2 && guest.lines.size() >= 5; }));
    EXPECT_EQ(online.instance(0).time(), online.instance(1).time());
    EXPECT_EQ(host.members, (Lines{"player1", "player2"}));
    EXPECT_EQ(guest.members, host.members);
    online.runFor(0.5);

    // Each saw the same room events in the same order (each with its own delays).
    auto events = [](const RoomUser& u) {
        Lines out;
        for (const auto& l : u.lines) {
            const std::string what = l.substr(l.find(' ') + 1);
            if (what.rfind("joined ", 0) == 0 || what.find(": ") != std::string::npos) out.push_back(what);
        }
        return out;
    };
    const Lines expected = events(host);
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()),
              (std::set<std::string>{"joined player1", "player1: hello from player1", "joined player2",
                                     "player2: hello from player2"}));
    EXPECT_EQ(expected.size(), 4u);
    // The guest subscribed on finding the room: it saw the tail of the host's order.
    const Lines seen = events(guest);
    ASSERT_LE(seen.size(), expected.size());
    EXPECT_EQ(seen, Lines(expected.end() - static_cast<std::ptrdiff_t>(seen.size()), expected.end()));
    EXPECT_GE(seen.size(), 2u);
}

TEST(OnlineInstances, EachInstanceOpensTheMainMenuOfItsOwnAccount) {
    testing_support::OnlineInstances online({{"7", "ann", "250", "Ann", "2"}, {"8", "bob", "900", "Bob", "5"}});
    for (std::size_t i = 0; i < online.size(); ++i) online.load(i, "MainScene");
    auto shows = [&](std::size_t i, const std::string& name, const std::string& value) {
        engine::GameObject* o = online.instance(i).scene().findAny(name);
        auto* text = o ? o->get<engine::Text>() : nullptr;
        return text && text->text == value;
    };
    ASSERT_TRUE(online.until([&] {
        return shows(0, "username", "Ann") && shows(1, "username", "Bob") && shows(0, "CoinsAmount", "250") &&
               shows(1, "CoinsAmount", "900");
    }));
    EXPECT_EQ(online.store(0).getString("u_id"), "7");
    EXPECT_EQ(online.store(1).getString("u_id"), "8");
    EXPECT_EQ(online.backend().requestsTo("checkGuestLoginNew.php").size(), 2u);
    EXPECT_NE(online.instance(0).dataFolder(), online.instance(1).dataFolder());
}

}  // namespace
