/*
 * Drives the waiting overlays of an online match, the strangers' one and the friends' one, on the
 * real play scene with a recording double in place of the room client. The tests cover which slots
 * show, where an arriving player lands, how avatars cycle, when the search gives up, and what the
 * buttons do. A test first writes the store and app state, then opens the overlay through the
 * panel opener, moves game time on with runFor, and reads the widgets. What the overlay asked of
 * the room is read from a log shared with the double.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/random.hpp"
#include "engine/widgets.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/room_client_statics.hpp"
#include "game/online/waiting_modal_controller_omp.hpp"
#include "game/online/waiting_modal_controller_pwf.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/match_room_client.hpp"
#include "platform/share/share_sheet.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace {

using game::WaitingModalController;
using game::WaitingModalControllerOMP;
using game::WaitingModalControllerPWF;

using Sent = std::vector<std::string>;

// The scene's room client: records what the match hands it, in a log that outlives the scene.
class RoomClientDouble : public engine::Behaviour, public game::MatchRoomClient {
public:
    std::shared_ptr<Sent> sent = std::make_shared<Sent>();
    // Each override logs a fixed word and drops its arguments, so tests can count calls but not
    // check what was passed. The words are matched whole by Waiting::sent.
    void startRetryConnect(bool) override { sent->push_back("connect"); }
    void SendInitialDataMessage() override { sent->push_back("initial_data"); }
    void SendMessageDiecRoll() override { sent->push_back("dice_roll"); }
    void SendRealTimeChangeTurnUpdates(const std::string&) override { sent->push_back("turn_change"); }
    void SendMessagePlayerMovement(const game::Player&, int, const std::string&) override { sent->push_back("move"); }
    void SendStartGameMessage() override { sent->push_back("start_game"); }
    void SendWinnerModalRealTimeMessage(const std::string&) override { sent->push_back("winner_modal"); }
    void leaveRoom() override { sent->push_back("leave"); }
};

// The order matters: with three players, the own id's place in this list decides which slot a
// user3 fills. All four stay listed even when a match has fewer players.
const std::vector<std::string> kMembers = {"m0", "m1", "m2", "m3"};

// The real play scene of an online match with a recording room client and a placeholder
// "MainScene", whose waiting overlay the test opens as the room client does.
struct Waiting : testing_support::PlaySceneFixture {
    // The callback swaps the room clients during the base's set-up; the body below relies on that,
    // as it looks the double up by the name "RoomClient".
    explicit Waiting(const std::string& gameType, int players = 4)
        : PlaySceneFixture({.gameType = gameType, .players = players}, {}, [](PlaySceneFixture& f) {
              f.game.addScene("MainScene", [](engine::Scene& s) { s.create("MainMenu"); });
              f.game.scene().findAny("RoomClientController")->setActive(false);  // replaced by the double
              f.game.scene().create("RoomClient").add<RoomClientDouble>();
          }) {
        room = &game.component<RoomClientDouble>("RoomClient");
        roomLog = room->sent;
        game.store().setString("u_f_name", "Asha");
        game.store().setString("profile_picture", "7");
        // Stands in for a room whose members are known, with this device as the first of them. A
        // test that needs another position overwrites myId afterwards.
        game.app().state<game::AppState>().allUsers = kMembers;
        controller().myId = "m0";
    }
    // Opens the game type's overlay; returns its screen.
    WaitingModalController& open() {
        // The stored game type picks the overlay, and the common base type is returned so one test
        // body can run for both. A test that needs members of one overlay calls omp() or pwf()
        // instead.
        if (game.store().is("gameType", "PWF")) {
            opener().OpenWaitingPanelPWF();
            return pwf();
        }
        opener().OpenWaitingPanel();
        return omp();
    }
    WaitingModalControllerOMP& omp() { return game.component<WaitingModalControllerOMP>("WaitingModalPanel"); }
    WaitingModalControllerPWF& pwf() { return game.component<WaitingModalControllerPWF>("WaitingModalPanelPWF"); }
    // Reads the shared log and not the double, so it still works after the play scene has been
    // left.
    int sent(const std::string& what) const {
        return static_cast<int>(std::count(roomLog->begin(), roomLog->end(), what));
    }

    RoomClientDouble* room = nullptr;  // gone with the play scene
    // Holds a share of the log taken at construction; the "leave" count in the back button test is
    // read once MainScene has replaced the play scene.
    std::shared_ptr<Sent> roomLog;
};

// Neither helper checks for a missing widget, so the object passed must carry a RawImage, or for
// label() a Text among its children.
std::string texture(engine::GameObject* o) { return o->get<engine::RawImage>()->texture; }
std::string label(engine::GameObject* o) { return o->getInChildren<engine::Text>()->text; }

// Indexes 0 to 2 are screen slots 1 to 3. A slot is a place on the overlay and not a seat: user3
// can land in any of the three.
std::array<engine::GameObject*, 3> slotImages(WaitingModalController& w) {
    return {w.OppositePlayer1Image, w.OppositePlayer2Image, w.OppositePlayer3Image};
}
// The inner order is picture, heading, outer frame; the seat test reads a name through index 1.
std::array<std::array<engine::GameObject*, 3>, 3> slotParts(WaitingModalController& w) {
    return {{{w.OppositePlayer1Image, w.OppositePlayer1ImageHeading, w.OppositePlayer1ImageOuter},
             {w.OppositePlayer2Image, w.OppositePlayer2ImageHeading, w.OppositePlayer2ImageOuter},
             {w.OppositePlayer3Image, w.OppositePlayer3ImageHeading, w.OppositePlayer3ImageOuter}}};
}

TEST(WaitingScreens, LayoutByPlayerCountAndTheOwnSlot) {
    // Three players hide the middle slot and two show nothing else, so the opponents stay evenly
    // placed round the centre.
    struct Case {
        int players;
        std::array<bool, 3> shown;
    };
    // Five players is no layout: the scene's slots stay as built (all shown).
    const Case cases[] = {
        {4, {true, true, true}}, {3, {true, false, true}}, {2, {false, true, false}}, {5, {true, true, true}}};
    for (const char* gameType : {"OMP", "PWF"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(gameType) + " " + std::to_string(c.players));
            Waiting w(gameType, c.players);
            auto& screen = w.open();
            const auto parts = slotParts(screen);
            for (int slot = 0; slot < 3; ++slot)
                for (engine::GameObject* part : parts[slot])
                    EXPECT_EQ(part->activeInHierarchy(), c.shown[slot]) << slot + 1;
            EXPECT_EQ(texture(screen.MyAccountImage), "Avatars/7");
            EXPECT_EQ(label(screen.MyAccountImageOuterHeading), "Asha");
            EXPECT_EQ(screen.playSceneController, &w.controller());
            // Calls the overlay makes through this pointer end up in the log.
            EXPECT_EQ(screen.m_orlaxo, w.room);
        }

    // An unknown avatar id shows the default picture.
    Waiting w("OMP");
    w.game.store().setString("profile_picture", "21");
    EXPECT_EQ(texture(w.open().MyAccountImage), "Avatars/default_user");
}

// Covers the mapping from seat to slot. With four players user2, user3 and user4 take slots 1, 2
// and 3; with three, user3 takes slot 3 for the first and second member but slot 1 for the third,
// and an id not in the list is treated like the first member.
TEST(WaitingScreens, EachSeatLandsInItsSlotAndEndsOnlyThatSlotsCycle) {
    using Setter = void (WaitingModalController::*)(const std::string&, const std::string&, const std::string&,
                                                    const std::string&, const std::string&, const std::string&);
    struct Case {
        const char* what;
        int players;
        std::string myId;
        Setter setter;
        int slot;  // 0: no slot is filled
        // The expected isUser2, isUser3 and isUser4 flags, kept apart from the slot because they
        // can differ: for the first of three members, user3 fills slot 3 while the second flag is
        // raised.
        std::array<bool, 3> flags;
    };
    // Setter numbers are one behind the seats: setOppositeUser1Data delivers user2, and so on.
    const auto one = &WaitingModalController::setOppositeUser1Data;
    const auto two = &WaitingModalController::setOppositeUser2Data;
    const auto three = &WaitingModalController::setOppositeUser3Data;
    const Case cases[] = {
        {"user2", 4, "m0", one, 1, {true, false, false}},
        {"user3 of four", 4, "m2", two, 2, {false, true, false}},
        {"user4", 4, "m0", three, 3, {false, false, true}},
        {"user3 of two", 2, "m1", two, 2, {false, true, false}},
        {"user3 of three, first member", 3, "m0", two, 3, {false, true, false}},
        {"user3 of three, second member", 3, "m1", two, 3, {false, false, true}},
        {"user3 of three, third member", 3, "m2", two, 1, {false, true, false}},
        {"user3 of three, not a member", 3, "zz", two, 3, {false, true, false}},
        {"user3 of five", 5, "m0", two, 0, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Waiting w("OMP", c.players);
        // Must be in place before the setter runs, as the slot of user3 among three depends on it.
        w.controller().myId = c.myId;
        auto& screen = w.open();
        (screen.*c.setter)("Ravi", "Avatars/12", "login", "fb name", "fb image", "true");
        EXPECT_EQ((std::array<bool, 3>{screen.isUser2InitialDataSet, screen.isUser3InitialDataSet,
                                       screen.isUser4InitialDataSet}),
                  c.flags);
        const auto images = slotImages(screen);
        const auto parts = slotParts(screen);
        // The filled slot keeps its player through many cycle steps; every other slot keeps cycling.
        std::array<std::set<std::string>, 3> seen;
        // Each pass lasts one avatar step of 0.2 seconds, so a running cycle gets ten chances to
        // change its picture.
        for (int step = 0; step < 10; ++step) {
            w.game.runFor(0.2);
            for (int k = 0; k < 3; ++k) seen[k].insert(texture(images[k]));
        }
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k + 1);
            if (k + 1 == c.slot) {
                // A single entry means the picture never changed. It and the name come from the
                // first two arguments, not from the "fb" ones.
                EXPECT_EQ(seen[k], std::set<std::string>{"Avatars/12"});
                EXPECT_EQ(label(parts[k][1]), "Ravi");
            } else {
                EXPECT_EQ(label(parts[k][1]), "");
                // A slot whose flag is set but holds no player ends its cycle on a random avatar.
                const bool flagOnly = c.flags[k] && k + 1 != c.slot;
                // Such a slot may stop after very few pictures, so no lower bound holds. For the
                // first of three members this skips slot 2, whose flag is set while the player
                // sits in slot 3.
                if (!flagOnly) {
                    // Random draws can repeat, so ten steps need not give ten pictures; more than
                    // three is enough to show the cycle is alive.
                    EXPECT_GT(seen[k].size(), 3u);
                }
            }
        }
    }
}

TEST(WaitingScreens, AvatarsCycleEveryFifthOfASecondFromTheFirstTwentyAvatars) {
    Waiting w("OMP");
    auto& screen = w.open();
    const auto images = slotImages(screen);
    ASSERT_EQ(screen.AvatarImages.size(), 21u);
    // Leaves out index 20, the last of the 21 entries; the default picture must not be among those
    // a cycle can show.
    const std::set<std::string> firstTwenty(screen.AvatarImages.begin(), screen.AvatarImages.begin() + 20);
    EXPECT_EQ(firstTwenty.count("Avatars/default_user"), 0u);

    // One scripted draw per slot, in slot order, used directly as an index; 19 is the highest
    // index a cycle may reach.
    w.game.random().script({3, 7, 19});
    // Stops just short of the first step at 0.2 seconds, when no picture is set yet; the next
    // 0.005 seconds complete it.
    w.game.runFor(0.195);
    for (auto* image : images) EXPECT_EQ(texture(image), "");
    w.game.runFor(0.005);
    EXPECT_EQ(texture(images[0]), screen.AvatarImages[3]);
    EXPECT_EQ(texture(images[1]), screen.AvatarImages[7]);
    EXPECT_EQ(texture(images[2]), screen.AvatarImages[19]);

    // Stopped by its name, a slot keeps its last avatar while the others go on.
    screen.stopRoutine(std::string(WaitingModalController::kAvatarCycles[1]));
    // Pins the routine's name, since stopping works by string. The name says User2 and belongs to
    // the second slot.
    EXPECT_EQ(std::string(WaitingModalController::kAvatarCycles[1]), "AnimateOppositeUser2Avatars");
    std::array<std::set<std::string>, 3> seen;
    // Fifty steps are ten seconds of unscripted draws, enough to see over ten different avatars
    // and to catch one from outside the first twenty.
    for (int step = 0; step < 50; ++step) {
        w.game.runFor(0.2);
        for (int k = 0; k < 3; ++k) seen[k].insert(texture(images[k]));
    }
    EXPECT_EQ(seen[1], std::set<std::string>{screen.AvatarImages[7]});
    for (int k : {0, 2}) {
        EXPECT_GT(seen[k].size(), 10u);
        for (const auto& t : seen[k]) EXPECT_EQ(firstTwenty.count(t), 1u) << t;
    }
}

TEST(StrangersWaiting, GivesUpSixtySecondsAfterItOpensAndLeavesTheWayBack) {
    Waiting w("OMP");
    // If the count began with the scene, the leave would come 57 seconds after opening and the
    // check at 59.9 would fail.
    w.game.runFor(3.0);  // the connection takes a while: the count starts with the overlay
    auto& screen = w.omp();
    w.open();
    w.game.runFor(59.9);
    EXPECT_EQ(w.sent("leave"), 0);
    EXPECT_FALSE(screen.NoPlayersFoundText->activeInHierarchy());
    EXPECT_TRUE(screen.SearchingForButton->activeInHierarchy());

    // The room filled (no way back) but its players' data never came.
    screen.disableBackButton();
    EXPECT_FALSE(w.game.click("WaitingBackButton"));
    // Brings the time since opening to 60 seconds.
    w.game.runFor(0.1);
    EXPECT_EQ(w.sent("leave"), 1);
    EXPECT_TRUE(screen.NoPlayersFoundText->activeInHierarchy());
    EXPECT_FALSE(screen.SearchingForButton->activeInHierarchy());
    EXPECT_FALSE(screen.PlayersFoundText->activeInHierarchy());
    // Runs on past the time-out to show that the cycles do not overwrite the default pictures and
    // that the room is not left a second time.
    w.game.runFor(2.0);
    for (auto* image : slotImages(screen)) EXPECT_EQ(texture(image), "Avatars/default_user");
    EXPECT_EQ(w.sent("leave"), 1);
    EXPECT_TRUE(w.shown("WaitingModalPanel"));

    // Works although disableBackButton was called earlier: giving up restores the button,
    // otherwise the player would be stuck on the overlay.
    EXPECT_TRUE(w.game.click("WaitingBackButton"));
    w.game.runFor(0.3);
    EXPECT_EQ(w.sceneName(), "MainScene");
}

TEST(StrangersWaiting, PlayersFoundEndsTheSearchAndNoTimeOutFollows) {
    Waiting w("OMP");
    auto& screen = w.omp();
    w.open();
    auto* searching = screen.SearchingForButton->getInChildren<engine::Animator>();
    ASSERT_NE(searching, nullptr);
    EXPECT_TRUE(searching->enabled);
    // One second before the limit; the ten seconds after the players are found then carry the
    // clock well past 60.
    w.game.runFor(59.0);
    screen.enablePlayersFound();
    EXPECT_TRUE(screen.PlayersFoundText->activeInHierarchy());
    EXPECT_FALSE(screen.SearchingForButton->activeInHierarchy());
    EXPECT_FALSE(searching->enabled);
    w.game.runFor(10.0);
    EXPECT_EQ(w.sent("leave"), 0);
    EXPECT_FALSE(screen.NoPlayersFoundText->activeInHierarchy());
    EXPECT_TRUE(w.game.click("WaitingBackButton"));  // the room is not complete: the way back stays
}

TEST(StrangersWaiting, BackButtonLeavesForTheMenusUntilTheRoomIsComplete) {
    {
        Waiting w("OMP");
        w.open();
        w.game.runFor(5.0);
        EXPECT_TRUE(w.game.click("WaitingBackButton"));
        w.game.runFor(0.3);
        EXPECT_EQ(w.sceneName(), "MainScene");
        // The double is gone by now, so this count depends on the shared log.
        EXPECT_EQ(w.sent("leave"), 1);
    }
    Waiting w("OMP");
    w.open().enablePlayersFound();
    // Finding players alone keeps the way back; this separate call is what takes it away. It goes
    // through omp() because open() returns the base type.
    w.omp().disableBackButton();
    EXPECT_FALSE(w.game.click("WaitingBackButton"));
    w.game.runFor(0.3);
    EXPECT_EQ(w.sceneName(), "PlayScene");
    EXPECT_EQ(w.sent("leave"), 0);
}

TEST(FriendsWaiting, CreatorAndJoinerSeeTheirOwnLabels) {
    struct Case {
        const char* pwfGameType;
        bool share;
        const char* heading;
        const char* stake;
        bool waitingForMembers, playButton;         // before everyone is known
        // The creator trades the waiting text for the play button, while a joiner only gets a
        // heading, so the creator alone can start. The "none" row is neither and keeps its labels
        // empty.
        bool waitingAfter, playAfter, joinedAfter;  // after
    };
    const Case cases[] = {
        {"createRoom", true, "Share this code with your friends to join the Room", "500", true, false, false, true,
         false},
        {"joinRoom", false, "You Have Joined This Room", "500", false, false, false, false, true},
        {"none", true, "", "", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pwfGameType);
        Waiting w("PWF", 2);
        w.game.store().setString("pwfGameType", c.pwfGameType);
        // Odd spaces show that the code label prints the room id untrimmed.
        w.game.app().state<game::RoomClientStatics>().roomid = " 12 34 ";
        w.game.store().setInt("betAmount", 500);
        auto& screen = w.pwf();
        w.open();
        EXPECT_EQ(label(screen.RoomCodeVal), " 12 34 ");
        EXPECT_EQ(w.shown("ShareRoomCodeButton"), c.share);
        EXPECT_EQ(label(screen.ShareWithHeading), c.heading);
        EXPECT_EQ(label(screen.EntryAmount), c.stake);
        EXPECT_EQ(screen.WaitingForMembers->activeInHierarchy(), c.waitingForMembers);
        EXPECT_EQ(screen.PlayGameContainer->activeInHierarchy(), c.playButton);
        EXPECT_FALSE(screen.HeadingForJoinRoom->activeInHierarchy());
        // A click reports false while the button is hidden, so nobody can start before the members
        // are known.
        EXPECT_FALSE(w.game.click("StartGamePWFButton"));

        screen.enablePlayersFound();
        EXPECT_EQ(screen.WaitingForMembers->activeInHierarchy(), c.waitingAfter);
        EXPECT_EQ(screen.PlayGameContainer->activeInHierarchy(), c.playAfter);
        EXPECT_EQ(screen.HeadingForJoinRoom->activeInHierarchy(), c.joinedAfter);
        EXPECT_EQ(w.game.click("StartGamePWFButton"), c.playAfter);
        // The click above must reach the room exactly once for the creator and not at all for the
        // others.
        EXPECT_EQ(w.sent("start_game"), c.playAfter ? 1 : 0);

        // A friends' room waits as long as it takes.
        w.game.runFor(120.0);
        EXPECT_EQ(w.sent("leave"), 0);
        EXPECT_TRUE(w.shown("WaitingModalPanelPWF"));
    }
}

TEST(FriendsWaiting, ShareButtonSharesTheCodeAsTyped) {
    Waiting w("PWF");
    w.game.store().setString("pwfGameType", "createRoom");
    // The shared text takes its code from this store entry, whereas the label on the overlay shows
    // the room id of the app state. The space must survive into the message.
    w.game.store().setString("roomCode", "AB 12");
    auto& screen = w.pwf();
    w.open();
    // Kept by reference, so the later size checks see shares made after this line.
    const auto& shared = platform::ShareSheet::of(w.game.app()).shared();
    EXPECT_TRUE(w.game.click("ShareRoomCodeButton"));
    const platform::ShareRequest expected{"text/plain", "Lets Play Ludo Game",
                                          "Lets Play Game, Join This Room with Code: AB 12", "Share your Room Code"};
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], expected);
    EXPECT_FALSE(screen.isProcessing);

    // A share in progress is not started again.
    screen.isProcessing = true;
    // Calls the opener directly, so it is the isProcessing guard that has to stop the share.
    w.opener().shareRoomCode();
    EXPECT_EQ(shared.size(), 1u);
    // Reset by hand because no real share is running that would clear it; the next click then goes
    // through.
    screen.isProcessing = false;
    EXPECT_TRUE(w.game.click("ShareRoomCodeButton"));
    EXPECT_EQ(shared.size(), 2u);
}

// The overlay is never opened here, so both calls must return quietly, with nothing logged and
// nothing shared.
TEST(FriendsWaiting, ForwardersDoNothingWithoutTheOverlay) {
    Waiting w("PWF");
    w.opener().startGamePWF();
    w.opener().shareRoomCode();
    EXPECT_EQ(w.sent("start_game"), 0);
    EXPECT_TRUE(platform::ShareSheet::of(w.game.app()).shared().empty());
}

}  // namespace
