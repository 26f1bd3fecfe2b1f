/*
 * Drives the invitation panel from tap to shared text, and delivers incoming links to see which
 * referral code they store. Invite brings up the main menu with a stored login and then sets the
 * names, code and login type that the texts are built from. Outgoing shares are read from
 * ShareSheet::shared() and short link requests from DeepLinks::requests(). A short link's outcome
 * and delay must be set before the share button is tapped, and the game must then run past that
 * delay before the result shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/deeplink/deep_links.hpp"
#include "platform/share/share_sheet.hpp"
#include "tests/game/mainscene/accounts_fixture.hpp"

namespace {

using platform::ShortLinkResult;
using Status = ShortLinkResult::Status;

// The inner address is percent-encoded, and its final "=" is the %3D. An empty code therefore
// leaves nothing between %3D and the next parameter.
constexpr const char* kLongLink =
    "https://ludo-links.example.com/?link=https%3A%2F%2Fludo.example.com%2F%3FinvitedBy%3D&apn=com.tovin.pallamor"
    "&ibi=com.tovin.pallamor";

struct Invite : mainscene_testing::Accounts {
    // Written once the menu is up, so the panel and the texts have to read these values from the
    // store at the time of the tap. A failed check inside toMainMenu() is recorded but does not
    // stop this constructor.
    Invite() {
        toMainMenu();
        auto& s = game.store();
        s.setString("u_f_name", "Ravi");
        s.setString("u_code", "");
        // The two names differ so that a text shows which was used: this one for a facebook login,
        // u_f_name for a guest.
        s.setString("fb_name", "Ravi FB");
        s.setString("online_login_type", "facebook");
    }
    platform::DeepLinks& links() { return platform::DeepLinks::of(game.app()); }
    const std::vector<platform::ShareRequest>& shared() { return platform::ShareSheet::of(game.app()).shared(); }
    game::PanelOpener& opener() { return game.component<game::PanelOpener>("PanelOpener"); }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    size_t logged(const std::string& part) {
        const auto& lines = game.log().lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Fits only the fixture's first name and an empty code; with a code, the parentheses would hold
// it.
std::string invitation(const std::string& link) {
    return "Your Friend Ravi() has invited you to Play Pallamor. Click the following link to download it from "
           "playstore. " +
           link;
}

// The verified flag is not set here, so the test relies on the stored account already having "1"
// in it.
TEST(Invitations, TheVerifiedPanelShowsTheCodeWithItsClick) {
    Invite m;
    m.game.store().setString("u_code", "RV42");
    m.game.store().setString("soundMuted", "false");
    // Counted beforehand and compared as a difference, so clicks played on the way to the menu do
    // not matter.
    const auto before = m.game.audio().count("Audio/buttonclick1");
    m.tap("InviteAndEarnButton");
    EXPECT_TRUE(m.shown("InviteAndEarnPanel"));
    EXPECT_FALSE(m.shown("VerifyMobilePanel"));
    EXPECT_EQ(m.text("referraltext"), "RV42");
    EXPECT_EQ(m.game.audio().count("Audio/buttonclick1"), before + 1);
    // The animator is on only while the panel opens and is off again within a quarter of a second.
    EXPECT_TRUE(m.game.component<engine::Animator>("InviteAndEarnPanel").enabled);
    m.game.runFor(0.25);
    EXPECT_FALSE(m.game.component<engine::Animator>("InviteAndEarnPanel").enabled);
    m.tap("CancelInviteAndEarnButton");
    m.game.runFor(0.25);
    EXPECT_FALSE(m.shown("InviteAndEarnPanel"));
}

// Only a number verified as exactly "1" opens the panel; any other value asks for verification.
TEST(Invitations, ThePanelOpensOnlyForAVerifiedNumber) {
    // The flag is compared as text: "01" and "1 " would pass as numbers and "true" as a yes, but
    // none of them opens the panel.
    for (const char* verified : {"1", "0", "", "1 ", "01", "true"}) {
        SCOPED_TRACE(std::string("'") + verified + "'");
        // A new scene for each value, so a panel opened by the last one cannot be mistaken for
        // this one's.
        Invite m;
        m.game.store().setString("is_mobile_verified", verified);
        m.tap("InviteAndEarnButton");
        m.settle();
        m.game.runFor(0.25);
        const bool opens = std::string(verified) == "1";
        EXPECT_EQ(m.shown("InviteAndEarnPanel"), opens);
        EXPECT_EQ(m.shown("VerifyMobilePanel"), !opens);
    }
}

// An empty code still gives a link ending in "?invitedBy=" and empty parentheses.
TEST(Invitations, ShareTextsOfAnAccountWithoutCode) {
    Invite m;
    // The share buttons can be tapped only while their panel is open.
    m.tap("InviteAndEarnButton");
    m.tap("ShareLongLinkButton");
    m.tap("ShareReferralCodeOldButton");
    // Changing the login type between two taps of the same button changes only the name at the
    // front, from "Ravi FB" to "Ravi".
    m.game.store().setString("online_login_type", "guest");
    m.tap("ShareReferralCodeOldButton");
    const std::string old = " Invited you to Play Pallamor. Enter Referral Code '' and Earn Free Coins. Download Now: "
                            "https://play.google.com/store/apps/details?id=com.tovin.pallamor";
    const std::vector<platform::ShareRequest> expected = {
        {"text/plain", "Lets Play Pallamor Game", invitation(kLongLink), "Invite Users"},
        {"text/plain", "Pallamor Invite And Earn", "Ravi FB" + old, "Share Game"},
        {"text/plain", "Pallamor Invite And Earn", "Ravi" + old, "Share Game"},
    };
    EXPECT_EQ(m.shared(), expected);
    // Left at true, the flag would silently block the next share.
    EXPECT_FALSE(m.opener().isProcessing);
}

TEST(Invitations, NothingIsSharedWhileAShareIsBeingHandedOver) {
    Invite m;
    // Set by hand to put the opener in the state of a share under way; the methods are then called
    // directly, with no panel open.
    m.opener().isProcessing = true;
    m.opener().shareReferralCode();
    m.opener().shareReferralCodeOld();
    m.opener().ShareText("s", "t");
    m.game.runFrames(3);
    EXPECT_TRUE(m.shared().empty());
    // The guard comes before the link is asked for, so a blocked share does not request a short
    // link either.
    EXPECT_TRUE(m.links().requests().empty());
}

TEST(Invitations, EachShortLinkOutcome) {
    struct Case {
        ShortLinkResult result;
        std::vector<std::string> logLines;
        bool shared;
    };
    // A result lists its status, error text, short link and further messages. A success logs the
    // link and each message; a cancelled or failed one logs a single line.
    const std::vector<Case> cases = {
        {{Status::Cancelled, "", "", {}}, {"Short link creation canceled"}, false},
        {{Status::Failed, "quota exceeded", "", {}}, {"Short link creation failed quota exceeded"}, false},
        {{Status::Success, "", "https://ludo-links.example.com/Ab1", {"unused parameter"}},
         {"https://ludo-links.example.com/Ab1", "unused parameter"},
         true},
    };
    for (const auto& c : cases) {
        Invite m;
        m.game.store().setString("u_code", "RV42");
        m.links().setShortLinkOutcome(c.result, 0.1);
        m.tap("InviteAndEarnButton");
        m.tap("ShareReferralCodeButton");
        EXPECT_TRUE(m.shared().empty());
        // The outcome comes after 0.1 seconds, so 0.15 is just past it; until then nothing may be
        // shared.
        m.game.runFor(0.15);
        ASSERT_EQ(m.links().requests().size(), 1u);
        const auto& request = m.links().requests()[0];
        EXPECT_EQ(request.link.link, "https://ludo.example.com/?invitedBy=RV42");
        EXPECT_EQ(request.link.uriPrefix, "https://ludo-links.example.com");
        EXPECT_EQ(request.link.androidPackage, "com.tovin.pallamor");
        EXPECT_EQ(request.link.appleBundleId, "com.tovin.pallamor");
        EXPECT_EQ(request.length, platform::PathLength::Short);
        for (const auto& line : c.logLines) EXPECT_EQ(m.logged(line), 1u) << line;
        if (c.shared) {
            ASSERT_EQ(m.shared().size(), 1u);
            EXPECT_EQ(m.shared()[0].text,
                      "Your Friend Ravi(RV42) has invited you to Play Pallamor. Click the following link to download "
                      "it from playstore. https://ludo-links.example.com/Ab1");
        } else {
            EXPECT_TRUE(m.shared().empty());
            // The player sees no message popup when the link could not be made; only the log tells
            // of it.
            EXPECT_FALSE(m.shown("NoInternetPanel"));
        }
    }
}

TEST(Invitations, ThePanelClosedWhileItsShortLinkIsMadeSharesNothing) {
    Invite m;
    m.links().setShortLinkOutcome({Status::Success, "", "https://ludo-links.example.com/Ab1", {}}, 0.1);
    m.tap("InviteAndEarnButton");
    m.tap("ShareReferralCodeButton");
    // Cancelled before the 0.1 seconds are over, so the finished link arrives at a panel that is
    // closed or closing and must be dropped.
    m.tap("CancelInviteAndEarnButton");
    m.game.runFor(0.3);
    EXPECT_FALSE(m.shown("InviteAndEarnPanel"));
    EXPECT_TRUE(m.shared().empty()) << "the player went back to the menu";

    m.tap("InviteAndEarnButton");
    // This also shows that the dropped share has not left the opener marked as busy.
    m.tap("ShareReferralCodeButton");
    m.game.runFor(0.15);
    EXPECT_EQ(m.shared().size(), 1u) << "the next visit shares";
}

// The referral code is the first query parameter's value, whatever its name, to the next
// '&', '#', '?' or '=', decoded; every link marks the invitation as set.
TEST(Invitations, ReceivedLinksStoreTheirReferralCode) {
    struct Case {
        const char* url;
        const char* code;
    };
    // 100001 is stored when the first parameter has no "=", even if a later one has a value;
    // "invitedBy=" has a value, an empty one, and stores that. In "a%20b%2Bc+d%zz", %20 becomes a
    // space and %2B a plus, while the bare plus and the invalid %zz stay as they are. Spaces at
    // the ends are kept.
    const Case cases[] = {
        {"https://ludo.example.com/?invitedBy=123456", "123456"},
        {"https://ludo.example.com/", "100001"},
        {"https://ludo.example.com/?ref=777", "777"},
        {"https://ludo.example.com/?invitedBy=123&x=1", "123"},
        {"https://ludo.example.com/?invitedBy=", ""},
        {"https://ludo.example.com/?abc", "100001"},
        {"https://ludo.example.com/?abc&invitedBy=9", "100001"},
        {"https://ludo.example.com/?invitedBy=123#top", "123"},
        {"https://ludo.example.com/?invitedBy=a%20b%2Bc+d%zz", "a b+c+d%zz"},
        {"https://ludo.example.com/?invitedBy=%20654%20", " 654 "},
        {"https://ludo.example.com/?invitedBy=1&invitedBy=2", "1"},
        // A second '?' or '=' ends the value too: what a link picks up behind its code is no code.
        {"https://ludo.example.com/?invitedBy=123?utm_source=chat", "123"},
        {"https://ludo.example.com/?invitedBy=123=", "123"},
        {"https://ludo.example.com/?abc?invitedBy=5", "100001"},
    };
    mainscene_testing::Accounts a;
    a.toLogin();
    for (const auto& c : cases) {
        // Put back before each link, so that "true" afterwards can only come from this delivery.
        a.game.store().setString("isInvitedBySet", "false");
        platform::DeepLinks::of(a.game.app()).deliver(c.url);
        a.game.runFrames(1);
        EXPECT_EQ(a.game.store().getString("invitedBy"), c.code) << c.url;
        EXPECT_EQ(a.game.store().getString("isInvitedBySet"), "true") << c.url;
    }
}

// Each scene load has one live handler; the old scene's is gone with it.
TEST(Invitations, AReloadedSceneListensOnce) {
    Invite m;
    auto& links = m.links();
    EXPECT_EQ(links.handlers(), 1u);
    m.launch();
    m.game.runFor(0.3);
    EXPECT_EQ(links.handlers(), 1u);
    // Loading the scene again does not by itself mark an invitation as set.
    EXPECT_EQ(m.game.store().getString("isInvitedBySet"), "false");
    links.deliver("https://ludo.example.com/?invitedBy=31");
    m.game.runFrames(1);
    // Each live handler would log its own line, so one left over from the first scene would make
    // this two.
    EXPECT_EQ(m.logged("invitation link received"), 1u);
    EXPECT_EQ(m.game.store().getString("invitedBy"), "31");
}

}  // namespace
