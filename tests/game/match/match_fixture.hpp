/*
 * Lets match tests observe decisions without carrying them out. One type turns room-client calls
 * into short strings kept in call order; the other starts a play scene and notes the name of each
 * token the controller wants moved. Tests drive the scene, then compare the recorded lists.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/scenes/board_layout.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace match_testing {

// Records what the match hands to the room client.
class RecordingRoom : public game::MatchRoomClient {
public:
    void startRetryConnect(bool isRoomChecking) override { sent.push_back(std::string("connect:") + (isRoomChecking ? "1" : "0")); }
    void SendInitialDataMessage() override { sent.push_back("initial_data"); }
    void SendStartGameMessage() override { sent.push_back("start_game"); }
    void SendWinnerModalRealTimeMessage(const std::string& user) override { sent.push_back("winner_modal:" + user); }
    void SendMessageDiecRoll() override { sent.push_back("dice_roll"); }
    void SendRealTimeChangeTurnUpdates(const std::string& user) override { sent.push_back("turn_change:" + user); }
    // The caller's move type becomes the prefix, so its text decides how the entry starts, before
    // token name and step count.
    void SendMessagePlayerMovement(const game::Player& p, int steps, const std::string& type) override {
        sent.push_back(type + ":" + p.name + ":" + std::to_string(steps));
    }
    void leaveRoom() override { sent.push_back("leave"); }
    std::vector<std::string> sent;
};

using testing_support::PlayChoice;
using testing_support::token;

// A started play scene whose token mover is replaced by a recorder of the moves the
// controller asks for.
struct Match : testing_support::PlaySceneFixture {
    explicit Match(const PlayChoice& choice = {}) : PlaySceneFixture(choice) {
        // The callback captures this, so a Match has to stay at its address while its controller
        // can still request moves.
        controller().moveRequest = [this](game::MatchTokenMover*, engine::Button& b) {
            moves.push_back(b.gameObject().name());
        };
    }
    std::vector<std::string> moves;
};

}  // namespace match_testing
