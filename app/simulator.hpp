#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct SimOptions {
    std::string mode = "vsComp";  // vsComp | vsUser
    int players = 4;
    bool team = false;
    std::string color = "red";
    uint64_t seed = 1;
    int matches = 1;
    bool events = false;
    bool everyFrame = false;  // run every frame instead of jumping over idle ones
};

// Parses the options after "sim"; on a bad option returns nothing and writes why to `error`.
std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args, std::string& error);

// Plays whole matches through the real play scene on the virtual clock. Computer seats
// play themselves; every human seat is played as a user would: its die is clicked when
// interactable, then one of the interactable tokens. Returns the process exit status.
int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
