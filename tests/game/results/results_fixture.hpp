#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "game/board/winner_modal_controller.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "tests/support/play_scene_fixture.hpp"
#include "tests/support/loopback_backend.hpp"

namespace results_testing {

// A room client that records what the overlays ask of it.
struct RoomLog {
    int leaves = 0;
    bool menusAskedBeforeLeaving = false;  // at the last leave, the way to the menus was already asked for
};
class RecordingRoomClient : public engine::Behaviour, public game::MatchRoomClient {
public:
    std::shared_ptr<RoomLog> record = std::make_shared<RoomLog>();
    void startRetryConnect(bool) override {}
    void SendInitialDataMessage() override {}
    void SendStartGameMessage() override {}
    void SendWinnerModalRealTimeMessage(const std::string&) override {}
    void SendMessageDiecRoll() override {}
    void SendRealTimeChangeTurnUpdates(const std::string&) override {}
    void SendMessagePlayerMovement(const game::Player&, int, const std::string&) override {}
    void leaveRoom() override {
        ++record->leaves;
        record->menusAskedBeforeLeaving = game::CustomSceneManager::getParam(app(), "fromWhere") == "quitGame";
    }
};

// The loopback backend, made before the game and gone after it.
struct Backend {
    testing_support::LoopbackBackend backend;
};

// A play scene with a loopback backend behind the stored addresses, a placeholder
// "MainScene" so that returns to the menus can be seen and, when asked, a recording room client.
class PlayScene : public Backend, public testing_support::PlaySceneFixture {
public:
    enum class Room { none, recorded };

    explicit PlayScene(const testing_support::PlayChoice& choice = {}, Room r = Room::none)
        : PlaySceneFixture(choice, {}, wire(backend, r)) {
        if (r == Room::recorded) room = game.component<RecordingRoomClient>("RoomClient").record;
    }

    bool waitFor(const std::function<bool()>& done) { return testing_support::runUntil(game, done); }

    std::shared_ptr<RoomLog> room;

private:
    static Hook wire(testing_support::LoopbackBackend& backend, Room r) {
        return [&backend, r](PlaySceneFixture& p) {
            auto& game = p.game;
            game.addScene("MainScene", [](engine::Scene& s) { s.create("MainMenu"); });
            auto& s = game.store();
            s.setString("API_PATH", backend.root());
            s.setString("check_guest_login_path", "checkGuestLoginNew.php");
            s.setString("update_coins_path", "update_coins_new.php");
            s.setString("u_id", "42");
            game::BuildSettings::of(game.app()).set("probeUrl", backend.root());
            backend.reply("", {200, "ok"});
            if (r == Room::recorded) {
                // In place of the scene's own room client.
                game.scene().findAny("RoomClientController")->setActive(false);
                game.scene().create("RoomClient").add<RecordingRoomClient>();
            }
        };
    }
};

}  // namespace results_testing
