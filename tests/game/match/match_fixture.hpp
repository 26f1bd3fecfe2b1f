#pragma once
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/match_room_client.hpp"
#include "game/scenes/board_layout.hpp"
#include "game/shared/seats.hpp"
#include "tests/support/game_harness.hpp"

namespace match_testing {

// Records what the match hands to the room client.
class RecordingRoom : public game::MatchRoomClient {
public:
    void startRetryConnect(bool isRoomChecking) override { sent.push_back(std::string("connect:") + (isRoomChecking ? "1" : "0")); }
    void SendMessageDiecRoll() override { sent.push_back("dice_roll"); }
    void SendRealTimeChangeTurnUpdates(const std::string& user) override { sent.push_back("turn_change:" + user); }
    void SendMessagePlayerMovement(const game::Player& p, int steps, const std::string& type) override {
        sent.push_back(type + ":" + p.name + ":" + std::to_string(steps));
    }
    void leaveRoom() override { sent.push_back("leave"); }
    std::vector<std::string> sent;
};

// The menu choices a play scene starts from.
struct Choice {
    std::string gameType = "vsComp";
    int players = 4;
    std::string colour = "red";
    std::string teams = "none";
};

// A loaded play scene whose start hooks have run, with the token mover replaced by a
// recorder of the moves the controller asks for.
class Match {
public:
    explicit Match(const Choice& choice = {}) {
        auto& s = game.store();
        s.setString("gameType", choice.gameType);
        s.setInt("numOfPlayers", choice.players);
        s.setString("playingUserColor", choice.colour);
        s.setString("singleOrTeamGameType", choice.teams);
        game.load("PlayScene");
        controller().moveRequest = [this](game::MatchTokenMover*, engine::Button& b) {
            moves.push_back(b.gameObject().name());
        };
        game.runFrames(1);
    }

    game::PlaySceneController& controller() {
        return game.component<game::PlaySceneController>("PlaySceneController");
    }
    game::Player& token(int q, int m) { return *controller().allPlayers[4 * (q - 1) + m]; }
    engine::Button& button(int q, int m) { return *controller().tokenButton(q, m); }

    // Puts token m of quadrant q on square (line, position) of arm `arm`, out of its base.
    void put(int q, int m, int arm, int line, int position) {
        auto& p = token(q, m);
        const auto at = game::BoardLayout::square(arm, line, position);
        p.quadrant = arm, p.quadrantLineNumber = line, p.quadrantLinePosition = position;
        p.currentPositionX = at.x, p.currentPositionY = at.y;
        p.isRunning = true;
        p.isCompeleted = false;
    }
    void putHome(int q, int m) {
        auto& p = token(q, m);
        p.quadrant = 5, p.quadrantLineNumber = 0, p.quadrantLinePosition = 0;
        p.currentPositionX = p.currentPositionY = 0;
        p.isRunning = false;
        p.isCompeleted = true;
    }

    // The token numbers of quadrant q whose buttons are interactable.
    std::vector<int> enabled(int q) {
        std::vector<int> out;
        for (int m = 1; m <= 4; ++m)
            if (button(q, m).interactable) out.push_back(m);
        return out;
    }

    // Ends the local roll of `seat` with `score` as the die does, through the turn cycle.
    void rolled(const std::string& seat, int score) {
        game.store().setString("turnFor", seat);
        game.store().setInt("diceScore", score);
        controller().commands().rollEnded(game::Seats::number(seat), game::Origin::LocalUser);
    }

    // Scripts the next local roll to end on `value` (1..6; from the five-face table when
    // the history holds two sixes): each frame draws a result, then a face.
    void scriptRoll(int value) {
        std::vector<int> draws(22, 0);
        draws.push_back(value - 1);
        draws.push_back(0);
        game.random().script(draws);
    }

    testing_support::GameHarness game;
    std::vector<std::string> moves;
};

}  // namespace match_testing
