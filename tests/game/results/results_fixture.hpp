#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "game/board/winner_modal_controller.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/match_room_client.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/loopback_backend.hpp"

namespace results_testing {

// A room client that records what the overlays ask of it.
struct RoomLog {
    int leaves = 0;
};
class RecordingRoomClient : public engine::Behaviour, public game::MatchRoomClient {
public:
    std::shared_ptr<RoomLog> record = std::make_shared<RoomLog>();
    void startRetryConnect(bool) override {}
    void SendMessageDiecRoll() override {}
    void SendRealTimeChangeTurnUpdates(const std::string&) override {}
    void SendMessagePlayerMovement(const game::Player&, int, const std::string&) override {}
    void leaveRoom() override { ++record->leaves; }
};

// A play scene on the real builder, a loopback backend behind the stored addresses, and a
// placeholder "MainScene" so that returns to the menus can be seen.
class PlayScene {
public:
    struct Setup {
        std::string gameType = "vsComp";
        int players = 4;
        std::string colour = "red";
        std::string teams = "none";
        bool roomClient = false;
    };

    explicit PlayScene(const Setup& setup) {
        game.addScene("MainScene", [](engine::Scene& s) { s.create("MainMenu"); });
        auto& s = game.store();
        s.setString("soundMuted", "false");
        s.setString("gameType", setup.gameType);
        s.setInt("numOfPlayers", setup.players);
        s.setString("playingUserColor", setup.colour);
        s.setString("singleOrTeamGameType", setup.teams);
        s.setString("API_PATH", backend.root());
        s.setString("check_guest_login_path", "checkGuestLoginNew.php");
        s.setString("update_coins_path", "update_coins_new.php");
        s.setString("u_id", "42");
        game::BuildSettings::of(game.app()).set("probeUrl", backend.root());
        backend.reply("", {200, "ok"});
        game.load("PlayScene");
        if (setup.roomClient) room = game.scene().create("RoomClient").add<RecordingRoomClient>().record;
        game.runFrames(1);
    }

    game::PanelOpener2& opener() { return game.component<game::PanelOpener2>("PanelOpener2"); }
    game::PlaySceneController& controller() {
        return game.component<game::PlaySceneController>("PlaySceneController");
    }
    bool shown(const std::string& name) { return game.object(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return game.component<engine::Text>(name).text; }
    std::string scene() { return game.app().scenes().currentName(); }
    int clicks() { return game.audio().count("Audio/buttonclick1"); }
    bool waitFor(const std::function<bool()>& done) { return testing_support::runUntil(game, done); }

    testing_support::LoopbackBackend backend;
    testing_support::GameHarness game;
    std::shared_ptr<RoomLog> room;
};

}  // namespace results_testing
