#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/local_room_service.hpp"
#include "tests/support/harness.hpp"

namespace rooms_testing {

// Writes every callback as a line, with the frame it came in; counts the callbacks that
// came outside the client's pump.
class Recorder : public platform::RoomListener {
public:
    Recorder(const bool& pumping, engine::App& app) : pumping_(pumping), app_(app) {}

    std::vector<std::string> lines;          // "<what> ..." in the order received
    std::vector<std::uint64_t> frames;       // the frame of each line
    int outsidePump = 0;
    std::vector<platform::RoomData> matched;
    platform::RoomData created;
    platform::LiveRoomInfo info;
    std::vector<std::vector<std::uint8_t>> updates;

    // The lines starting with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const;
    bool has(const std::string& line) const;

    void onConnectDone(int r) override { note("connect " + std::to_string(r)); }
    void onDisconnectDone(int r) override { note("disconnect " + std::to_string(r)); }
    void onInitUDPDone(int r) override { note("udp " + std::to_string(r)); }
    void onGetMatchedRoomsDone(int r, const std::vector<platform::RoomData>& rooms) override {
        matched = rooms;
        note("matched " + std::to_string(r) + " " + std::to_string(rooms.size()));
    }
    void onCreateRoomDone(int r, const platform::RoomData& room) override {
        created = room;
        note("create " + std::to_string(r));
    }
    void onSubscribeRoomDone(int r, const platform::RoomData& room) override {
        note("subscribe " + std::to_string(r) + " " + room.id);
    }
    void onUnSubscribeRoomDone(int r, const platform::RoomData& room) override {
        note("unsubscribe " + std::to_string(r) + " " + room.id);
    }
    void onJoinRoomDone(int r, const platform::RoomData& room) override { note("join " + std::to_string(r) + " " + room.id); }
    void onLeaveRoomDone(int r, const platform::RoomData& room) override {
        note("leave " + std::to_string(r) + " " + room.id);
    }
    void onGetLiveRoomInfoDone(int r, const platform::LiveRoomInfo& i) override {
        info = i;
        note("info " + std::to_string(r));
    }
    void onUserJoinedRoom(const platform::RoomData& room, const std::string& user) override {
        note("joined " + room.id + " " + user);
    }
    void onUserLeftRoom(const platform::RoomData& room, const std::string& user) override {
        note("left " + room.id + " " + user);
    }
    void onChatReceived(const std::string& sender, const std::string& roomId, const std::string& text) override {
        note("chat " + roomId + " " + sender + ": " + text);
    }
    void onUpdatePeersReceived(const std::vector<std::uint8_t>& bytes, bool fromUdp) override {
        updates.push_back(bytes);
        note(std::string("update ") + (fromUdp ? "udp" : "tcp"));
    }
    void onSendChatDone(int r) override { note("sent chat " + std::to_string(r)); }
    void onSendUpdateDone(int r) override { note("sent update " + std::to_string(r)); }

private:
    void note(std::string line);
    const bool& pumping_;
    engine::App& app_;
};

// One instance with one raw client, pumped after each of its frames.
struct Node {
    explicit Node(uint64_t seed);
    testing_support::Harness game;
    bool pumping = false;
    Recorder rec{pumping, game.app()};
    std::unique_ptr<platform::RoomClient> client;

    void pump();
};

// Several instances on one local service, stepped frame by frame, instance 0 first.
class RoomsTest : public ::testing::Test {
public:
    explicit RoomsTest(uint64_t seed = 7) : service(std::make_shared<platform::LocalRoomService>(seed)) {}
    void TearDown() override;

    std::shared_ptr<platform::LocalRoomService> service;
    std::vector<std::unique_ptr<Node>> nodes;

    Node& add();                              // attached, with a client and its recorder
    Node& connected(const std::string& name);  // added and connected
    void frames(int n);
    void runFor(double seconds);
    // Runs until `node` has a line equal to `line` (at most `limit` seconds).
    void waitFor(Node& node, const std::string& line, double limit = 5);
    // A room made by `node` (connected), with its answer delivered.
    std::string createRoom(Node& node, const std::string& name, int maxUsers, const platform::RoomProperties& props = {});
    // A room of two made by `owner`, who subscribes and joins, then `other` joins (subscribed
    // first when `otherSubscribes`); both are members after a frame.
    std::string roomOfTwo(Node& owner, Node& other, bool otherSubscribes);
};

}  // namespace rooms_testing
