/*
 * Runs several game instances in one process on a shared LocalRealTimeHub and checks how the hub
 * matches players into rooms and carries calls between them. Each slot of Instances pairs a
 * harness with a Recorder. A test makes requests through rt() or the hub, steps frames so that the
 * queued calls come out, then compares the recorded lines. A receiving instance must run a frame
 * before its lines can be checked. Participant ids are read back from the room instead of being
 * written into the tests.
 */
#include "platform/gameservices/real_time.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gameservices/game_services.hpp"
#include "tests/support/harness.hpp"

namespace {

using platform::LocalGameServices;
using platform::LocalRealTimeHub;
using platform::Participant;
using platform::RealTimeMultiplayer;

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Writes every call as one line, with the time it came.
class Recorder : public platform::RealTimeListener {
public:
    explicit Recorder(testing_support::Harness& game) : game_(game) {}
    std::vector<std::string> calls;
    // Grows in step with calls, but some tests empty calls alone, and after that an index into one
    // no longer fits the other. The last entries still belong together, and the timing check reads
    // only those.
    std::vector<double> times;

    void OnRoomSetupProgress(float percent) override { add("progress " + std::to_string(static_cast<int>(percent))); }
    void OnRoomConnected(bool success) override { add(success ? "connected" : "not connected"); }
    void OnLeftRoom() override { add("left room"); }
    void OnParticipantLeft(const Participant& p) override { add("participant left " + p.id + " " + p.displayName); }
    void OnPeersConnected(const std::vector<std::string>& ids) override { add("peers connected" + join(ids)); }
    void OnPeersDisconnected(const std::vector<std::string>& ids) override { add("peers disconnected" + join(ids)); }
    void OnRealTimeMessageReceived(bool reliable, const std::string& sender,
                                   const std::vector<uint8_t>& data) override {
        add(std::string(reliable ? "reliable " : "unreliable ") + sender + " " + std::string(data.begin(), data.end()));
    }
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

private:
    static std::string join(const std::vector<std::string>& ids) {
        std::string out;
        for (const auto& id : ids) out += " " + id;
        return out;
    }
    void add(std::string call) {
        calls.push_back(std::move(call));
        times.push_back(game_.time());
    }
    // Held by reference: add() reads this harness's clock, so no call may reach the recorder once
    // its harness is destroyed.
    testing_support::Harness& game_;
};

// N instances on one hub, each with its listener, stepped one frame at a time in order.
struct Instances {
    // Names count from 1 while slots count from 0, so slot 2 is Player3. Attaching here is what
    // lets rt() dereference realTime(), which is null for an App never attached.
    explicit Instances(int n) {
        for (int i = 0; i < n; ++i) {
            games.push_back(std::make_unique<testing_support::Harness>());
            hub->attach(games.back()->app(), "Player" + std::to_string(i + 1));
            listeners.push_back(std::make_shared<Recorder>(*games.back()));
        }
    }
    RealTimeMultiplayer& rt(int i) { return *LocalGameServices::of(games[i]->app()).realTime(); }
    // Passes one number as both the least and the greatest count of opponents, which fixes the
    // room size: opponents 2 means a room of three with the caller.
    void quickGame(int i, int opponents, int variant = 0) {
        rt(i).CreateQuickGame(opponents, opponents, variant, listeners[i]);
    }
    // The outer loop counts frames, so no instance gets more than one frame ahead of the others. A
    // slot emptied by reset() is passed over, which lets a test end one instance and go on with
    // the rest.
    void frames(int n) {
        for (int f = 0; f < n; ++f)
            for (auto& g : games)
                if (g) g->runFrames(1);
    }
    std::vector<std::string> ids(int i) {
        std::vector<std::string> out;
        for (const auto& p : rt(i).GetConnectedParticipants()) out.push_back(p.id);
        return out;
    }

    // Members are destroyed in reverse order, so being first keeps this hold on the hub until the
    // recorders, and then the harnesses they refer to, are gone.
    std::shared_ptr<LocalRealTimeHub> hub = std::make_shared<LocalRealTimeHub>();
    std::vector<std::unique_ptr<testing_support::Harness>> games;
    std::vector<std::shared_ptr<Recorder>> listeners;
};

TEST(LocalRealTimeHub, AnInstanceNeverAttachedHasNoRealTimePart) {
    testing_support::Harness game;
    EXPECT_EQ(platform::GameServices::of(game.app()).realTime(), nullptr);
    auto hub = std::make_shared<LocalRealTimeHub>();
    hub->attach(game.app());
    EXPECT_NE(platform::GameServices::of(game.app()).realTime(), nullptr);
    EXPECT_THROW(hub->attach(game.app()), std::logic_error);
}

// Requests of one size and variant make a room in arrival order, every member sees the same
// participants, and nothing arrives inside the call or before the instance's own frame.
TEST(LocalRealTimeHub, MatchesQuickGamesOfOneSizeAndVariantInArrivalOrder) {
    Instances all(5);
    all.quickGame(3, 2);
    all.quickGame(0, 1);     // another size
    all.quickGame(4, 2, 1);  // another variant
    all.quickGame(1, 2);
    EXPECT_EQ(all.hub->waiting(), 4u);
    // Slots 3, 1 and 2 now make the three that two opponents ask for and leave the queue. 5 - 3 =
    // 2 requests stay: slot 0 wants a room of two, and slot 4 another variant.
    all.quickGame(2, 2);
    EXPECT_EQ(all.hub->waiting(), 2u);
    EXPECT_TRUE(all.listeners[2]->calls.empty()) << "never answered inside the request";

    all.games[3]->runFrames(1);
    EXPECT_TRUE(all.listeners[3]->has("connected"));
    EXPECT_TRUE(all.listeners[1]->calls.empty()) << "delivered by each instance's own pump";
    all.frames(1);

    const std::vector<std::string> order = all.ids(3);
    ASSERT_EQ(order.size(), 3u);
    for (int i : {3, 1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all.ids(i), order) << "one order for all";
        std::vector<std::string> peers;
        for (const auto& id : order)
            if (id != all.rt(i).GetSelf().id) peers.push_back(id);
        const auto& calls = all.listeners[i]->calls;
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0], "progress 20");
        EXPECT_EQ(calls[1], "progress 100");
        EXPECT_EQ(calls[2], "peers connected " + peers[0] + " " + peers[1]);
        EXPECT_EQ(calls[3], "connected");
    }
    EXPECT_EQ(all.rt(3).GetSelf().id, order[0]) << "the first to ask stands first";
    EXPECT_EQ(all.rt(1).GetSelf().id, order[1]);
    EXPECT_EQ(all.rt(2).GetSelf(), (Participant{order[2], "Player3"}));
    EXPECT_TRUE(all.ids(0).empty());
    EXPECT_EQ(all.rt(0).GetSelf().id, "");
    EXPECT_FALSE(all.listeners[0]->has("connected"));
    EXPECT_FALSE(all.listeners[4]->has("connected"));

    // The ones left waiting still match with later requests of their kind.
    testing_support::Harness late;
    // This harness stands outside Instances, so all.frames() does not step it and it needs a
    // runFrames() of its own. Its request for one opponent in variant 0 pairs it with slot 0,
    // which has waited since the start.
    all.hub->attach(late.app());
    auto listener = std::make_shared<Recorder>(late);
    LocalGameServices::of(late.app()).realTime()->CreateQuickGame(1, 1, 0, listener);
    all.frames(1);
    late.runFrames(1);
    EXPECT_TRUE(listener->has("connected"));
    EXPECT_TRUE(all.listeners[0]->has("connected"));
}

// Each other participant gets every message, in send order, with the sender's id; the
// sender gets none; an instance in no room sends nothing.
TEST(LocalRealTimeHub, DeliversMessagesToEveryOtherParticipantInSendOrder) {
    Instances all(3);
    for (int i = 0; i < 3; ++i) all.quickGame(i, 2);
    all.frames(1);
    const std::string a = all.rt(0).GetSelf().id, b = all.rt(1).GetSelf().id;
    for (auto& l : all.listeners) l->calls.clear();

    all.rt(0).SendMessageToAll(true, bytes("one"));
    all.rt(1).SendMessageToAll(false, bytes("two"));
    all.rt(0).SendMessageToAll(true, bytes("three"));
    EXPECT_TRUE(all.listeners[2]->calls.empty());
    all.frames(1);
    EXPECT_EQ(all.listeners[2]->calls,
              (std::vector<std::string>{"reliable " + a + " one", "unreliable " + b + " two",
                                        "reliable " + a + " three"}));
    EXPECT_EQ(all.listeners[1]->calls,
              (std::vector<std::string>{"reliable " + a + " one", "reliable " + a + " three"}));
    EXPECT_EQ(all.listeners[0]->calls, (std::vector<std::string>{"unreliable " + b + " two"}));

    testing_support::Harness alone;
    all.hub->attach(alone.app());
    LocalGameServices::of(alone.app()).realTime()->SendMessageToAll(true, bytes("lost"));
    all.frames(1);
    EXPECT_EQ(all.listeners[0]->calls.size(), 1u);
}

// Faults a test sets: a failed connection, a participant leaving; and a bad request fails too.
TEST(LocalRealTimeHub, FailedConnectionsAndLeavers) {
    Instances all(3);
    // Makes slot 0's request fail instead of pairing with slot 1, which asks for the same size and
    // is left waiting alone. The call with false further down turns the fault off.
    all.hub->failRoomConnection(all.games[0]->app());
    all.quickGame(0, 1);
    all.quickGame(1, 1);
    all.rt(2).CreateQuickGame(1, 3, 0, all.listeners[2]);  // no exact size
    all.frames(1);
    EXPECT_EQ(all.listeners[0]->calls, (std::vector<std::string>{"progress 20", "not connected"}));
    EXPECT_EQ(all.listeners[2]->calls, (std::vector<std::string>{"progress 20", "not connected"}));
    EXPECT_EQ(all.hub->waiting(), 1u) << "a failed request waits for nobody";

    all.hub->leave(all.games[1]->app());  // stops waiting
    all.frames(1);
    EXPECT_TRUE(all.listeners[1]->has("left room"));
    EXPECT_EQ(all.hub->waiting(), 0u);

    all.hub->failRoomConnection(all.games[0]->app(), false);
    for (int i = 0; i < 3; ++i) all.quickGame(i, 2);
    all.frames(1);
    // Taken before the leave, since afterwards the room no longer lists the ones who went. The
    // requests were made in slot order, so before[1] is slot 1 and before[2] is slot 2.
    const std::vector<std::string> before = all.ids(0);
    ASSERT_EQ(before.size(), 3u);
    for (auto& l : all.listeners) l->calls.clear();

    all.hub->leave(all.games[1]->app());
    all.frames(1);
    const Participant gone{before[1], "Player2"};
    for (int i : {0, 2}) {
        EXPECT_EQ(all.listeners[i]->calls,
                  (std::vector<std::string>{"participant left " + gone.id + " Player2",
                                            "peers disconnected " + gone.id}));
        EXPECT_EQ(all.ids(i), (std::vector<std::string>{before[0], before[2]}));
    }
    EXPECT_EQ(all.listeners[1]->calls, std::vector<std::string>{"left room"});
    EXPECT_TRUE(all.ids(1).empty());

    all.rt(1).SendMessageToAll(true, bytes("after leaving"));
    all.frames(1);
    EXPECT_EQ(all.listeners[0]->calls.size(), 2u);

    // An instance that ends is a leaver too.
    all.games[2].reset();
    // Passes over the emptied slot 2. Slot 0 hears of the end in its own next frame, with no
    // leave() call made for it.
    all.frames(1);
    EXPECT_EQ(all.listeners[0]->calls.back(), "peers disconnected " + before[2]);
    EXPECT_EQ(all.ids(0), std::vector<std::string>{before[0]});
}

// A listener that is gone gets nothing; the calls queued for it are dropped, and the pump
// tells the frame loop when it has work, so skipped idle frames deliver the same.
TEST(LocalRealTimeHub, DropsTheCallsOfAListenerThatIsGoneAndLetsIdleFramesSkip) {
    Instances all(2);
    all.quickGame(0, 1);
    all.quickGame(1, 1);
    // Goes after the match and before any frame, when its connection calls are queued but not yet
    // delivered.
    all.listeners[1].reset();
    all.frames(1);
    EXPECT_TRUE(all.listeners[0]->has("connected"));

    auto& game = *all.games[0];
    game.addScene("Empty", [](engine::Scene&) {});
    game.load("Empty");
    EXPECT_TRUE(game.app().skipIdleFrames(game.time() + 5)) << "nothing queued: idle";
    all.rt(1).SendMessageToAll(true, bytes("hello"));
    // Read after the skip above, which may move the clock; an earlier reading would not give the
    // time of sending.
    const double sent = game.time();
    EXPECT_FALSE(game.app().skipIdleFrames(game.time() + 5)) << "a queued call is due now";
    game.runFrames(1);
    EXPECT_EQ(all.listeners[0]->calls.back(), "reliable " + all.rt(1).GetSelf().id + " hello");
    // A frame lasts 0.005, so 0.011 leaves room for two frames: the message must come right after
    // it was sent, not after the 5 seconds the loop was asked to skip.
    EXPECT_LT(all.listeners[0]->times.back(), sent + 0.011);
}

}  // namespace
