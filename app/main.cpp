// The game's command line: "ludo sim [options]" plays whole matches headless.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/simulator.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
    if (!help && (args.empty() || args[0] != "sim")) {
        std::cerr << app::kSimUsage;
        return 2;
    }
    std::string error;
    auto options = help ? app::SimOptions{.help = true} : app::parseSimOptions({args.begin() + 1, args.end()}, error);
    if (!options) {
        std::cerr << "ludo sim: " << error << "\n" << app::kSimUsage;
        return 2;
    }
    // Standard output is written directly, so that a failed write is seen with its reason.
    app::FdOutput stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    if (!app::checkOutput(out, std::cerr)) return 1;  // not open: fail before playing
    if (options->help) {
        out << app::kSimUsage;
        return app::checkOutput(out, std::cerr) ? 0 : 1;
    }
    return app::runSimulation(*options, out, std::cerr);
}
