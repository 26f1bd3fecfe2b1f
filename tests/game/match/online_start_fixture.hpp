#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/match/stake_debit_calls.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/player.hpp"
#include "platform/http/http_client.hpp"
#include "tests/support/loopback_backend.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace online_testing {

// A room client in the scene that records what the match hands to it.
class SceneRoom : public engine::Behaviour, public game::MatchRoomClient {
public:
    void startRetryConnect(bool) override { sent.push_back("connect"); }
    void SendInitialDataMessage() override { sent.push_back("initial_data"); }
    void SendStartGameMessage() override { sent.push_back("start_game"); }
    void SendWinnerModalRealTimeMessage(const std::string& user) override { sent.push_back("winner_modal:" + user); }
    void SendMessageDiecRoll() override { sent.push_back("dice_roll"); }
    void SendRealTimeChangeTurnUpdates(const std::string& user) override { sent.push_back("turn_change:" + user); }
    void SendMessagePlayerMovement(const game::Player& p, int, const std::string& type) override {
        sent.push_back(type + ":" + p.name);
    }
    void leaveRoom() override { sent.push_back("leave"); }

    long count(const std::string& what) const { return std::count(sent.begin(), sent.end(), what); }
    std::vector<std::string> sent;
};

constexpr const char* kDebitedAccount = R"({"res":"success","message":"debited","user_info":{"u_id":"42","coins":"700","u_f_name":"Mira"}})";

// The loopback backend, made before the game and gone after it.
struct Backend {
    testing_support::LoopbackBackend server;
};

// An online play scene with a room client in it and the backend behind the stored addresses;
// the probe answers and the stake is 500000. Chosen moves are recorded, not walked.
class OnlineMatch : public Backend, public testing_support::PlaySceneFixture {
public:
    // A frame length that divides the turn timer's tick: its 450 ticks take 14.4 s.
    static constexpr double kStep = 0.004;
    explicit OnlineMatch(const testing_support::PlayChoice& choice = {.gameType = "OMP", .players = 2}, double step = kStep)
        : PlaySceneFixture(choice, {.step = step, .seed = 1, .echoLog = false, .dataFolder = {}}, wire(server)) {
        room = &game.component<SceneRoom>("RoomClient");
        controller().moveRequest = [this](game::MatchTokenMover*, engine::Button& b) {
            moves.push_back(b.gameObject().name());
        };
    }

    size_t debits() const { return server.requestsTo("update_coins_new.php").size(); }
    bool waitFor(const std::function<bool()>& done) { return testing_support::runUntil(game, done); }
    // Runs until the debit's requests have ended and their answers are handled. The debit
    // takes a finished request's answer in its own pump, which may run a frame after the
    // client's: no request in flight alone does not say the answer was handled.
    void settle() {
        auto idle = [&] {
            auto* http = game.app().find<platform::HttpClient>();
            auto* debits = game.app().find<game::StakeDebitCalls>();
            return (!http || http->inFlight() == 0) && (!debits || !debits->busy());
        };
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(waitFor(idle));
            game.runFrames(2);
            if (idle()) return;
        }
    }
    // The seated room as the room client leaves it: members, own name, first turn shown.
    void seat(const std::vector<std::string>& members, const std::string& own) {
        game.app().state<game::AppState>().allUsers = members;
        controller().myId = own;
    }

    SceneRoom* room = nullptr;
    std::vector<std::string> moves;

private:
    static Hook wire(testing_support::LoopbackBackend& server) {
        return [&server](PlaySceneFixture& p) {
            auto& s = p.game.store();
            s.setString("API_PATH", server.root() + "api/");
            s.setString("update_coins_path", "update_coins_new.php");
            s.setString("u_id", "42");
            s.setString("coins", "1000");
            s.setString("isLoggedIn", "true");
            s.setInt("betAmount", 500000);
            game::BuildSettings::of(p.game.app()).set("probeUrl", server.root() + "probe");
            server.reply("probe", {200, "ok"});
            server.reply("update_coins_new.php", {200, kDebitedAccount});
            p.game.scene().findAny("RoomClientController")->setActive(false);  // replaced by the recorder
            p.game.scene().create("RoomClient").add<SceneRoom>();
        };
    }
};

}  // namespace online_testing
