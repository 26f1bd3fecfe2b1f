#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.hpp"
#include "engine/widgets.hpp"
#include "game/board/board_path.hpp"
#include "game/match/match_commands.hpp"
#include "tests/support/game_harness.hpp"

namespace game {
class PanelOpener2;
class Player;
class PlayerController;
class PlaySceneController;
}  // namespace game

namespace testing_support {

// The menu choices and the sound setting a play scene starts from.
struct PlayChoice {
    std::string gameType = "vsComp";
    int players = 4;
    std::string colour = "red";
    std::string teams = "none";
    std::string soundMuted = "false";
};

// "q2player3": token 3 of quadrant 2.
std::string token(int q, int m);

// Where a walk ends: the address of a token that is home.
inline constexpr game::BoardAddress kHome{5, 0, 0};

// World point of a board address for a token of `ownQuadrant`; home is one step beyond the
// arm's last square.
engine::Vec2 pointOf(const game::BoardAddress& a, int ownQuadrant);

// The real "PlayScene", loaded with `choice` in the store and started (its start hooks have
// run), with helpers to set the board up, play, and read what a user would see.
class PlaySceneFixture {
public:
    using Hook = std::function<void(PlaySceneFixture&)>;
    // `beforeStart` runs between the load and the first frame: objects it adds are there when
    // the scene's scripts look them up at their start.
    explicit PlaySceneFixture(const PlayChoice& choice = {}, Harness::Options options = {},
                              const Hook& beforeStart = {});
    PlaySceneFixture(const PlaySceneFixture&) = delete;
    PlaySceneFixture& operator=(const PlaySceneFixture&) = delete;

    game::PlaySceneController& controller();
    game::MatchCommands& commands();
    game::PanelOpener2& opener();

    // Tokens by name ("q1player2") or by quadrant and number.
    game::Player& record(const std::string& name);
    game::Player& record(int q, int m);
    engine::Button& button(const std::string& name);
    engine::Button& button(int q, int m);
    game::PlayerController& mover(const std::string& name);
    game::BoardAddress addressOf(const std::string& name);
    engine::Vec3 drawn(const std::string& name);
    engine::Vec3 scale(const std::string& name);
    // The token numbers of quadrant q whose buttons are interactable.
    std::vector<int> enabled(int q);
    // Puts a token on a square, or home, as if it had walked there.
    void put(const std::string& name, const game::BoardAddress& at);

    // Plans the next local roll, of `seat` ("user1".."user4"), to end on `face`: scripts the
    // draws of its twelve frames. A seat's first roll is a six and none follows two sixes;
    // the roll, when it ends, is checked against the plan.
    void rollFor(const std::string& seat, int face);
    // The draws of one local roll: each frame draws a result (an index into the die's face
    // table), then a rolling face; the last frame's result draw is `lastResult`, the others 0.
    static std::vector<int> rollDraws(int lastResult);
    // Ends the local roll of `seat` on `score` as the die does, without its animation.
    void rolled(const std::string& seat, int score);
    // A local tap on a token with `roll` in "diceScore".
    void tap(const std::string& name, int roll);
    // A peer's move of a token as it enters the match, walked by the token's own mover.
    void peerMove(const std::string& name, game::TokenMove move);
    // A peer's replayed walk of `steps`, run until it has landed: no message, no turn change.
    void replay(const std::string& name, int steps);

    // What the screen shows.
    bool shown(const std::string& name);  // active in the hierarchy
    std::string text(const std::string& name);
    std::string sceneName();
    int clicks();  // button click sounds played

    GameHarness game;
    // The local rolls that have ended: seat, value.
    std::vector<std::pair<std::string, int>> rolls;

private:
    void rollEnded(const std::string& seat, int value);
    std::deque<std::pair<std::string, int>> plannedRolls_;
};

}  // namespace testing_support
