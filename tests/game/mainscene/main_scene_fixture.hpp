#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"
#include "tests/support/game_harness.hpp"

namespace mainscene_testing {

constexpr const char* kClick = "Audio/buttonclick1";

// The real "MainScene" with sounds on, one frame run.
struct MainScene {
    testing_support::GameHarness game;

    explicit MainScene(const char* soundMuted = "false") {
        if (soundMuted) game.store().setString("soundMuted", soundMuted);
        game.load("MainScene");
        game.runFrames(1);
    }

    game::PanelOpener& opener() { return game.component<game::PanelOpener>("PanelOpener"); }
    game::PanelOpenerForCheckConnection& checkConnection() {
        return game.component<game::PanelOpenerForCheckConnection>("PanelOpenerForCheckConnection");
    }
    // The login canvas in place of the loading one, as the controller shows it.
    void showLogin() {
        game.object("LoadingCanvas").setActive(false);
        game.object("LoginCanvas").setActive(true);
    }
    bool shown(const std::string& name) { return game.object(name).activeSelf(); }
    bool animating(const std::string& name) {
        auto* animator = game.object(name).get<engine::Animator>();
        return animator && animator->enabled;
    }
    std::string text(const std::string& name) { return game.component<engine::Text>(name).text; }
    // Clicks heard from the given object's audio source ("" for any source).
    int clicks(const std::string& source = "") {
        int n = 0;
        for (const auto& p : game.audio().played())
            if (p.clip == kClick && (source.empty() || p.source == source)) ++n;
        return n;
    }
};

}  // namespace mainscene_testing
