/*
 * Runs several game instances against one shared local room service and records what each client
 * hears. A test adds or connects nodes, makes requests through their clients, then steps frames
 * until the answers appear as lines in each node's recorder. Callbacks are expected only while a
 * node's own pump runs, and teardown checks that for the nodes still present.
 */
#include "tests/platform/rooms/room_fixture.hpp"

#include <algorithm>

namespace rooms_testing {

std::vector<std::string> Recorder::only(const std::string& prefix) const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an empty prefix keeps every line.
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

bool Recorder::has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

// Both vectors grow together, so lines[i] came in frames[i].
void Recorder::note(std::string line) {
    if (!pumping_) ++outsidePump;
    lines.push_back(std::move(line));
    frames.push_back(app_.clock().frameCount());
}

Node::Node(uint64_t seed) : game(testing_support::Harness::Options{0.005, seed, false, std::nullopt}) {}

void Node::pump() {
    pumping = true;
    client->pump();
    pumping = false;
}

void RoomsTest::TearDown() {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i]) continue;
        EXPECT_EQ(nodes[i]->rec.outsidePump, 0) << "instance " << i << " got callbacks outside its pump";
    }
}

Node& RoomsTest::add() {
    // Seeds follow the position, 1 for the first node. The node lives on the heap, so the listener
    // pointer and returned references survive growth of the vector.
    auto node = std::make_unique<Node>(nodes.size() + 1);
    service->attach(node->game.app());
    node->client = platform::RoomService::of(node->game.app()).createClient("key", "secret");
    node->client->setListener(&node->rec);
    nodes.push_back(std::move(node));
    return *nodes.back();
}

Node& RoomsTest::connected(const std::string& name) {
    Node& n = add();
    n.client->connect(name);
    waitFor(n, "connect 0");
    return n;
}

void RoomsTest::frames(int count) {
    for (int i = 0; i < count; ++i)
        for (auto& n : nodes) {
            if (!n) continue;
            n->game.runFrames(1);
            if (n->client) n->pump();
        }
}

// Adding 0.5 rounds to the nearest frame: 0.015 seconds gives 3 even if the division lands just
// below it.
void RoomsTest::runFor(double seconds) { frames(static_cast<int>(seconds / 0.005 + 0.5)); }

// The whole history is searched, so a line recorded earlier ends the wait without running a frame.
void RoomsTest::waitFor(Node& node, const std::string& line, double limit) {
    for (double t = 0; t < limit && !node.rec.has(line); t += 0.005) frames(1);
    ASSERT_TRUE(node.rec.has(line)) << "never got: " << line;
}

std::string RoomsTest::createRoom(Node& node, const std::string& name, int maxUsers, const platform::RoomProperties& props) {
    // Clears the last answer so that an old room id cannot pass for the new one.
    node.rec.created = {};
    node.client->createRoom(name, "owner", maxUsers, props);
    const size_t before = node.rec.only("create 0").size();
    for (int i = 0; i < 1000 && node.rec.only("create 0").size() == before; ++i) frames(1);
    EXPECT_FALSE(node.rec.created.id.empty());
    return node.rec.created.id;
}

std::string RoomsTest::roomOfTwo(Node& owner, Node& other, bool otherSubscribes) {
    const std::string room = createRoom(owner, "r", 2);
    owner.client->subscribeRoom(room);
    owner.client->joinRoom(room);
    if (otherSubscribes) other.client->subscribeRoom(room);
    other.client->joinRoom(room);
    frames(1);
    return room;
}

}  // namespace rooms_testing
