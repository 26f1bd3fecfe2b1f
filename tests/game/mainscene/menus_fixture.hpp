#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "tests/game/mainscene/backed_main_scene.hpp"

namespace mainscene_testing {

// The real main menu of a logged-in account on a loopback backend, sounds on, with helpers
// to tap through the mode flows as a user does.
struct Menus : BackedMainScene {
    explicit Menus(testing_support::Harness::Options options = {}) : BackedMainScene(std::move(options)) {
        storeAccount();
        server.reply("checkGuestLoginNew.php", {200, reply("success", "ok")});
        server.reply("guest_login_new.php", {200, reply("success", "refreshed")});
        launch();
        game.runFor(0.3);
        settle();
        game.runFor(0.25);  // the start-up check's overlay closes
        EXPECT_EQ(canvas(), "MainCanvas");
        EXPECT_EQ(panels(), "");
        store().setString("soundMuted", "false");
    }
    engine::KeyValueStore& store() { return game.store(); }
    // A user's tap, then one frame (the per-frame hooks of what it showed run).
    void tap(const std::string& name) {
        ASSERT_TRUE(game.click(name)) << name << " is not tappable";
        game.runFrames(1);
    }
    int clicks() { return static_cast<int>(game.audio().count("Audio/buttonclick1")); }
    bool ticked(const std::string& tick) { return game.object(tick).activeInHierarchy(); }
    // The panels of the mode flows that show, in a fixed order, joined by '+'.
    std::string panels() {
        std::string out;
        for (const char* p : {"vsCompPanel1", "vsCompPanel2", "LocalMultiPlayerGameType", "LocalMultiPlayerPanel1",
                              "LocalMultiPlayerPanel2", "LocalMultiPlayerTeamPanel", "OMPPanel1", "OMPPanel2",
                              "PWFPanel1", "PWFPanel2", "VerifyMobilePanel", "ConnectingToServerPanel",
                              "CheckingConnectionPanel", "SharedCheckingConnectionPanel", "UnableToProceedPanel",
                              "NoInternetPanel"})
            if (shown(p)) out += out.empty() ? p : std::string("+") + p;
        return out;
    }
    // The menu-choice keys a match starts from: gameType/numOfPlayers/colour/team choice.
    std::string choices() {
        auto& s = store();
        return s.getString("gameType") + "/" + std::to_string(s.getInt("numOfPlayers")) + "/" +
               s.getString("playingUserColor") + "/" + s.getString("singleOrTeamGameType");
    }
    // Runs until the probe or request in flight has been answered and handled.
    void answered() { settle(); }
    // Logs out from the settings panel: the login canvas shows.
    void logOut() {
        game.object("settingsPanel").setActive(true);
        tap("LogoutButton");
        ASSERT_EQ(canvas(), "LoginCanvas");
    }
    // Then account "88" ("Mira") logs in with a mobile number: its main menu shows.
    void logInAsMira() {
        server.reply("login.php",
                     {200, R"({"res":"success","message":"hi","user_info":{"u_id":"88","u_f_name":"Mira"}})"});
        game.component<engine::InputField>("loginMobileNumber").setText("9876543210");
        game.component<engine::InputField>("loginPassword").setText("secret1");
        tap("LoginButton");
        ASSERT_TRUE(until([&] { game.runFrames(1); return canvas() == "MainCanvas"; }));
        ASSERT_EQ(store().getString("u_id"), "88");
    }
};

}  // namespace mainscene_testing
