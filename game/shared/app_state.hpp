#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

// The game's app-wide values: what would otherwise be static fields of the scripts.
// One per game instance, reached through engine::App::state<AppState>().
struct AppState {
    // Scene parameters carried from one scene to the next ("fromWhere" = "quitGame").
    // Absent (false, empty) until the first load with parameters or the first setParam.
    std::map<std::string, std::string> sceneParameters;
    bool sceneParametersSet = false;

    // The room members' user names in the room service's order, the same on every device.
    std::vector<std::string> allUsers;

    // Told when a local roll has ended (seat, value); the headless simulator's event stream.
    std::function<void(const std::string& seat, int value)> onRollEnded;

    // The main scene's last canvas shown was the login canvas: a reload of the scene shows no
    // menu of the account left there, whatever "isLoggedIn" still holds after a refusal.
    bool loginShown = false;

    // The token walk credited the local first winner of this match; reset when a match starts.
    bool isFirstWinnerCredited = false;

    // Requests whose reply writes the account record, numbered in the order they are sent
    // (AppPreferences::beginAccountRequest), and the newest ones whose record and whose bet
    // deductions (with the other server settings) were stored: an older reply never overwrites them.
    uint64_t accountRequestsSent = 0;
    uint64_t newestAccountRequestStored = 0;
    uint64_t newestDeductionsRequestStored = 0;
    // The requests sent before the last logout: their replies store and show no account.
    uint64_t accountRequestsBeforeLogout = 0;
};

}  // namespace game
