#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.hpp"
#include "engine/widgets.hpp"
#include "game/board/board_path.hpp"
#include "game/board/player_controller.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/scenes/board_layout.hpp"
#include "tests/support/game_harness.hpp"

namespace walk_testing {

using game::BoardAddress;
using game::BoardLayout;
using game::Player;
using game::PlayerController;
using game::PlaySceneController;

inline std::string token(int q, int m) { return "q" + std::to_string(q) + "player" + std::to_string(m); }

// World point of a board address; home is one step beyond the arm's last square.
inline engine::Vec2 pointOf(const BoardAddress& a, int ownQuadrant) {
    if (a.quadrant == 5) {
        const auto corner = BoardLayout::square(ownQuadrant, 2, 6);
        const auto fifth = BoardLayout::square(ownQuadrant, 2, 5);
        return {2 * corner.x - fifth.x, 2 * corner.y - fifth.y};
    }
    return BoardLayout::square(a.quadrant, a.line, a.position);
}

// Safe for every token: any arm's start square (line 1, position 2) and safe square (line 3, position 3).
inline bool isSafe(const BoardAddress& a) {
    return a.quadrant >= 1 && a.quadrant <= 4 && ((a.line == 1 && a.position == 2) || (a.line == 3 && a.position == 3));
}

// The play scene of one match, with helpers to put tokens on squares and move them.
class Match {
public:
    struct Setup {
        std::string gameType = "vsUser";
        int players = 4;
        std::string team = "single";
        std::string sound = "false";
    };

    Match() : Match(Setup{}) {}
    explicit Match(const Setup& setup, testing_support::Harness::Options options = {}) : game(options) {
        auto& s = game.store();
        s.setString("gameType", setup.gameType);
        s.setInt("numOfPlayers", setup.players);
        s.setString("singleOrTeamGameType", setup.team);
        s.setString("playingUserColor", "red");
        s.setString("soundMuted", setup.sound);
        game.load("PlayScene");
        game.runFor(0.45);  // the first turn is shown
    }

    PlaySceneController& controller() { return game.component<PlaySceneController>("PlaySceneController"); }
    Player& record(const std::string& name) { return *controller().allPlayers[index(name)]; }
    engine::Button& button(const std::string& name) { return game.component<engine::Button>(name); }
    PlayerController& mover(const std::string& name) { return game.component<PlayerController>(name); }
    engine::Vec3 drawn(const std::string& name) { return game.object(name).transform().position; }
    engine::Vec3 scale(const std::string& name) { return game.object(name).transform().localScale; }
    BoardAddress addressOf(const std::string& name) {
        const Player& p = record(name);
        return {p.quadrant, p.quadrantLineNumber, p.quadrantLinePosition};
    }

    // Puts a token on a square as if it had walked there.
    void put(const std::string& name, const BoardAddress& a) {
        Player& p = record(name);
        const auto point = pointOf(a, name[1] - '0');
        p.quadrant = a.quadrant;
        p.quadrantLineNumber = a.line;
        p.quadrantLinePosition = a.position;
        p.isRunning = a.quadrant != 5;
        p.isCompeleted = a.quadrant == 5;
        p.isAtSafePoint = isSafe(a);
        p.currentPositionX = point.x;
        p.currentPositionY = point.y;
        game.object(name).transform().position = {point.x, point.y, 0};
    }

    // A peer's move of a token as it enters the match, walked by the token's own mover.
    void peerMove(const std::string& name, game::TokenMove move) {
        controller().commands().move(mover(name), button(name), move, game::Origin::Peer);
    }
    // A peer's replayed walk: no message, no turn change.
    void replay(const std::string& name, int steps) {
        peerMove(name, game::TokenMove::walk(steps));
        game.runFor(0.4 * steps + 0.01);
    }

    // A local move as a tap with `roll` in "diceScore".
    void tap(const std::string& name, int roll) {
        game.store().setInt("diceScore", roll);
        mover(name).MovePlayerWithoutClick(button(name));
    }

    static int index(const std::string& name) { return 4 * (name[1] - '1') + (name[8] - '0'); }

    testing_support::GameHarness game;
};

}  // namespace walk_testing
