#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/listener.hpp"
#include "game/online/room_client_controller.hpp"
#include "game/online/room_client_statics.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/game/online/recording_rooms.hpp"
#include "tests/support/game_harness.hpp"

namespace online_testing {

constexpr const char* kDisconnected = "You got disconnected from Server due to poor internet connection! Try Again";

// The menu choices an online match starts from.
struct OnlineChoice {
    std::string gameType = "OMP";
    int players = 2;
    int stake = 100;
    std::string pwfGameType = "createRoom";
    std::string roomCode = "";
    std::string username = "asha";
};

// The real "PlayScene" of an online match on a recording room service: loaded, and run
// until its room client has asked to connect.
struct OnlinePlay {
    testing_support::GameHarness game;
    std::shared_ptr<RecordingRooms> rooms = std::make_shared<RecordingRooms>();

    explicit OnlinePlay(const OnlineChoice& c = {}) {
        platform::RoomService::provide(game.app(), rooms);
        auto& s = game.store();
        s.setString("gameType", c.gameType);
        s.setInt("numOfPlayers", c.players);
        s.setInt("betAmount", c.stake);
        s.setString("pwfGameType", c.pwfGameType);
        s.setString("roomCode", c.roomCode);
        s.setString("username", c.username);
        s.setString("playingUserColor", "red");
        s.setString("soundMuted", "true");
        game.load("PlayScene");
        game.runFor(1.05);  // the connecting overlay's second, then the connect
    }

    game::RoomClientController& controller() { return game.component<game::RoomClientController>("RoomClientController"); }
    game::Listener& listener() { return game.component<game::Listener>("RoomClientController"); }
    game::PlaySceneController& match() { return game.component<game::PlaySceneController>("PlaySceneController"); }
    game::RoomClientStatics& statics() { return game.app().state<game::RoomClientStatics>(); }
    std::vector<std::string>& allUsers() { return game.app().state<game::AppState>().allUsers; }
    RecordingRooms::Client& client() {
        EXPECT_EQ(rooms->live.size(), 1u);
        return *rooms->live.back();
    }
    std::vector<std::string> requests() { return client().take(); }
    const std::string& username() { return statics().username; }

    // The service's answer to the connect: connected (the requests so far are dropped).
    void connected() {
        client().take();
        client().connected = true;
        listener().onConnectDone(platform::RoomResult::Success);
    }
    bool shown(const std::string& name) { return game.object(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return game.component<engine::Text>(name).text; }
    // The heading of the disconnected popup, or of the message popup, while it shows; else "".
    std::string disconnected() { return shown("DisconnectedModalPanel") ? text("DisconnectedModalHeading") : ""; }
    std::string message() { return shown("NoInternetPanel") ? text("NoConnectionHeading") : ""; }

    static platform::RoomData room(const std::string& id, const std::string& name = "matchmaking_room") {
        return {id, "owner", name, 4};
    }
    static platform::LiveRoomInfo info(const std::string& id, std::optional<std::vector<std::string>> members,
                                       platform::RoomProperties properties = {}, const std::string& name = "matchmaking_room") {
        return {room(id, name), std::move(members), std::move(properties)};
    }
};

}  // namespace online_testing
