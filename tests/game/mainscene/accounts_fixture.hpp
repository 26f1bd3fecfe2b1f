#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "tests/game/mainscene/backed_main_scene.hpp"

namespace mainscene_testing {

// The main scene on a loopback backend whose two probe targets answer, with helpers for the
// one-time-code screens.
struct Accounts : BackedMainScene {
    Accounts() { server.reply("", {200, "site root"}); }

    // A fresh launch, logged out: the login canvas.
    void toLogin() {
        game.store().setString("isLoggedIn", "false");
        launch();
        game.runFor(0.3);
        ASSERT_EQ(canvas(), "LoginCanvas");
    }
    // A stored login, checked: the main menu.
    void toMainMenu() {
        storeAccount();
        server.reply("checkGuestLoginNew.php", {200, reply("success", "ok")});
        launch();
        game.runFor(0.3);
        settle();
        game.runFor(0.25);
        ASSERT_EQ(canvas(), "MainCanvas");
    }
    void type(const std::string& object, const std::string& text) {
        game.component<engine::InputField>(object).setText(text);
    }
    std::string typed(const std::string& object) { return game.component<engine::InputField>(object).text(); }
    void tap(const std::string& name) {
        ASSERT_TRUE(game.click(name)) << name << " is not tappable";
        game.runFrames(1);
    }
    // Taps and waits for the probe and request to be handled.
    void submit(const std::string& name) {
        tap(name);
        settle();
    }
    // Whether the message popup's last opening was animated.
    bool messageAnimated() { return game.component<engine::Animator>("NoInternetPanel").enabled; }
    // The form fields of the last post to `file`, as name=value in order.
    std::vector<std::string> lastForm(const std::string& file) {
        const auto requests = server.requestsTo(file);
        std::vector<std::string> out;
        if (requests.empty()) return out;
        for (const auto& name : requests.back().fieldNames()) out.push_back(name + "=" + requests.back().field(name));
        return out;
    }
    // No line of the log holds any of `secrets`.
    void expectNotLogged(const std::vector<std::string>& secrets) {
        for (const auto& line : game.log().lines())
            for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
};

}  // namespace mainscene_testing
