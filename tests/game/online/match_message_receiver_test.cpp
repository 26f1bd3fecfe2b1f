/*
 * Checks how a match acts on the texts its online room delivers: profiles, starts, rolls, moves,
 * turn changes and winner's messages. A MessageRoom plays one device; deliver() hands it a text
 * together with the sender the room reports, and the tests then read headings, dice faces, token
 * addresses, the turn and the log. Seats are relative to the device's own member at "user1", so
 * the same member can sit at different seats on different devices. A refused text leaves an
 * "onMsg: dropped" line with the reason and the text. Effects that need game time are read after
 * runFor or runFrames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/waiting_modal_controller_omp.hpp"
#include "game/online/waiting_modal_controller_pwf.hpp"
#include "game/shared/match_message.hpp"
#include "game/shared/player.hpp"
#include "tests/game/online/message_room.hpp"

namespace {

using game::MatchMessage;
using online_testing::MessageRoom;
using testing_support::kHome;

// Gives a token's place as "quadrant,line,position", the order that put() takes too. A token still
// in its base reads "0,0,0", which is how the rows below show that a move was not applied.
std::string address(MessageRoom& m, const std::string& token) {
    const auto a = m.addressOf(token);
    return std::to_string(a.quadrant) + "," + std::to_string(a.line) + "," + std::to_string(a.position);
}

std::string yesNo(bool b) { return b ? "yes" : "no"; }

// One text after the other into a match of four, own "a": "b" sits at "user2", "c" at
// "user3", "d" at "user4". Each row reads what a user would see after its text.
TEST(MatchMessageReceiver, EachTypeFromPeersAndBackFromTheRoom) {
    MessageRoom m;
    m.game.store().setString("u_f_name", "Me");
    m.game.store().setString("profile_picture", "5");
    // Token 3 of quadrant 4 needs a place on the board before "d" can walk it: from 4,1,2 a move
    // of 3 must end on 4,1,5.
    m.put("q4player3", {4, 1, 2});
    m.turnFor("user2");  // "b" plays first
    using Read = std::function<std::string(MessageRoom&)>;
    // A row's read function gets the whole room, so it can join board, store and counters in one
    // string. Counters such as startDelays are totals since the room was made, not per row.
    struct Row {
        const char* what;
        std::string from, text;
        Read read;
        std::string expected;
    };
    // The rows share one room, so their order matters: q2player1 comes out at 2,1,2 in one row and
    // walks 2 to 2,1,4 in a later one. Movement texts name the token as the sender sees it; the
    // receiver keeps the token digit and uses the quadrant of the sender's seat, so q1player3 from
    // "d" becomes q4player3. A turn change follows the member id and not the seat name beside it:
    // "user2" with the id "a" gives the turn to "user1".
    const Row rows[] = {
        {"a profile fills its seat", "b",
         MatchMessage::initialData("b", "Bob", "3", "fb", "img", "guest", "false", "x"),
         [](MessageRoom& r) {
             // With "c" and "d" still unknown, one profile out of three must not open the game.
             return r.heading(2) + " " + r.controller().user2ProfilePic + " " + r.controller().user2FbImage + " " +
                    yesNo(r.controller().isUser2InitialDataSet) + " " + yesNo(r.controller().isOpenGamePlay);
         },
         "Bob 3 img yes no"},
        {"the seat's picture", "c", MatchMessage::initialData("c", "Cid", "12", "", "", "guest", "false", "x"),
         [](MessageRoom& r) { return r.controller().diceProfleImageUser3->get<engine::RawImage>()->texture; },
         "Avatars/12"},
        {"the last opponent: ready, play starts after the delay", "d",
         MatchMessage::initialData("d", "Dan", "99", "", "", "guest", "false", "x"),
         [](MessageRoom& r) {
             // The third opponent's profile completes the match, so isOpenGamePlay turns true and
             // the start delay is started for the first time.
             return r.heading(4) + " " + yesNo(r.controller().isOpenGamePlay) + " " + std::to_string(r.startDelays);
         },
         "Dan yes 1"},
        {"the own profile back: seat 1 only, the delay again", "a",
         MatchMessage::initialData("a", "Other", "7", "", "", "guest", "false", "x"),
         [](MessageRoom& r) {
             // The text carries "Other" and picture 7, yet seat 1 shows "Me" and picture 5, the
             // values put in the store above. The opponents are all known by now, so this profile
             // starts the delay again and the total goes from 1 to 2.
             return r.heading(1) + " " + r.controller().diceProfleImageUser1->get<engine::RawImage>()->texture + " " +
                    std::to_string(r.startDelays);
         },
         "Me Avatars/5 2"},
        {"the own start back starts play", "a", MatchMessage::startGame("a", "Me", "5", "x"),
         [](MessageRoom& r) { return std::to_string(r.playStarts); }, "1"},
        {"a roll on the sender's die", "b", MatchMessage::diceRoll("user1", "b", "b", 6, "x"),
         [](MessageRoom& r) { return r.face(2); }, "Numbers/Side6"},
        {"out of the base: the sender's token 1, whatever the quadrant digit", "b",
         MatchMessage::movement("initial_movement", "user1", "b", "b", 0, "q3player1"),
         [](MessageRoom& r) { return address(r, "q2player1") + " " + address(r, "q3player1") + " " + r.turn(); },
         "2,1,2 0,0,0 user2"},
        {"a six keeps the turn", "b", MatchMessage::turnChange("user1", "b", "b", "x"),
         [](MessageRoom& r) { return r.turn() + " " + r.game.store().getString("isUpdateTurnCalledFromTurnChange"); },
         "user2 true"},
        {"the next roll", "b", MatchMessage::diceRoll("user1", "b", "b", 2, "x"),
         [](MessageRoom& r) { return r.face(2); }, "Numbers/Side2"},
        {"a walk by it", "b", MatchMessage::movement("step_movement", "user1", "b", "b", 2, "q1player1"),
         [](MessageRoom& r) { return address(r, "q2player1"); }, "2,1,4"},
        {"the turn to the member at user4", "b", MatchMessage::turnChange("user4", "b", "d", "x"),
         [](MessageRoom& r) { return r.turn(); }, "user4"},
        {"its roll", "d", MatchMessage::diceRoll("user1", "d", "d", 3, "x"), [](MessageRoom& r) { return r.face(4); },
         "Numbers/Side3"},
        {"its q1player3 walks the token 3 of quadrant 4", "d",
         MatchMessage::movement("step_movement", "user1", "d", "d", 3, "q1player3"),
         [](MessageRoom& r) { return address(r, "q4player3") + " " + address(r, "q1player3"); }, "4,1,5 0,0,0"},
        {"the turn to the own id", "d", MatchMessage::turnChange("user2", "d", "a", "x"),
         [](MessageRoom& r) { return r.turn(); }, "user1"},
        {"the own roll back: nothing", "a", MatchMessage::diceRoll("user1", "a", "a", 4, "x"),
         [](MessageRoom& r) { return r.face(1) == "Numbers/Side4" ? "shown" : "not shown"; }, "not shown"},
        {"the own move back: nothing", "a",
         MatchMessage::movement("initial_movement", "user1", "a", "a", 0, "q1player1"),
         [](MessageRoom& r) { return address(r, "q1player1"); }, "0,0,0"},
        {"the own turn change back: nothing", "a", MatchMessage::turnChange("user3", "a", "c", "x"),
         [](MessageRoom& r) { return r.turn(); }, "user1"},
        {"a winner's message is only logged", "c", MatchMessage::winnerModal("user3", "c", "b", "x"),
         [](MessageRoom& r) { return yesNo(r.controller().isWinnerModalOpened) + " " + r.turn(); }, "no user1"},
        {"and so is the first winner's", "c",
         MatchMessage::flatObject(
             {{"message_type", "winning_user1"}, {"winning_user1", "user3"}, {"oppositeUserId", "a"}}),
         [](MessageRoom& r) { return yesNo(r.controller().isWinnerModalOpened) + " " + r.turn(); }, "no user1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m.deliver(row.from, row.text);
        // Runs after each text, so that a die or a walking token has come to rest before the row
        // is read and before the next text arrives.
        m.game.runFor(2.0);
        EXPECT_EQ(row.read(m), row.expected);
    }
    // Own texts that come back and winner's messages are passed over without being counted as
    // dropped. The winner's message gets a log line of another kind, checked next.
    EXPECT_EQ(m.droppedLines(), 0);
    EXPECT_TRUE(m.game.log().contains("onMsg: winner_modal from c not acted on"));
}

// The own roll, move and turn-change texts, sent and then back from the room, are handled as
// the same bytes are on a device that never sent them: the same lines and the same board,
// whichever check refuses them and whatever changed since they were sent.
TEST(MatchMessageReceiver, OwnTextsBackAreHandledAsTheSameTextsAnywhere) {
    using Act = std::function<void(MessageRoom&)>;
    // The protocol takes the score from the store, so it has to be set before the send.
    const Act roll = [](MessageRoom& m) {
        m.game.store().setInt("diceScore", 4);
        m.protocol.SendMessageDiecRoll();
    };
    // Only sends the text: q1player1 is not walked on the sending device, so both boards can still
    // be equal afterwards.
    const Act walk = [](MessageRoom& m) {
        m.protocol.SendMessagePlayerMovement(m.record("q1player1"), 3, "step_movement");
    };
    const Act noAct = [](MessageRoom&) {};
    // The defaults describe the plain case: the own member "a" holds the turn and its text comes
    // back under its own name without a complaint. A case overrides just what makes it differ.
    struct Case {
        const char* what;
        Act send;
        std::string turn = "user1";
        Act between;              // on both devices, once sent
        std::string back = "a";   // the sender the room reports
        std::string why = "";     // the reason of the one drop line; "" for no line
        std::string own = "a";
    };
    // For the texts without a reason the match must stay silent, even for a turn change to a seat
    // that does not exist. The others each trip one check. In the last one the reported sender and
    // the own name are the same bytes, "a\xff", and the text is still refused, because the sender
    // read from the text does not equal a name that is not valid UTF-8.
    const Case cases[] = {
        {"a roll", roll, "user1", noAct},
        {"a walk", walk, "user1", noAct},
        {"out of the base",
         [](MessageRoom& m) { m.protocol.SendMessagePlayerMovement(m.record("q1player2"), 0, "initial_movement"); },
         "user1", noAct},
        {"a turn change", [](MessageRoom& m) { m.protocol.SendRealTimeChangeTurnUpdates("user3"); }, "user1", noAct},
        {"a turn change to no seat", [](MessageRoom& m) { m.protocol.SendRealTimeChangeTurnUpdates("user\x01"); },
         "user1", noAct},
        {"a roll about another seat", roll, "user3", noAct, "a", "a roll or move about another member"},
        {"a move about another seat", walk, "user3", noAct, "a", "a roll or move about another member"},
        {"a move of no token", [](MessageRoom& m) {
             // A record named "z" holds neither a quadrant nor a token number, which is what the
             // receiver's "no token name" check looks for.
             game::Player z;
             z.name = "z";
             m.protocol.SendMessagePlayerMovement(z, 3, "step_movement");
         },
         "user1", noAct, "a", "no token name"},
        {"a move of an unknown kind",
         [](MessageRoom& m) { m.protocol.SendMessagePlayerMovement(m.record("q1player1"), 3, "jump"); }, "user1", noAct,
         "a", "an unknown message type"},
        {"the match gone", roll, "user1", [](MessageRoom& m) { m.game.load("MainScene"); }, "a", "no match here"},
        {"a new own name", roll, "user1", [](MessageRoom& m) { m.protocol.setSelf({"e", "dev"}); }, "e",
         "a sender other than the room's"},
        {"reported from another member", roll, "user1", noAct, "b", "a sender other than the room's"},
        {"an own name that is no UTF-8", roll, "user1", noAct, "a\xff", "a sender other than the room's", "a\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const online_testing::Options options{.members = {c.own, "b", "c", "d"}, .own = c.own};
        // Two devices with the same own member and the same seats. Only the first one sends, so a
        // difference between them at the end could come only from having sent the text.
        MessageRoom sender(options), other(options);
        // Both boards start alike, with a token on 1,1,2 for the walk and the turn of the case.
        for (MessageRoom* m : {&sender, &other}) {
            m->put("q1player1", {1, 1, 2});
            m->turnFor(c.turn);
        }
        c.send(sender);
        ASSERT_FALSE(sender.sent.empty());
        // The last text sent is taken, since the room may have sent others before it. Its exact
        // bytes go to both devices.
        const std::string text = sender.sent.back();
        std::vector<std::string> lines[2], boards[2];
        int i = 0;
        for (MessageRoom* m : {&sender, &other}) {
            // The change comes after the send and before the delivery, so the text is judged by
            // what holds when it arrives. With the new own name "e", for example, the room reports
            // "e" while the text still says "a".
            c.between(*m);
            m->deliver(c.back, text);
            m->game.runFor(1.0);
            // Sending also logs a "json=" line, which only the first device has. Keeping just the
            // "onMsg: " lines makes the two logs comparable.
            for (const auto& l : m->game.log().lines())
                if (l.starts_with("onMsg: ")) lines[i].push_back(l);
            // In the case that loads "MainScene" there may be no match controller to read a board
            // from; both lists then stay empty and compare equal.
            if (m->game.app().scene()->findObjectOfType<game::PlaySceneController>()) boards[i].push_back(m->board());
            ++i;
        }
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_EQ(boards[0], boards[1]);
        // A refusal must leave exactly one line, with the reason and the whole text. The lists
        // were compared above, so checking the first one is enough.
        if (c.why.empty()) EXPECT_TRUE(lines[0].empty());
        else EXPECT_EQ(lines[0], std::vector<std::string>{"onMsg: dropped, " + c.why + ": " + text});
    }
}

// Texts reach the match controller of the scene loaded now: after "PlayScene" is loaded anew
// they reach the new board, and while its controller is not active they reach none.
TEST(MatchMessageReceiver, TextsReachTheMatchOfTheSceneLoadedNow) {
    MessageRoom m;
    m.turnFor("user2");
    m.roll("b", 3);
    m.game.runFor(2.0);
    ASSERT_EQ(m.face(2), "Numbers/Side3");

    m.game.load("PlayScene");
    // Runs a frame so that the new scene is up before its controller is wired.
    m.game.runFrames(1);
    // The controller in the reloaded scene is a new object, so the room, the own id and the seats
    // are given to it by hand before any text is delivered.
    m.controller().m_orlaxo = &m.room;
    m.controller().myId = "a";
    m.seat();
    m.turnFor("user2");
    // Proves that the new die does not already show the 3 of the old scene, so the 5 below must
    // come from the text delivered after the load.
    ASSERT_NE(m.face(2), "Numbers/Side3");
    m.roll("b", 5);
    m.game.runFor(2.0);
    EXPECT_EQ(m.face(2), "Numbers/Side5");
    EXPECT_EQ(m.droppedLines(), 0);

    // The reference is taken while the controller is active, so that it can be switched on again
    // later without being looked up.
    game::PlaySceneController& c = m.controller();
    c.gameObject().setActive(false);
    m.roll("b", 4);
    EXPECT_EQ(m.droppedLines(), 1);
    EXPECT_TRUE(m.game.log().contains("onMsg: dropped, no match here: " +
                                      MatchMessage::diceRoll("user1", "b", "b", 4, "x")));
    // The 4 delivered in between is gone, not queued: after switching on, the die shows the next
    // roll, 2, and the count of dropped lines stays at 1.
    c.gameObject().setActive(true);
    m.roll("b", 2);
    m.game.runFor(2.0);
    EXPECT_EQ(m.face(2), "Numbers/Side2");
    EXPECT_EQ(m.droppedLines(), 1);
}

// In a match of two the opponent sits at "user3", across the board, and that one profile is enough
// to open the game.
TEST(MatchMessageReceiver, TwoPlayersTurnChangesAndTheFriendsStart) {
    MessageRoom m({.players = 2, .members = {"a", "b"}, .own = "a", .gameType = "PWF"});
    // Before the opponent's profile a start is dropped, not kept.
    m.deliver("a", MatchMessage::startGame("a", "Me", "1", "x"));
    m.profile("b", "Bob");
    EXPECT_EQ(m.heading(3), "Bob");
    EXPECT_TRUE(m.controller().isOpenGamePlay);
    EXPECT_EQ(m.startDelays, 0);  // friends start with "start_game"
    // Still 0 although a start was delivered at the top, which shows that the early one was not
    // remembered. The next start, coming after the profile, counts.
    EXPECT_EQ(m.playStarts, 0);
    m.deliver("b", MatchMessage::startGame("b", "Bob", "1", "x"));
    EXPECT_EQ(m.playStarts, 1);

    m.turnFor("user3");
    // Passing the turn from "b" to "b" keeps it at "user3", as after a six; passing it to "a"
    // moves it to "user1".
    m.passTurn("b", "b");
    EXPECT_EQ(m.turn(), "user3");
    m.passTurn("b", "a");
    EXPECT_EQ(m.turn(), "user1");
    m.passTurn("a", "b");  // the own change, back: applied when it was sent
    EXPECT_EQ(m.turn(), "user1");
}

TEST(MatchMessageReceiver, ThreePlayersHideTheEmptySeatAndNeedOnlyTheTwoOthers) {
    struct Case {
        std::vector<std::string> members;
        std::string own;
        int empty;
        std::vector<std::pair<std::string, int>> others;  // member and seat
    };
    // Members take seats in list order, starting from the own one at seat 1, as if a fourth member
    // stood at the end of the list. For own "b" that gives "c" seat 2, the absent fourth seat 3
    // and "a" seat 4, so the empty seat moves with the own position.
    const Case cases[] = {
        {{"a", "b", "c"}, "a", 4, {{"b", 2}, {"c", 3}}},
        {{"a", "b", "c"}, "b", 3, {{"c", 2}, {"a", 4}}},
        {{"a", "b", "c"}, "c", 2, {{"a", 3}, {"b", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("own " + c.own);
        MessageRoom m({.players = 3, .members = c.members, .own = c.own});
        auto& pc = m.controller();
        m.profile(c.others[0].first, "First");
        // The first profile is already enough to hide the empty seat's die and its four tokens,
        // although the game is not open yet.
        EXPECT_FALSE(pc.diceContainer(c.empty)->activeSelf());
        for (int t = 1; t <= 4; ++t) EXPECT_FALSE(pc.tokenButton(c.empty, t)->gameObject().activeSelf());
        EXPECT_EQ(m.heading(c.others[0].second), "First");
        EXPECT_FALSE(pc.isOpenGamePlay);
        m.profile(c.others[1].first, "Second");
        EXPECT_EQ(m.heading(c.others[1].second), "Second");
        EXPECT_TRUE(pc.isOpenGamePlay);
        EXPECT_EQ(m.startDelays, 1);
        // Seat 1 is left out because it is the own one. Of the other three only the empty seat may
        // be hidden, so a die switched off by mistake at a taken seat fails here.
        for (int s = 2; s <= 4; ++s)
            EXPECT_EQ(pc.diceContainer(s)->activeSelf(), s != c.empty) << s;
    }
}

// Texts that come in one burst replay each move to its end, whichever tokens they move.
TEST(MatchMessageReceiver, MovesOfOneBurstEachWalkToTheirEnd) {
    MessageRoom m;
    m.put("q2player1", {2, 1, 2});
    m.put("q2player2", {3, 3, 6});
    m.turnFor("user2");
    // No game time passes between these texts, so the second walk is asked for before the first
    // could run. Token 1 goes from 2,1,2 in four steps to 2,1,6, then to 3,3,6 and 3,3,5. Token 2
    // counts down its line from 3,3,6 to 3,3,3. Token 1 thus passes the square where token 2
    // began.
    m.roll("b", 6);
    m.step("b", "q2player1", 6);
    m.passTurn("b", "b");
    m.roll("b", 3);
    m.step("b", "q2player2", 3);
    m.game.runFor(5.0);
    EXPECT_EQ(address(m, "q2player1"), "3,3,5");
    EXPECT_EQ(address(m, "q2player2"), "3,3,3");
    EXPECT_EQ(m.droppedLines(), 0);
}

// Replaces the screen's own reaction with a counter and does not call the base, so the tests see
// how often players were reported found without the screen acting on it.
template <class Screen>
struct Counting : Screen {
    void enablePlayersFound() override { ++found; }
    int found = 0;
};

// Once every opponent is known, each further profile shows the players found again, on the
// waiting screen of the game type; strangers also restart the start delay.
TEST(MatchMessageReceiver, PlayersFoundOnTheGameTypesWaitingScreen) {
    for (const std::string type : {"OMP", "PWF"}) {
        SCOPED_TRACE(type);
        MessageRoom m({.players = 2, .members = {"a", "b"}, .own = "a", .gameType = type});
        // Both screens exist in both runs, so a call that reaches the wrong one is counted and
        // fails the test instead of going unnoticed.
        auto& omp = m.game.scene().create("TestWaitingOMP").add<Counting<game::WaitingModalControllerOMP>>();
        auto& pwf = m.game.scene().create("TestWaitingPWF").add<Counting<game::WaitingModalControllerPWF>>();
        m.game.runFrames(1);
        m.profile("a", "Me");  // the own one back: nobody known yet
        EXPECT_EQ(omp.found + pwf.found, 0);
        m.profile("b", "Bob");
        // The same profile again is not ignored: the second one reports the players found once
        // more, hence 2 on the matching screen, and for strangers 2 start delays.
        m.profile("b", "Bob");
        const bool strangers = type == "OMP";
        EXPECT_EQ(omp.found, strangers ? 2 : 0);
        EXPECT_EQ(pwf.found, strangers ? 0 : 2);
        EXPECT_EQ(m.startDelays, strangers ? 2 : 0);
        EXPECT_EQ(m.controller().user3Name, "Bob");
    }
}

// A profile fills the slot of its seat on the open waiting screen.
TEST(MatchMessageReceiver, AProfileFillsItsSeatsSlotOnTheOpenWaitingScreen) {
    for (const std::string type : {"OMP", "PWF"}) {
        SCOPED_TRACE(type);
        MessageRoom m({.gameType = type});
        if (type == "OMP")
            m.opener().OpenWaitingPanel();
        else
            m.opener().OpenWaitingPanelPWF();
        m.game.runFrames(1);
        // The two screens share this base type, so the checks below are written once; the lookup
        // uses the concrete type of the panel that was opened.
        game::WaitingModalController* screen = nullptr;
        if (type == "OMP")
            screen = m.game.scene().findObjectOfType<game::WaitingModalControllerOMP>();
        else
            screen = m.game.scene().findObjectOfType<game::WaitingModalControllerPWF>();
        ASSERT_NE(screen, nullptr);
        m.profile("c", "Cid", "12");  // seat "user3": the second slot
        m.game.runFrames(1);
        EXPECT_EQ(screen->OppositePlayer2ImageHeading->getInChildren<engine::Text>()->text, "Cid");
        EXPECT_EQ(screen->OppositePlayer2Image->get<engine::RawImage>()->texture, "Avatars/12");
        // The neighbouring slot is checked too, since a slot chosen one place off would put "Cid"
        // there.
        EXPECT_NE(screen->OppositePlayer1ImageHeading->getInChildren<engine::Text>()->text, "Cid");
    }
}

}  // namespace
