/*
 * Drives the real play scene from a test by writing the shared store, the random script and the
 * token records, and by calling the match commands directly. The constructor fills the store and
 * hooks the roll callback before it loads the scene, then runs one frame. A planned roll passes
 * from rollFor through the scripted draws to the roll callback, which compares it with the front
 * of a queue. Token lookups parse fixed character positions, so names must have the shape that
 * token() builds.
 */
#include "tests/support/play_scene_fixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio.hpp"
#include "engine/key_value_store.hpp"
#include "engine/random.hpp"
#include "game/board/player_controller.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/scenes/board_layout.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"

namespace testing_support {

namespace {

// Each frame takes two draws, so the script of one roll holds 24 values.
constexpr int kRollFrames = 12;

// Index of a token in the controller's table: 4 (q - 1) + m, behind the placeholder.
int indexOf(const std::string& name) { return 4 * (name[1] - '1') + (name[8] - '0'); }

// Safe for every token: any arm's start square (line 1, position 2) and safe square (line 3, position 3).
bool isSafe(const game::BoardAddress& a) {
    // Home has quadrant 5, so the range check keeps it from counting as a safe square.
    return a.quadrant >= 1 && a.quadrant <= 4 && ((a.line == 1 && a.position == 2) || (a.line == 3 && a.position == 3));
}

}  // namespace

std::string token(int q, int m) { return "q" + std::to_string(q) + "player" + std::to_string(m); }

engine::Vec2 pointOf(const game::BoardAddress& a, int ownQuadrant) {
    if (a.quadrant == kHome.quadrant) {
        // Extends the line from square 5 through square 6 by the same distance: with x at 3 and 4,
        // home gets 2 * 4 - 3 = 5. The own quadrant matters only here, since the home address does
        // not tell which arm it ends.
        const auto corner = game::BoardLayout::square(ownQuadrant, 2, 6);
        const auto fifth = game::BoardLayout::square(ownQuadrant, 2, 5);
        return {2 * corner.x - fifth.x, 2 * corner.y - fifth.y};
    }
    return game::BoardLayout::square(a.quadrant, a.line, a.position);
}

PlaySceneFixture::PlaySceneFixture(const PlayChoice& choice, Harness::Options options, const Hook& beforeStart)
    : game(std::move(options)) {
    auto& s = game.store();
    s.setString("gameType", choice.gameType);
    s.setInt("numOfPlayers", choice.players);
    s.setString("playingUserColor", choice.colour);
    s.setString("singleOrTeamGameType", choice.teams);
    s.setString("soundMuted", choice.soundMuted);
    // The lambda keeps a pointer to this fixture, which is why the fixture must not be copied. It
    // is set before the load so that it is in place for the first roll.
    game.app().state<game::AppState>().onRollEnded = [this](const std::string& seat, int value) {
        rollEnded(seat, value);
    };
    game.load("PlayScene");
    if (beforeStart) beforeStart(*this);
    game.runFrames(1);
}

game::PlaySceneController& PlaySceneFixture::controller() {
    return game.component<game::PlaySceneController>("PlaySceneController");
}
game::MatchCommands& PlaySceneFixture::commands() { return controller().commands(); }
game::PanelOpener2& PlaySceneFixture::opener() { return game.component<game::PanelOpener2>("PanelOpener2"); }

game::Player& PlaySceneFixture::record(const std::string& name) { return *controller().allPlayers[indexOf(name)]; }
game::Player& PlaySceneFixture::record(int q, int m) { return record(token(q, m)); }
engine::Button& PlaySceneFixture::button(const std::string& name) { return game.component<engine::Button>(name); }
engine::Button& PlaySceneFixture::button(int q, int m) { return button(token(q, m)); }
game::PlayerController& PlaySceneFixture::mover(const std::string& name) {
    return game.component<game::PlayerController>(name);
}

game::BoardAddress PlaySceneFixture::addressOf(const std::string& name) {
    const game::Player& p = record(name);
    return {p.quadrant, p.quadrantLineNumber, p.quadrantLinePosition};
}
engine::Vec3 PlaySceneFixture::drawn(const std::string& name) { return game.object(name).transform().position; }
engine::Vec3 PlaySceneFixture::scale(const std::string& name) { return game.object(name).transform().localScale; }

std::vector<int> PlaySceneFixture::enabled(int q) {
    std::vector<int> out;
    for (int m = 1; m <= 4; ++m)
        if (button(q, m).interactable) out.push_back(m);
    return out;
}

// Writes the record and the transform from the same point, so the game's data and the drawn token
// agree. No match command is called.
void PlaySceneFixture::put(const std::string& name, const game::BoardAddress& a) {
    game::Player& p = record(name);
    const auto point = pointOf(a, name[1] - '0');
    p.quadrant = a.quadrant;
    p.quadrantLineNumber = a.line;
    p.quadrantLinePosition = a.position;
    // Every address other than home marks the token as running, and home alone marks it as
    // completed, so the two flags are always opposites here.
    p.isRunning = a.quadrant != kHome.quadrant;
    p.isCompeleted = a.quadrant == kHome.quadrant;
    p.isAtSafePoint = isSafe(a);
    p.currentPositionX = point.x;
    p.currentPositionY = point.y;
    game.object(name).transform().position = {point.x, point.y, 0};
}

std::vector<int> PlaySceneFixture::rollDraws(int lastResult) {
    std::vector<int> draws(2 * kRollFrames, 0);
    // Result draws sit at even indices and rolling faces at odd ones, so the last frame's pair is
    // at 22 and 23, and the result goes to 22.
    draws[2 * kRollFrames - 2] = lastResult;
    return draws;
}

// Scripts the zero-based index of the face: a 4 becomes 3, and a 6 becomes 5, which only the table
// of six faces has.
void PlaySceneFixture::rollFor(const std::string& seat, int face) {
    // Throws before anything is scripted or queued, so a bad face leaves the script and the plan
    // in step.
    if (face < 1 || face > 6) throw std::invalid_argument("a die has no face " + std::to_string(face));
    // Faces 1..5 stand at the same index in the table of six faces and in the one of five.
    game.random().script(rollDraws(face - 1));
    plannedRolls_.emplace_back(seat, face);
}

// Records every ended roll, but checks one only while a plan is waiting, in the order the plans
// were made.
void PlaySceneFixture::rollEnded(const std::string& seat, int value) {
    rolls.emplace_back(seat, value);
    if (plannedRolls_.empty()) return;
    // The binding copies the pair, so both names stay valid after pop_front destroys the element.
    const auto [plannedSeat, face] = plannedRolls_.front();
    plannedRolls_.pop_front();
    EXPECT_EQ(seat, plannedSeat) << "the roll planned for " << plannedSeat << " was " << seat << "'s";
    EXPECT_EQ(value, face) << "the roll of " << seat << " planned as a " << face
                           << " ended on a " << value << " (a first roll is a six, none follows two sixes)";
}

void PlaySceneFixture::rolled(const std::string& seat, int score) {
    // Turn and score go into the store first, so both are in place when the command runs.
    game.store().setString("turnFor", seat);
    game.store().setInt("diceScore", score);
    commands().rollEnded(game::Seats::number(seat), game::Origin::LocalUser);
}

void PlaySceneFixture::tap(const std::string& name, int roll) {
    game.store().setInt("diceScore", roll);
    mover(name).MovePlayerWithoutClick(button(name));
}

void PlaySceneFixture::peerMove(const std::string& name, game::TokenMove move) {
    commands().move(mover(name), button(name), move, game::Origin::Peer);
}

void PlaySceneFixture::replay(const std::string& name, int steps) {
    peerMove(name, game::TokenMove::walk(steps));
    // Allows 0.4 seconds a step plus a small margin: three steps run for 1.21 seconds.
    game.runFor(0.4 * steps + 0.01);
}

bool PlaySceneFixture::shown(const std::string& name) { return game.object(name).activeInHierarchy(); }
std::string PlaySceneFixture::text(const std::string& name) { return game.component<engine::Text>(name).text; }
std::string PlaySceneFixture::sceneName() { return game.app().scenes().currentName(); }
int PlaySceneFixture::clicks() { return static_cast<int>(game.audio().count("Audio/buttonclick1")); }

}  // namespace testing_support
