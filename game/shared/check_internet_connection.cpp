/*
 * Starts a probe, suspends until done() holds, testing it again after each wake, and then reports
 * once; an empty action is skipped.
 */
#include "game/shared/check_internet_connection.hpp"

namespace game {

engine::Routine checkInternetConnection(engine::App& app, ProbeTarget target, std::function<void(bool)> action,
                                        std::string logLine) {
    auto probe = ConnectivityCheck::start(app, target, logLine);
    while (!probe->done()) co_await probe->finished();
    if (action) action(probe->connected());
}

}  // namespace game
