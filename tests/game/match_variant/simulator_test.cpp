/*
 * Plays whole offline matches through the simulator with the variant option on, and checks how the
 * option is parsed, how seeded matches end and that they repeat. Parser and simulation are called
 * in-process with string streams for output; only the exit status comes from the built program.
 * With events set, a run prints one JSON object per line.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/simulator.hpp"

namespace {

// Needs output made with events on: a line that is not JSON makes parse throw and fails the test.
std::vector<nlohmann::json> events(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(VariantSimulator, TheOptionPlaysOfflineKindsOnly) {
    std::string error;
    auto o = app::parseSimOptions({"--variant", "--mode", "vsUser", "--players", "3"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->variant);
    EXPECT_FALSE(app::parseSimOptions({"--mode", "vsComp"}, error)->variant);

    EXPECT_FALSE(app::parseSimOptions({"--mode", "online", "--variant"}, error).has_value());
    EXPECT_NE(error.find("--variant"), std::string::npos) << error;
    // The error string is reused, so the missing option name shows that the message was replaced
    // and that online play is refused here for another reason.
    EXPECT_FALSE(app::parseSimOptions({"--mode", "online"}, error).has_value());
    EXPECT_EQ(error.find("--variant"), std::string::npos) << error;

    const std::string command = std::string(LUDO_BINARY) + " sim --variant --mode online >/dev/null 2>&1";
    // system() returns a wait status, not the exit code, so the macros take the code out, and only
    // after a normal exit.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(VariantSimulator, SeededMatchesOfEachOfflineKindEndWithAllOfAWinnersTokensHome) {
    struct Case {
        std::string mode;
        int players;
        bool team;
        uint64_t seed;
        bool fromPlay;
    };
    const Case cases[] = {
        {"vsComp", 2, false, 1, true},  {"vsComp", 3, false, 2, false}, {"vsComp", 4, false, 3, true},
        {"vsUser", 2, false, 4, false}, {"vsUser", 3, false, 5, true},  {"vsUser", 4, false, 6, false},
        {"vsUser", 4, true, 7, true},
    };
    for (const Case& k : cases) {
        app::SimOptions o;
        o.mode = k.mode, o.players = k.players, o.team = k.team, o.seed = k.seed, o.fromPlay = k.fromPlay;
        o.variant = true;
        o.events = true;
        o.matches = 2;  // through the menus, the second match starts after the way back
        std::ostringstream out, err;
        ASSERT_EQ(app::runSimulation(o, out, err), 0) << err.str();
        const std::string where = k.mode + " " + std::to_string(k.players) + (k.team ? " team" : "");
        int ends = 0;
        for (const auto& e : events(out.str())) {
            if (e["ev"] != "end") continue;
            ++ends;
            const auto& winners = e["winners"];
            // Both partners are listed when a team wins, and each must have all four tokens home.
            ASSERT_EQ(winners.size(), k.team ? 2u : 1u) << where;
            for (const auto& w : winners) {
                // The board is one flat list with four tokens per seat: user3's first token is at
                // 4 * (3 - 1) + 0 = 8.
                const int q = w.get<std::string>()[4] - '0';
                for (int t = 0; t < 4; ++t)
                    EXPECT_EQ(e["board"][4 * (q - 1) + t], nlohmann::json::array({5, 0, 0})) << where << " " << w;
            }
            EXPECT_GT(e["rolls"].get<int>(), 0);
        }
        // Without this count a run that printed no end event would pass unchecked.
        EXPECT_EQ(ends, 2) << where;
    }
}

TEST(VariantSimulator, TheSameSeedPlaysTheSameMatchWithOrWithoutIdleFrames) {
    app::SimOptions o;
    o.variant = true;
    o.fromPlay = true;
    o.seed = 9;
    auto played = [&] {
        std::ostringstream out, err;
        EXPECT_EQ(app::runSimulation(o, out, err), 0) << err.str();
        // Leaves the closing time report out of the comparison.
        return out.str().substr(0, out.str().rfind("simulated seconds"));
    };
    const std::string first = played();
    // Equal outputs prove little unless a match was really played to its end.
    EXPECT_NE(first.find("Winner: "), std::string::npos);
    EXPECT_EQ(played(), first);
    o.everyFrame = true;
    EXPECT_EQ(played(), first);
}

}  // namespace
