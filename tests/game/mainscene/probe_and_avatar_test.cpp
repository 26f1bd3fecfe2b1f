/*
 * Checks two separate parts of the game. The panel opener's connection check runs against a
 * loopback server whose status decides the expected answer, and the avatar lookup turns ids into
 * picture paths using the game's resources. The tests share no state: each builds its own scene or
 * harness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/shared/avatar_lookup.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/game/mainscene/main_scene_fixture.hpp"
#include "tests/support/loopback_backend.hpp"

namespace {

using mainscene_testing::MainScene;

TEST(PanelOpener, CheckInternetConnectionProbesTheProbeUrlAndReportsTheOutcome) {
    struct Case {
        int status;
        bool connected;
    };
    for (const Case c : {Case{200, true}, Case{404, false}}) {
        SCOPED_TRACE(c.status);
        MainScene m;
        testing_support::LoopbackBackend server;
        game::BuildSettings::of(m.game.app()).set("probeUrl", server.root() + "probe");
        server.reply("probe", {c.status, ""});
        // Shared with the callback, so the slot lives as long as the callback does, even if the
        // assertion below leaves the test early. The empty optional tells "not answered yet" apart
        // from an answer of false.
        auto result = std::make_shared<std::optional<bool>>();
        m.opener().checkInternetConnection([result](bool connected) { *result = connected; });
        ASSERT_TRUE(testing_support::runUntil(m.game, [&] { return result->has_value(); }));
        EXPECT_EQ(**result, c.connected);
        EXPECT_EQ(server.requestsTo("probe").size(), 1u);
        EXPECT_TRUE(m.game.log().contains("checkInternetConnection"));
    }
}

TEST(AvatarLookup, KnownIdsGiveTheirOwnPictureEverythingElseTheDefault) {
    testing_support::GameHarness game;  // the game's resources
    const auto& resources = game.app().resources();
    std::vector<std::pair<std::string, std::string>> cases = {{"default_user", "Avatars/default_user"}};
    for (int i = 1; i <= 20; ++i) cases.push_back({std::to_string(i), "Avatars/" + std::to_string(i)});
    // Near misses of known ids: matching is exact, with no trimming, number parsing or case
    // folding, so "07" and " 7" get the default although "7" has a picture.
    for (const char* other : {"0", "21", "01", "07", "", "Default_user", " 7", "7 ", "-1", "default_user2"})
        cases.push_back({other, "Avatars/default_user"});
    for (const auto& [id, picture] : cases) {
        SCOPED_TRACE("'" + id + "'");
        EXPECT_EQ(game::AvatarLookup::getTextureToLoad(resources, id), picture);
        EXPECT_EQ(game::AvatarLookup::getSpriteRoLoad(resources, id), picture);
    }
}

}  // namespace
