/*
 * Sends a run to the online simulator for mode "online" and any other mode to the offline one.
 */
#include "app/online_simulator.hpp"
#include "app/simulator.hpp"

namespace app {

int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (options.mode == "online") return runOnlineSimulation(options, out, err);
    return runOfflineSimulation(options, out, err);
}

}  // namespace app
