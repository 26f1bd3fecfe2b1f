/*
 * Runs the play scene's picture downloads against a loopback backend and reads the outcome from
 * the texture name of a RawImage. A test registers its replies first, then starts the download and
 * runs the game until the texture is no longer empty. Success leaves the URL as the texture and
 * failure leaves the default avatar, so the wait ends in both cases.
 */
#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "results_fixture.hpp"

namespace {

using results_testing::PlayScene;

// The smallest PNG: its signature and an IHDR chunk header are enough for the client.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33) +
                         std::string("\0\0\0\x0bIDATx\x9c" "c\0\x01\0\0\x05\0\x01\x0d\x0a\x2d\xb4\0\0\0\0IEND\xae\x42\x60\x82", 35);

TEST(PlayerPictures, TextureDownloadAndItsFallback) {
    struct Case {
        const char* label;
        int status;
        std::string body;
        bool ownPicture;
    };
    const Case cases[] = {
        {"a picture", 200, kPng, true},
        {"not found", 404, "", false},
        {"not a picture", 200, "<html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayScene p;
        auto& target = p.game.scene().create("Picture");
        auto& raw = target.add<engine::RawImage>();
        p.backend.reply("face.png", {c.status, c.body, 0, "image/png"});
        const std::string url = p.backend.root() + "face.png";
        p.controller().DownloadImageTextureMethod(url, &target);
        // The texture starts out empty, so a name of either kind means the download has ended. The
        // value is compared afterwards, which keeps a wrong picture apart from a timeout.
        ASSERT_TRUE(p.waitFor([&] { return !raw.texture.empty(); }));
        EXPECT_EQ(raw.texture, c.ownPicture ? url : "Avatars/default_user");
    }
}

TEST(PlayerPictures, ADownloadThatEndsFirstLeavesTheOthersRunning) {
    PlayScene p;
    auto& slow = p.game.scene().create("SlowPicture").add<engine::RawImage>();
    auto& fast = p.game.scene().create("FastPicture").add<engine::RawImage>();
    // The slow download starts first and its reply is held back by 0.4, so the failing one ends
    // while it is still pending.
    p.backend.reply("slow.png", {200, kPng, 0.4, "image/png"});
    p.backend.reply("fast.png", {404, ""});
    p.controller().DownloadImageTextureMethod(p.backend.root() + "slow.png", &p.game.object("SlowPicture"));
    p.controller().DownloadImageTextureMethod(p.backend.root() + "fast.png", &p.game.object("FastPicture"));
    ASSERT_TRUE(p.waitFor([&] { return !fast.texture.empty(); }));
    EXPECT_EQ(fast.texture, "Avatars/default_user");
    ASSERT_TRUE(p.waitFor([&] { return !slow.texture.empty(); }));
    EXPECT_EQ(slow.texture, p.backend.root() + "slow.png");
}

TEST(PlayerPictures, TextureOfAnAvatarIdOnTheController) {
    PlayScene p;
    // The ids 20 and 21 sit on either side of the upper limit.
    EXPECT_EQ(p.controller().getTextureToLoad("20"), "Avatars/20");
    EXPECT_EQ(p.controller().getTextureToLoad("21"), "Avatars/default_user");
    EXPECT_EQ(p.controller().getSpriteRoLoad(""), "Avatars/default_user");
}

}  // namespace
