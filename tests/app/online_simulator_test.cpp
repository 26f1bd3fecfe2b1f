#include "app/online_simulator.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

app::SimOptions online(int players, uint64_t seed, bool events = true) {
    app::SimOptions o;
    o.mode = "online";
    o.players = players;
    o.seed = seed;
    o.events = events;
    return o;
}

std::string run(const app::SimOptions& o) {
    std::ostringstream out, err;
    EXPECT_EQ(app::runSimulation(o, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return out.str();
}

// Up to the wall time, the one value that differs between runs.
std::string withoutWallTime(const std::string& text, bool events) {
    const auto at = text.rfind(events ? "\"wall_seconds\":" : "simulated seconds");
    return at == std::string::npos ? text : text.substr(0, at);
}

TEST(OnlineSimulator, SameOptionsGiveTheSameOutputWithOrWithoutSkippingAndFromPlay) {
    for (int players : {2, 3, 4}) {
        for (bool events : {true, false}) {
            auto o = online(players, 20 + static_cast<uint64_t>(players), events);
            const std::string first = run(o);
            ASSERT_NE(first.find(events ? "\"ev\":\"end\"" : "Winner: member"), std::string::npos) << first;
            EXPECT_EQ(withoutWallTime(run(o), events), withoutWallTime(first, events)) << players;
            o.fromPlay = true;  // the online entries always start on the play scene
            EXPECT_EQ(withoutWallTime(run(o), events), withoutWallTime(first, events)) << players;
            if (!events) continue;
            o.everyFrame = true;
            EXPECT_EQ(withoutWallTime(run(o), events), withoutWallTime(first, events)) << players << " every frame";
        }
    }
}

TEST(OnlineSimulator, EachMatchIsPlayedByEveryMemberToWinnersWithAllTheirTokensHome) {
    for (int players : {2, 3, 4}) {
        auto o = online(players, 7);
        o.matches = 2;
        std::istringstream in(run(o));
        std::vector<nlohmann::json> ev;
        for (std::string line; std::getline(in, line);) ev.push_back(nlohmann::json::parse(line));
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.back()["ev"], "summary");
        EXPECT_EQ(ev.back()["matches"], 2);
        long long rolls = 0;
        for (int match = 1; match <= 2; ++match) {
            std::set<int> rollers;
            int matchRolls = 0;
            bool started = false, ended = false;
            for (const auto& e : ev) {
                if (!e.contains("match") || e["match"] != match) continue;
                if (e["ev"] == "start") {
                    started = true;
                    EXPECT_EQ(e["mode"], "online");
                    EXPECT_EQ(e["players"], players);
                } else if (e["ev"] == "roll") {
                    ++matchRolls;
                    const int member = e["member"];
                    EXPECT_TRUE(member >= 0 && member < players) << e.dump();
                    rollers.insert(member);
                    EXPECT_EQ(e["board"].size(), 16u);
                } else if (e["ev"] == "end") {
                    ended = true;
                    EXPECT_EQ(e["rolls"], matchRolls);
                    ASSERT_FALSE(e["winners"].empty());
                    // The first member's view: member k plays quadrant k + 1 (3 for the second of two).
                    for (int winner : e["winners"]) {
                        const int quadrant = players == 2 ? 2 * winner + 1 : winner + 1;
                        for (int m = 0; m < 4; ++m)
                            EXPECT_EQ(e["board"][4 * (quadrant - 1) + m][0], 5) << "member " << winner << " " << e.dump();
                    }
                }
            }
            EXPECT_TRUE(started && ended) << players << " players, match " << match;
            EXPECT_EQ(static_cast<int>(rollers.size()), players) << "every member rolled";
            rolls += matchRolls;
        }
        EXPECT_EQ(ev.back()["rolls"], rolls);
    }
}

using app::SimBoard;

// A board with token M of quadrant N marked by its line (N) and position (M), each token
// standing on the arm `onArm(N)`.
template <class F>
SimBoard marked(F onArm) {
    SimBoard b{};
    for (int i = 0; i < 16; ++i) b[i] = {onArm(i / 4 + 1), i / 4 + 1, i % 4 + 1};
    return b;
}

TEST(OnlineSimulatorBoards, EachDeviceIsTurnedToTheFirstMembersViewByItsSeats) {
    struct Case {
        int member, players;
        std::array<int, 4> quadrantOf;  // where this device's quadrant 1..4 lies for the first member
    };
    const Case cases[] = {
        {0, 2, {1, 2, 3, 4}}, {1, 2, {3, 4, 1, 2}},                        // two players sit opposite
        {0, 3, {1, 2, 3, 4}}, {1, 3, {2, 3, 4, 1}}, {2, 3, {3, 4, 1, 2}},  // three: one seat on each
        {0, 4, {1, 2, 3, 4}}, {1, 4, {2, 3, 4, 1}}, {2, 4, {3, 4, 1, 2}}, {3, 4, {4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Each token stands on its own quadrant's arm; base and home stay as they are.
        const SimBoard onOwnArm = marked([](int q) { return q; });
        const SimBoard turned = app::turnToFirstMember(onOwnArm, c.member, c.players);
        for (int q = 1; q <= 4; ++q)
            for (int m = 1; m <= 4; ++m) {
                const int to = 4 * (c.quadrantOf[q - 1] - 1) + m - 1;
                EXPECT_EQ(turned[to], (std::array<int, 3>{c.quadrantOf[q - 1], q, m}))
                    << "member " << c.member << " of " << c.players << ", q" << q << "player" << m;
            }
        for (int place : {0, 5}) {
            const SimBoard still = app::turnToFirstMember(marked([place](int) { return place; }), c.member, c.players);
            for (int q = 1; q <= 4; ++q) EXPECT_EQ(still[4 * (c.quadrantOf[q - 1] - 1)][0], place);
        }
    }
    // A token on another seat's arm turns with the board.
    SimBoard b{};
    b[0] = {3, 2, 5};  // the second member's q1player1, on arm 3 of its own device
    EXPECT_EQ(app::turnToFirstMember(b, 1, 4)[4], (std::array<int, 3>{4, 2, 5}));
    EXPECT_EQ(app::turnToFirstMember(b, 1, 2)[8], (std::array<int, 3>{1, 2, 5}));
}

}  // namespace
