#pragma once
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/match_variant/play_scene_controller_real_time.hpp"
#include "game/scenes/scenes.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace variant_testing {

using testing_support::kHome;
using testing_support::PlayChoice;
using testing_support::token;

// "PlayScene" with the offline variant controller, loaded with `choice` in the store and
// started (its first frame has run).
class VariantMatch {
public:
    explicit VariantMatch(const PlayChoice& choice = {}, const std::string& staleTurn = "") {
        auto& s = game.store();
        s.setString("gameType", choice.gameType);
        s.setInt("numOfPlayers", choice.players);
        s.setString("playingUserColor", choice.colour);
        s.setString("singleOrTeamGameType", choice.teams);
        s.setString("soundMuted", choice.soundMuted);
        // What an earlier match may have left behind: the per-match reset clears it.
        if (!staleTurn.empty()) s.setString("turnFor", staleTurn);
        game.app().state<game::AppState>().onRollEnded = [this](const std::string& seat, int value) {
            rolls.push_back(seat + ":" + std::to_string(value));
        };
        game::usePlaySceneVariant(game.app());
        game.load("PlayScene");
        game.runFrames(1);
    }

    game::PlaySceneControllerRealTime& c() {
        return game.component<game::PlaySceneControllerRealTime>("PlaySceneControllerRealTime");
    }
    game::Player& record(int q, int m) { return c().record(q, m); }
    engine::Button& button(int q, int m) { return *c().tokenButton(q, m); }
    std::vector<int> enabled(int q) {
        std::vector<int> out;
        for (int m = 1; m <= 4; ++m)
            if (button(q, m).interactable) out.push_back(m);
        return out;
    }
    // Puts token m of quadrant q on a square, or home, as if it had walked there.
    void put(int q, int m, const game::BoardAddress& a) {
        game::Player& p = record(q, m);
        const auto point = testing_support::pointOf(a, q);
        p.quadrant = a.quadrant;
        p.quadrantLineNumber = a.line;
        p.quadrantLinePosition = a.position;
        p.isRunning = a.quadrant != kHome.quadrant;
        p.isCompeleted = a.quadrant == kHome.quadrant;
        p.currentPositionX = point.x;
        p.currentPositionY = point.y;
        game.object(token(q, m)).transform().position = {point.x, point.y, 0};
    }
    // Ends a roll of `seat` on `score` as the die does, without its animation.
    void rolled(const std::string& seat, int score) {
        game.store().setString("turnFor", seat);
        game.store().setInt("diceScore", score);
        c().rollEnded(game::Seats::number(seat), game::Origin::LocalUser);
    }
    std::string turn() { return game.store().getString("turnFor"); }
    std::string lastMoved() { return game.store().getString("lastMovedPlayerName"); }

    testing_support::GameHarness game;
    std::vector<std::string> rolls;  // "user2:5": the local rolls that have ended
};

}  // namespace variant_testing
