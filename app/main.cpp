// The game's command line: "ludo sim [options]" plays whole matches headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/simulator.hpp"

namespace {

const char* kUsage =
    "usage: ludo sim [--mode vsComp|vsUser] [--players 2|3|4] [--team] [--color red|blue|green|yellow]\n"
    "                [--seed N] [--matches N] [--events]\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "sim") {
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    auto options = app::parseSimOptions({args.begin() + 1, args.end()}, error);
    if (!options) {
        std::cerr << "ludo sim: " << error << "\n" << kUsage;
        return 2;
    }
    std::ios::sync_with_stdio(false);
    return app::runSimulation(*options, std::cout, std::cerr);
}
