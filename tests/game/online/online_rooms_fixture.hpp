#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/listener.hpp"
#include "game/online/room_client_controller.hpp"
#include "game/online/room_client_statics.hpp"
#include "game/shared/app_state.hpp"
#include "tests/support/online_instances.hpp"

namespace online_testing {

// Instances on one local room service that meet through the real scenes.
struct Devices : testing_support::OnlineInstances {
    using OnlineInstances::OnlineInstances;

    // Into an online match: the menu choices stored, "PlayScene" loaded.
    void play(std::size_t i, const std::string& gameType, int players, int stake,
              const std::string& pwfGameType = "createRoom") {
        auto& s = store(i);
        s.setString("gameType", gameType);
        s.setInt("numOfPlayers", players);
        s.setInt("betAmount", stake);
        s.setString("pwfGameType", pwfGameType);
        s.setString("playingUserColor", "red");
        load(i, "PlayScene");
    }
    // The friends' create/join panel on device i's main scene: `code` typed into its join tab,
    // then the join button tapped; false when a tap did not land.
    bool joinByCode(std::size_t i, const std::string& code) {
        store(i).setString("gameType", "PWF");
        store(i).setInt("numOfPlayers", 2);
        scene(i).findObjectOfType<game::PanelOpener>()->OpenPWFPanel2();
        runFor(0.3);
        if (!click(i, "JoinRoomTab")) return false;
        runFrames(1);
        instance(i).component<engine::InputField>("roomCodeText").setText(code);
        return click(i, "JoinRoomButton");
    }
    engine::Scene& scene(std::size_t i) { return instance(i).scene(); }
    game::RoomClientStatics& statics(std::size_t i) { return instance(i).app().state<game::RoomClientStatics>(); }
    const std::vector<std::string>& members(std::size_t i) { return instance(i).app().state<game::AppState>().allUsers; }
    game::PlaySceneController& match(std::size_t i) {
        return instance(i).component<game::PlaySceneController>("PlaySceneController");
    }
    game::Listener& listener(std::size_t i) { return instance(i).component<game::Listener>("RoomClientController"); }
    const std::string& name(std::size_t i) { return statics(i).username; }
    bool seated(std::size_t i) { return scene(i).name() == "PlayScene" && listener(i).isSeated; }
    bool shown(std::size_t i, const std::string& object) { return instance(i).object(object).activeInHierarchy(); }
    std::string text(std::size_t i, const std::string& object) {
        return instance(i).component<engine::Text>(object).text;
    }
    std::string disconnected(std::size_t i) {
        return shown(i, "DisconnectedModalPanel") ? text(i, "DisconnectedModalHeading") : "";
    }
    // The main scene's message popup.
    std::string message(std::size_t i) { return shown(i, "NoInternetPanel") ? text(i, "NoInternetHeading") : ""; }

    // The seat number (1..4) that member `id` has on device i's board; 0 when it has none.
    int seatOf(std::size_t i, const std::string& id) {
        auto& m = match(i);
        if (id == m.myId) return 1;
        const std::string* seats[] = {&m.oppositeUser1Id, &m.oppositeUser2Id, &m.oppositeUser3Id};
        for (int k = 0; k < 3; ++k)
            if (*seats[k] == id) return k + 2;
        return 0;
    }
    // The member at seat "user<n>" of device i's board.
    std::string memberAt(std::size_t i, int seat) {
        for (const auto& id : members(i))
            if (seatOf(i, id) == seat) return id;
        return "";
    }

    // The devices of one seated room agree: one member list of every device's user, each
    // seeing the others round the board the same way, and one member playing first.
    void expectOneRoom(const std::vector<std::size_t>& room) {
        runFrames(2);  // the first turn shows
        std::set<std::string> names;
        for (auto d : room) names.insert(name(d));
        for (auto d : room) {
            SCOPED_TRACE("device " + std::to_string(d));
            EXPECT_TRUE(seated(d));
            EXPECT_EQ(members(d), members(room[0]));
            EXPECT_EQ(std::set<std::string>(members(d).begin(), members(d).end()), names);
            for (auto e : room) {
                const int there = seatOf(d, name(e)), back = seatOf(e, name(d));
                ASSERT_NE(there, 0) << name(e) << " has no seat";
                // Seats count round the board: e sits k places on from d, d 4 - k from e.
                EXPECT_EQ((there - 1 + back - 1) % 4, 0) << name(e) << " at user" << there << ", back at user" << back;
            }
            const std::string turn = instance(d).store().getString("turnFor");
            ASSERT_EQ(turn.size(), 5u) << "no first turn";
            EXPECT_EQ(memberAt(d, turn[4] - '0'), members(d).front());
            // Only the first member's own die can be tapped.
            EXPECT_EQ(match(d).DiceUser1->interactable, members(d).front() == name(d));
            EXPECT_FALSE(shown(d, "ConnectingToServerPanel"));
            EXPECT_EQ(disconnected(d), "");
        }
    }
};

}  // namespace online_testing
