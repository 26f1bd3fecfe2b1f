#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.hpp"
#include "engine/widgets.hpp"
#include "game/board/board_path.hpp"
#include "game/board/player_controller.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/scenes/board_layout.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace walk_testing {

using game::BoardAddress;
using game::BoardLayout;
using game::Player;
using game::PlayerController;
using game::PlaySceneController;
using testing_support::kHome;
using testing_support::PlayChoice;
using testing_support::pointOf;
using testing_support::token;

// Walks are played on a shared device unless a test chooses otherwise.
inline const PlayChoice kSharedDevice{.gameType = "vsUser", .teams = "single"};

// The play scene of one match once its first turn is shown, 0.45 s after the load.
struct Match : testing_support::PlaySceneFixture {
    explicit Match(const PlayChoice& choice = kSharedDevice, testing_support::Harness::Options options = {})
        : PlaySceneFixture(choice, options) {
        game.runFor(0.45 - game.time());
    }
};

}  // namespace walk_testing
