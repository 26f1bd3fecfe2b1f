#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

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
