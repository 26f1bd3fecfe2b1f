#include "app/simulator.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace {

std::string run(app::SimOptions o) {
    std::ostringstream out, err;
    EXPECT_EQ(app::runSimulation(o, out, err), 0) << err.str();
    return out.str();
}

std::vector<nlohmann::json> events(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The summary's wall time is the one value that differs between runs.
std::string withoutWallTime(std::string text) {
    auto at = text.rfind("\"wall_seconds\":");
    return at == std::string::npos ? text : text.substr(0, at);
}

app::SimOptions opts(std::string mode, int players, bool team, uint64_t seed) {
    app::SimOptions o;
    o.mode = std::move(mode);
    o.players = players;
    o.team = team;
    o.seed = seed;
    o.events = true;
    return o;
}

TEST(Simulator, RejectsBadOptionsWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--mode", "OMP"}, {"--players", "5"}, {"--players"}, {"--seed", "-1"}, {"--seed", "x"},
        {"--matches", "0"}, {"--color", "pink"}, {"--team"}, {"--mode", "vsUser", "--players", "2", "--team"}, {"--fast"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(app::parseSimOptions(args, error).has_value()) << args[0];
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    auto ok = app::parseSimOptions({"--mode", "vsUser", "--players", "4", "--team", "--seed", "9", "--matches", "3", "--events"}, error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_TRUE(ok->team);
    EXPECT_EQ(ok->seed, 9u);
    EXPECT_EQ(ok->matches, 3);
}

TEST(Simulator, SameSeedGivesTheSameOutput) {
    auto o = opts("vsComp", 4, false, 7);
    o.matches = 2;
    EXPECT_EQ(withoutWallTime(run(o)), withoutWallTime(run(o)));
    o.events = false;
    std::string a = run(o), b = run(o);
    EXPECT_EQ(a.substr(0, a.rfind("simulated seconds")), b.substr(0, b.rfind("simulated seconds")));
}

TEST(Simulator, SkippingIdleFramesPlaysTheSameMatch) {
    for (auto o : {opts("vsComp", 4, false, 3), opts("vsUser", 3, false, 5), opts("vsUser", 4, true, 11)}) {
        std::string skipped = run(o);
        o.everyFrame = true;
        EXPECT_EQ(withoutWallTime(skipped), withoutWallTime(run(o))) << o.mode << " " << o.players;
    }
}

TEST(Simulator, EveryMatchKindPlaysToAWinnerWithAllTokensHome) {
    struct Case {
        std::string mode;
        int players;
        bool team;
    };
    const Case cases[] = {{"vsComp", 2, false}, {"vsComp", 3, false}, {"vsComp", 4, false},
                          {"vsUser", 2, false}, {"vsUser", 4, false}, {"vsUser", 4, true}};
    for (const auto& c : cases) {
        auto ev = events(run(opts(c.mode, c.players, c.team, 2)));
        ASSERT_GE(ev.size(), 3u);
        EXPECT_EQ(ev.front()["ev"], "start");
        const auto& end = ev[ev.size() - 2];
        ASSERT_EQ(end["ev"], "end") << c.mode << c.players;
        ASSERT_FALSE(end["winners"].empty());
        for (const auto& w : end["winners"]) {
            int q = std::stoi(w.get<std::string>().substr(4));
            for (int m = 0; m < 4; ++m) EXPECT_EQ(end["board"][4 * (q - 1) + m][0], 5) << c.mode << c.players << " " << w;
        }
        int rolls = 0;
        for (const auto& e : ev) rolls += e["ev"] == "roll";
        EXPECT_EQ(end["rolls"], rolls);
        EXPECT_EQ(ev.back()["ev"], "summary");
    }
}

}  // namespace
