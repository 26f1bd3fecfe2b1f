#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/widgets.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "tests/game/match/online_start_fixture.hpp"

namespace {

using online_testing::OnlineMatch;

// ---------------------------------------------------------------- first turn

TEST(OnlineFirstTurn, TheFirstMemberPlaysFirstAndTheProfileGoesOut) {
    struct Case {
        int players;
        std::vector<std::string> members;
        std::string own, turn;
    };
    const Case cases[] = {
        {4, {"a", "b", "c", "d"}, "a", "user1"}, {4, {"a", "b", "c", "d"}, "d", "user2"},
        {4, {"a", "b", "c", "d"}, "b", "user4"}, {3, {"a", "b", "c"}, "b", "user4"},
        {3, {"a", "b", "c"}, "c", "user3"},      {2, {"a", "b"}, "a", "user1"},
        {2, {"a", "b"}, "b", "user3"},           {2, {"a", "b"}, "x", ""},
    };
    for (const auto& k : cases) {
        OnlineMatch m({.gameType = "PWF", .players = k.players});
        m.seat(k.members, k.own);
        m.controller().setInitialTurn();
        m.game.runFrames(1);
        EXPECT_EQ(m.game.store().getString("turnFor"), k.turn) << k.players << " players, own " << k.own;
        EXPECT_EQ(m.room->sent, std::vector<std::string>{"initial_data"});
        EXPECT_EQ(m.controller().DiceUser1->interactable, k.turn == "user1");
    }
    OnlineMatch offline({.gameType = "vsUser", .players = 2});
    offline.seat({"a", "b"}, "b");
    offline.controller().setInitialTurn();
    EXPECT_EQ(offline.game.store().getString("turnFor"), "user1");
    EXPECT_TRUE(offline.room->sent.empty());
}

// ---------------------------------------------------------------- start of play

TEST(OnlineStartDelay, OneRoutineRestarted) {
    // First call: one second's wait.
    {
        OnlineMatch m;
        auto& c = m.controller();
        c.startDelayBeforePlayingGame();
        m.game.runFor(0.98);
        EXPECT_FALSE(c.isGamePlayStarted);
        m.game.runFor(0.05);
        EXPECT_TRUE(c.isGamePlayStarted);
        EXPECT_TRUE(c.autoMoveTimerIE->isScheduled());
        // After the end: nothing, no second timer.
        const auto timer = c.autoMoveTimerIE;
        c.startDelayBeforePlayingGame();
        m.game.runFor(1.1);
        EXPECT_EQ(c.autoMoveTimerIE, timer);
        m.settle();
        EXPECT_EQ(m.debits(), 1u);
    }
    // A call during the wait plays at once.
    {
        OnlineMatch m;
        auto& c = m.controller();
        c.startDelayBeforePlayingGame();
        m.game.runFor(0.3);
        c.startDelayBeforePlayingGame();
        EXPECT_TRUE(c.isGamePlayStarted);
        m.settle();
        EXPECT_EQ(m.debits(), 1u);
    }
    // Stopped by the end of a local roll: it plays only at the next call, and then at once.
    {
        OnlineMatch m;
        auto& c = m.controller();
        c.startDelayBeforePlayingGame();
        m.game.runFor(0.3);
        m.rolled("user1", 7);  // a value no move choice acts on
        m.game.runFor(2.0);
        EXPECT_FALSE(c.isGamePlayStarted);
        EXPECT_EQ(m.debits(), 0u);
        c.startDelayBeforePlayingGame();
        EXPECT_TRUE(c.isGamePlayStarted);
        m.settle();
        EXPECT_EQ(m.debits(), 1u);
    }
}

TEST(OnlineStartOfPlay, ClosesTheWaitingOverlayStartsTheTimerAndDebitsOnce) {
    struct Case {
        const char* gameType;
        const char* overlay;
    };
    for (const Case k : {Case{"OMP", "WaitingModalPanel"}, Case{"PWF", "WaitingModalPanelPWF"}}) {
        OnlineMatch m({.gameType = k.gameType, .players = 2});
        auto& c = m.controller();
        m.game.object(k.overlay).setActive(true);
        m.game.store().setString("turnFor", "user3");
        c.startPlayingGame();
        EXPECT_FALSE(m.game.object(k.overlay).activeSelf()) << k.gameType;
        EXPECT_TRUE(c.autoMoveBarUser3->activeSelf());
        m.game.runFor(5.0);
        const float fill = c.autoMoveBarUser3->get<engine::Image>()->fillAmount();
        // A repeated "start_game": the same countdown runs on, nothing more is debited.
        const auto timer = c.autoMoveTimerIE;
        c.startPlayingGame();
        c.startDelayBeforePlayingGame();
        m.game.runFor(1.1);
        EXPECT_EQ(c.autoMoveTimerIE, timer);
        EXPECT_LT(c.autoMoveBarUser3->get<engine::Image>()->fillAmount(), fill);
        m.settle();
        EXPECT_EQ(m.debits(), 1u) << k.gameType;
    }
    OnlineMatch offline({.gameType = "vsUser", .players = 2});
    offline.controller().startPlayingGame();
    EXPECT_FALSE(offline.controller().isGamePlayStarted);
    EXPECT_FALSE(offline.controller().autoMoveBarUser1->activeSelf());
    offline.game.runFor(0.5);
    EXPECT_TRUE(offline.server.requests().empty());
}

TEST(OnlineStartOfPlay, FriendsCreatorSendsStartGameOnlyInAFriendsRoom) {
    OnlineMatch pwf({.gameType = "PWF", .players = 2});
    pwf.controller().startGame();
    EXPECT_EQ(pwf.room->count("start_game"), 1);
    EXPECT_FALSE(pwf.controller().isGamePlayStarted);  // play starts when the message comes back
    OnlineMatch omp;
    omp.controller().startGame();
    EXPECT_EQ(omp.room->count("start_game"), 0);
}

TEST(OnlineForwarders, HandTheLocalActionsToTheRoomClientOnlyOnline) {
    for (const char* gameType : {"OMP", "PWF", "vsComp", "vsUser"}) {
        OnlineMatch m({.gameType = gameType, .players = 4});
        auto& c = m.controller();
        m.room->sent.clear();
        c.SendInitialDataMessage();
        c.SendMessageDiecRoll();
        c.SendRealTimeChangeTurnUpdates("user2");
        c.SendMessagePlayerMovement(m.record(1, 3), 4, "step_movement");
        const bool online = std::string(gameType) == "OMP" || std::string(gameType) == "PWF";
        const std::vector<std::string> sent = {"initial_data", "dice_roll", "turn_change:user2", "step_movement:q1player3"};
        EXPECT_EQ(m.room->sent, online ? sent : std::vector<std::string>()) << gameType;
    }
}

// ---------------------------------------------------------------- stake debit

TEST(StakeDebit, PostsTheStakeAsADebitAndStoresTheReturnedAccount) {
    OnlineMatch m({.gameType = "OMP", .players = 4});
    m.controller().startPlayingGame();
    m.settle();
    ASSERT_EQ(m.debits(), 1u);
    const auto form = m.server.requestsTo("update_coins_new.php")[0];
    EXPECT_EQ(form.fieldNames(), (std::vector<std::string>{"device_unique_id", "u_id", "coins_amount", "game_type",
                                                           "numofplayers", "tx_type", "winnerType", "coinType",
                                                           "payment_id"}));
    EXPECT_EQ(form.field("u_id"), "42");
    EXPECT_EQ(form.field("coins_amount"), "500000");
    EXPECT_EQ(form.field("game_type"), "OMP");
    EXPECT_EQ(form.field("numofplayers"), "4");
    EXPECT_EQ(form.field("tx_type"), "debit");
    EXPECT_EQ(form.field("winnerType"), "none");
    EXPECT_EQ(form.field("coinType"), "coin");
    EXPECT_EQ(form.field("payment_id"), "");
    EXPECT_EQ(m.game.store().getString("coins"), "700");
    EXPECT_EQ(m.game.store().getString("u_f_name"), "Mira");
}

TEST(StakeDebit, FailuresAreLoggedAndLeaveTheAccount) {
    struct Case {
        const char* what;
        testing_support::Reply probe, debit;
        size_t posts;
        const char* logged;
    };
    const Case cases[] = {
        {"no connection", {500, "down"}, {200, online_testing::kDebitedAccount}, 0, "Error. Check internet connection!"},
        {"server error", {200, "ok"}, {500, "oops"}, 1, "Server Down,Please Try After Sometime!"},
        {"refused", {200, "ok"}, {200, R"({"res":"failed","message":"low balance","user_info":{"coins":"1"}})"}, 1,
         "low balance"},
    };
    for (const auto& k : cases) {
        OnlineMatch m;
        m.server.reply("probe", k.probe);
        m.server.reply("update_coins_new.php", k.debit);
        m.controller().startPlayingGame();
        m.settle();
        m.game.runFor(0.5);
        EXPECT_EQ(m.debits(), k.posts) << k.what;
        EXPECT_EQ(m.game.store().getString("coins"), "1000") << k.what;
        EXPECT_TRUE(m.game.log().contains(k.logged)) << k.what;
        EXPECT_FALSE(m.shown("NoInternetPanel")) << k.what;
    }
}

TEST(StakeDebit, OutlivesTheEndOfTheFirstRoll) {
    // The roll ends while the probe is pending, then while the post is.
    for (const bool probePending : {true, false}) {
        OnlineMatch m;
        if (probePending) {
            m.server.reply("probe", {200, "ok", 0.3});
        } else {
            m.server.reply("update_coins_new.php", {200, online_testing::kDebitedAccount, 0.3});
        }
        m.game.store().setString("turnFor", "user1");
        m.controller().startPlayingGame();
        if (!probePending) {
            ASSERT_TRUE(m.waitFor([&] { return m.debits() == 1; }));
        }
        EXPECT_EQ(m.debits(), probePending ? 0u : 1u);
        EXPECT_EQ(m.game.store().getString("coins"), "1000");
        m.rolled("user1", 7);
        m.settle();
        EXPECT_EQ(m.debits(), 1u) << probePending;
        EXPECT_EQ(m.game.store().getString("coins"), "700") << probePending;
    }
}

// The player leaves for the menus while the debit's answer is on its way: the menu shows the
// balance it finds, then the debited one when the answer comes.
TEST(StakeDebit, AMainMenuShownBeforeTheAnswerShowsTheDebitedBalance) {
    OnlineMatch m;
    m.server.reply("update_coins_new.php", {200, online_testing::kDebitedAccount, 0.3});
    m.controller().startPlayingGame();
    ASSERT_TRUE(m.waitFor([&] { return m.debits() == 1; }));
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    m.game.runFrames(2);
    EXPECT_EQ(m.game.component<engine::Text>("CoinsAmount").text, "1000");
    m.settle();
    EXPECT_EQ(m.game.store().getString("coins"), "700");
    EXPECT_EQ(m.game.component<engine::Text>("CoinsAmount").text, "700");
}

// The debit's probe is slow; an account refresh started meanwhile posts and is answered first,
// with the balance before the debit. The debit's post reaches the server after it, so its
// answer is the newer balance.
TEST(StakeDebit, AnAnswerAfterARefreshPostedEarlierIsStored) {
    OnlineMatch m;
    auto probes = std::make_shared<std::atomic<int>>(0);
    m.server.handle("probe", [probes](const testing_support::ReceivedRequest&) {
        return testing_support::Reply{200, "ok", ++*probes == 1 ? 0.6 : 0.0};
    });
    m.game.store().setString("check_guest_login_path", "checkGuestLoginNew.php");
    m.server.reply("checkGuestLoginNew.php",
                   {200, R"({"res":"success","user_info":{"u_id":"42","coins":"1000","u_f_name":"Mira"}})"});
    m.controller().startPlayingGame();
    ASSERT_TRUE(m.waitFor([&] { return *probes == 1; }));
    m.game.tapBack();  // the quit popup's refresh
    ASSERT_TRUE(m.waitFor([&] { return !m.server.requestsTo("checkGuestLoginNew.php").empty(); }));
    ASSERT_EQ(m.debits(), 0u) << "the refresh posts first";
    m.settle();
    ASSERT_EQ(m.debits(), 1u);
    EXPECT_EQ(m.game.store().getString("coins"), "700");
}

// ---------------------------------------------------------------- turn timer

TEST(TurnTimer, BarEmptiesGreenThenRedAndTimesOutAfterItsTicks) {
    OnlineMatch m;
    auto& c = m.controller();
    m.game.store().setString("turnFor", "user3");
    c.startPlayingGame();
    auto* bar = c.autoMoveBarUser3->get<engine::Image>();
    EXPECT_EQ(bar->color, (engine::Color{0, 1, 0, 1}));
    // Tick k comes (k - 1) * 0.032 s in: 314 leave the bar at 0.3 or above, the 315th turns it red.
    m.game.runFor(313 * 0.032 + 0.01);
    EXPECT_GE(bar->fillAmount(), 0.3f);
    EXPECT_EQ(bar->color, (engine::Color{0, 1, 0, 1}));
    m.game.runFor(0.032);
    EXPECT_LT(bar->fillAmount(), 0.3f);
    EXPECT_EQ(bar->color, (engine::Color{1, 0, 0, 1}));
    // The time-out comes after the 450th wait, 14.4 s in.
    m.game.runFor(14.4 - (314 * 0.032 + 0.01) - 0.02);
    EXPECT_FALSE(c.isTimerExpired);
    EXPECT_NEAR(bar->fillAmount(), 0.0f, 1e-4f);  // the 450th tick came at 14.368 s
    m.game.runFor(0.03);
    EXPECT_TRUE(c.isTimerExpired);
    EXPECT_EQ(bar->color, (engine::Color{1, 0, 0, 1}));
    // A remote seat's time-out marks the timer and nothing else.
    EXPECT_FALSE(m.shown("OutofTimeAlert"));
    EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), 0);
    EXPECT_TRUE(m.rolls.empty());
    EXPECT_EQ(m.room->count("dice_roll"), 0);
    // The next displayed turn clears it.
    c.updateTurn();
    m.game.runFrames(1);
    EXPECT_FALSE(c.isTimerExpired);
}

// Starts play with the local seat on turn and runs to just past the countdown's end.
void timeOutLocally(OnlineMatch& m) {
    m.game.store().setString("turnFor", "user1");
    if (!m.controller().isGamePlayStarted) {
        m.controller().startPlayingGame();
    } else {
        m.controller().updateTurn();
    }
    m.game.runFor(14.4 + 0.02);
}

TEST(TurnTimer, LocalTimeOutShowsTheBannerAndRollsForThePlayer) {
    OnlineMatch m;
    auto& c = m.controller();
    m.game.store().setString("isFirstTurnUser1", "yes");  // the roll is a six: the move is chosen here
    timeOutLocally(m);
    EXPECT_TRUE(c.isTimerExpired);
    EXPECT_TRUE(m.shown("OutofTimeAlert"));
    EXPECT_EQ(m.text("OutofTimeAlertText"), "You Ran Out Of Time");
    EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), 1);
    auto* animator = m.game.object("OutofTimeAlert").get<engine::Animator>();
    m.game.runFor(0.7);  // the roll has ended and stopped the controller's routines
    EXPECT_EQ(m.rolls, (std::vector<std::pair<std::string, int>>{{"user1", 6}}));
    EXPECT_EQ(m.room->count("dice_roll"), 1);
    EXPECT_EQ(m.moves.size(), 1u);  // chosen automatically
    EXPECT_FALSE(animator->enabled);
    EXPECT_TRUE(m.shown("OutofTimeAlert"));
    m.game.runFor(0.63);  // 1.35 s after the time-out: closing since 1.25 s
    EXPECT_TRUE(animator->enabled);
    EXPECT_TRUE(m.shown("OutofTimeAlert"));
    m.game.runFor(0.15);
    EXPECT_FALSE(m.shown("OutofTimeAlert"));
}

TEST(TurnTimer, APeersReplayedRollClosesTheBanner) {
    OnlineMatch m;
    timeOutLocally(m);
    ASSERT_TRUE(m.shown("OutofTimeAlert"));
    m.game.runFor(0.7);
    m.commands().roll(3, game::Origin::Peer, 4);
    m.game.runFor(0.21);
    EXPECT_FALSE(m.shown("OutofTimeAlert"));
}

TEST(TurnTimer, APeersReplayedRollLeavesAClosedBannerClosed) {
    OnlineMatch m;
    auto* animator = m.game.object("OutofTimeAlert").get<engine::Animator>();
    ASSERT_FALSE(m.shown("OutofTimeAlert"));
    m.commands().roll(3, game::Origin::Peer, 4);
    m.game.runFor(0.21);
    EXPECT_FALSE(m.shown("OutofTimeAlert"));
    EXPECT_FALSE(animator->enabled);
    // A time-out later still shows it.
    timeOutLocally(m);
    EXPECT_TRUE(m.shown("OutofTimeAlert"));
}

TEST(TurnTimer, TheSixthTimeOutOfAMatchLeavesTheRoomWithoutRolling) {
    // T: the countdown runs out; R: the player rolls in time.
    for (const std::string plan : {"TTTTTT", "TTRTRTTRT"}) {
        OnlineMatch m;
        int timeOuts = 0;
        for (const char step : plan) {
            m.game.store().setString("isFirstTurnUser1", "no");
            if (step == 'R') {
                m.game.store().setString("turnFor", "user1");
                m.controller().updateTurn();
                m.game.runFor(1.0);
                ASSERT_TRUE(m.game.click("DiceUser1")) << plan;
                m.game.runFor(0.7);
                continue;
            }
            const size_t rolled = m.rolls.size();
            timeOutLocally(m);
            ++timeOuts;
            if (timeOuts < 6) {
                EXPECT_EQ(m.text("OutofTimeAlertText"), "You Ran Out Of Time") << plan;
                EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), timeOuts) << plan;
                m.game.runFor(0.7);
                EXPECT_EQ(m.rolls.size(), rolled + 1) << plan;
                m.game.runFor(1.0);
            }
        }
        EXPECT_EQ(m.text("OutofTimeAlertText"), "Auto Move Attempts Exhausted!") << plan;
        EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), 0) << plan;
        EXPECT_EQ(m.room->count("leave"), 1) << plan;
        const size_t rolled = m.rolls.size();
        m.game.runFor(0.9);
        EXPECT_TRUE(m.shown("OutofTimeAlert")) << plan;
        m.game.runFor(0.1);
        EXPECT_EQ(m.rolls.size(), rolled) << plan;  // no roll
        EXPECT_FALSE(m.shown("OutofTimeAlert")) << plan;  // 0.25 s + 0.5 s + 0.2 s
    }
}

// The automatic roll is a six and the player, back on turn, rolls at once: that roll ends
// while the banner closes, and the banner still closes.
TEST(TurnTimer, ARollEndingWhileTheBannerClosesLetsItClose) {
    OnlineMatch m;
    auto& c = m.controller();
    c.moveRequest = nullptr;  // the chosen token walks: a six brings it out and the turn comes back
    m.game.store().setString("isFirstTurnUser1", "yes");
    m.game.store().setString("turnFor", "user1");
    c.startPlayingGame();
    ASSERT_TRUE(m.waitFor([&] { return c.isTimerExpired; }));
    auto* animator = m.game.object("OutofTimeAlert").get<engine::Animator>();
    m.game.runFor(0.7);
    ASSERT_EQ(m.rolls, (std::vector<std::pair<std::string, int>>{{"user1", 6}}));
    ASSERT_TRUE(m.game.click("DiceUser1"));  // its roll ends 1.36 s after the time-out
    m.game.runFor(0.7);
    ASSERT_EQ(m.rolls.size(), 2u);
    m.game.runFor(0.1);  // 1.5 s after the time-out
    EXPECT_FALSE(m.shown("OutofTimeAlert"));
    EXPECT_FALSE(animator->enabled);
}

// A turn display still due when the match ends (a peer's turn change and its leave came in
// one pump) times no turn behind the results.
TEST(TurnTimer, ATurnShownAfterTheResultsOpenedIsNotTimed) {
    for (const std::string seat : {"user1", "user3"}) {
        OnlineMatch m;
        auto& c = m.controller();
        m.game.store().setString("isFirstTurnUser1", "no");
        m.game.store().setString("turnFor", "user3");
        c.startPlayingGame();
        m.game.runFor(2);
        m.game.store().setString("turnFor", seat);
        c.updateTurn();
        c.OpenWinnerModal("userLeft");
        m.game.runFor(14.4 + 2);
        EXPECT_FALSE(c.isTimerExpired) << seat;
        EXPECT_FALSE(m.shown("OutofTimeAlert")) << seat;
        EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), 0) << seat;
        EXPECT_TRUE(m.rolls.empty()) << seat;
        EXPECT_EQ(m.room->count("dice_roll"), 0) << seat;
    }
}

TEST(TurnTimer, ARollTappedInTheLastMomentsPlaysAndCountsNoTimeOut) {
    OnlineMatch m;
    m.game.store().setString("isFirstTurnUser1", "no");
    m.game.store().setString("turnFor", "user1");
    m.controller().updateTurn();  // the first turn, shown before play starts
    m.game.runFrames(1);
    m.controller().startPlayingGame();
    m.game.runFor(14.4 - 0.5);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFor(1.5);
    EXPECT_EQ(m.rolls.size(), 1u);
    EXPECT_EQ(m.room->count("dice_roll"), 1);
    EXPECT_FALSE(m.shown("OutofTimeAlert"));
    EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), 0);
}

}  // namespace
