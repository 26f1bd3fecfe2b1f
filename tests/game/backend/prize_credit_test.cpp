/*
 * Runs PrizeCredit against a loopback backend and checks when an owed prize is posted, what the
 * answer changes in the store and which Outcome the callback gets. SetUp() stores a complete owed
 * record through owe(); a test then alters single keys, scripts the reply and calls creditOwed()
 * for that record or credit() for a new one. record() puts the answer into outcome, and settle()
 * runs the game until there is an outcome and nothing is busy. An outcome left from an earlier
 * request already meets half of that wait, which then rests on busy() alone.
 */
#include "game/mainscene/backend/prize_credit.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/game/backend/backend_fixture.hpp"

namespace {

using game::PrizeCredit;
using Outcome = PrizeCredit::Outcome;
using testing_support::Reply;

// The 9800 coins are neither the stored 100 nor 100 plus the owed 1800, so reading 9800 back shows
// that the balance was taken from the reply and not added up locally.
const char* kSuccess = R"({"res":"success","message":"credited","user_info":{"u_id":"77","coins":"9800"}})";

// A script whose credit callbacks must stop with its scene.
class Holder : public engine::Behaviour {
public:
    // Ends with the behaviour when its scene is unloaded, and a callback bound to one of its
    // tokens is dropped from then on.
    PrizeCredit::Lifetime lifetime;
};

// A prize owed to account "77", logged in, with the backend on the loopback server.
struct PrizeCreditTest : backend_testing::BackendFixture {
    // Lives as long as the fixture, so callbacks bound to its tokens stay callable for the whole
    // test.
    PrizeCredit::Lifetime lifetime;
    std::optional<Outcome> outcome;
    int answers = 0;

    void SetUp() override {
        BackendFixture::SetUp();
        owe();
    }
    // Also called between cases to make the prize owed again, because a successful credit leaves
    // the flag at "yes" and the coins at the server's balance.
    void owe() {
        server.reply("probe", {200, "ok"});
        auto& s = store();
        s.setString("isLoggedIn", "true");
        s.setString("u_id", "77");
        s.setString("coins", "100");
        // The match settings of now, PWF with 3 players, differ from the record's OMP with 4
        // below, so the posted fields reveal which pair was read.
        s.setString("gameType", "PWF");
        s.setInt("numOfPlayers", 3);
        // "no" means still owed; an applied success turns it into "yes", after which creditOwed()
        // posts nothing.
        s.setString("isWinnerCreditUpdated", "no");
        s.setString("winner_credit_coins_amount", "1800");
        s.setString("winner_credit_game_type", "OMP");
        s.setString("winner_credit_numofplayers", "4");
        s.setString("winner_credit_winnerType", "winner1");
        s.setString("winner_credit_record", "5");
        s.setString("winner_credit_u_id", "77");
    }
    PrizeCredit& credit() { return PrizeCredit::of(app()); }
    PrizeCredit::Done record() {
        return [this](Outcome o) {
            outcome = o;
            ++answers;
        };
    }
    void creditOwed() { credit().creditOwed("winner1", lifetime.token(), record()); }
    // Waits for the end of the request as well as for the callback, because a new call made while
    // a post is under way would join that post instead of starting its own.
    bool settle(double realSeconds = 10) {
        return testing_support::runUntil(game, [&] { return outcome.has_value() && !credit().busy(); }, realSeconds);
    }
    size_t posts() const { return server.requestsTo("update_coins_new.php").size(); }
    // What an attempt without a success must leave untouched: the owed flag, the record's id and
    // the old balance.
    void expectOwed() {
        EXPECT_EQ(store().getString("isWinnerCreditUpdated"), "no");
        EXPECT_EQ(store().getString("winner_credit_record"), "5");
        EXPECT_EQ(store().getString("coins"), "100");
    }
};

TEST_F(PrizeCreditTest, TheOwedPrizeIsPostedOnceAndItsSuccessApplied) {
    server.reply("update_coins_new.php", {200, kSuccess, 0.3});
    creditOwed();
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome, Outcome::Credited);
    ASSERT_EQ(posts(), 1u);
    const auto post = server.requestsTo("update_coins_new.php").front();
    EXPECT_EQ(post.field("u_id"), "77");
    EXPECT_EQ(post.field("coins_amount"), "1800");
    EXPECT_EQ(post.field("tx_type"), "credit");
    EXPECT_EQ(post.field("winnerType"), "winner1");
    EXPECT_EQ(post.field("coinType"), "coin");
    EXPECT_EQ(post.field("game_type"), "PWF");  // the stored "gameType" and "numOfPlayers" of now
    EXPECT_EQ(post.field("numofplayers"), "3");
    EXPECT_EQ(store().getString("isWinnerCreditUpdated"), "yes");
    EXPECT_EQ(store().getString("coins"), "9800");
    // Nothing once credited.
    outcome.reset();
    // The answer comes inside the call, before a frame has run. The half second that follows gives
    // an unwanted second post time to reach the server.
    creditOwed();
    EXPECT_EQ(outcome, Outcome::AlreadyCredited);
    game.runFor(0.5);
    EXPECT_EQ(posts(), 1u);
}

TEST_F(PrizeCreditTest, APrizeOwedFromBeforeRecordsHadIdsIsPostedForTheLoggedInAccount) {
    // Deleted, not emptied: a record without these keys may be posted for whoever is logged in,
    // while an empty id means nothing is owed and an empty account means the prize waits.
    store().deleteKey("winner_credit_record");
    store().deleteKey("winner_credit_u_id");
    server.reply("update_coins_new.php", {200, kSuccess});
    creditOwed();
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome, Outcome::Credited);
    EXPECT_EQ(server.requestsTo("update_coins_new.php").size(), 1u);
    EXPECT_EQ(store().getString("isWinnerCreditUpdated"), "yes");
    // Posting such a record also fills in its missing owner.
    EXPECT_EQ(store().getString("winner_credit_u_id"), "77");

    // A match's reset record (no amount owed under an id) is not taken for such a prize.
    outcome.reset();
    store().setString("isWinnerCreditUpdated", "no");
    store().setString("winner_credit_record", "");
    creditOwed();
    EXPECT_EQ(outcome, Outcome::NothingOwed);
    EXPECT_EQ(server.requestsTo("update_coins_new.php").size(), 1u);
}

// The amount is read as a whole number and written out again, so "0042" is sent as 42. "18.5" and
// "1e3" are refused and not cut down to 18 or 1, and 2147483648 is one more than a signed 32-bit
// integer holds.
TEST_F(PrizeCreditTest, TheOwedAmountIsSentAsPlainDecimalTextOrNotAtAll) {
    struct Case {
        std::string stored, sent;  // sent "" = nothing posted
    };
    // A prize is never below one coin: a stored amount of none or less would post a debit as a credit.
    const Case cases[] = {{"255", "255"}, {"0042", "42"}, {"18.5", ""},   {"1e3", ""},
                          {"", ""},       {"2147483648", ""}, {"-500", ""}, {"0", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        server.clearRequests();
        // A refusal keeps the prize owed, so the next amount starts from the same record. It also
        // separates a posted amount, which ends as Failed, from an unposted one, which ends as
        // NothingOwed.
        server.reply("update_coins_new.php", {200, R"({"res":"failed","message":"no"})"});
        outcome.reset();
        store().setString("winner_credit_coins_amount", c.stored);
        creditOwed();
        ASSERT_TRUE(settle());
        EXPECT_EQ(outcome, c.sent.empty() ? Outcome::NothingOwed : Outcome::Failed);
        const auto sent = server.requestsTo("update_coins_new.php");
        ASSERT_EQ(sent.size(), c.sent.empty() ? 0u : 1u);
        if (!c.sent.empty()) { EXPECT_EQ(sent[0].field("coins_amount"), c.sent); }
        expectOwed();
    }
}

TEST_F(PrizeCreditTest, OnePostPerRecordAtATime) {
    // The half second of delay keeps the first post open while the other calls below are made.
    server.reply("update_coins_new.php", {200, kSuccess, 0.5});
    creditOwed();
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return posts() == 1; }));
    // The check goes by record id: the post under way is for record 5, so 4 counts as free.
    EXPECT_TRUE(credit().inFlightFor("5"));
    EXPECT_FALSE(credit().inFlightFor("4"));
    // Neither a second retry nor the match's own credit posts while the first can be answered.
    std::optional<Outcome> second, third;
    credit().creditOwed("winner1", lifetime.token(), [&](Outcome o) { second = o; });
    // With nothing under way credit() would write a new record. Here it joins the running post and
    // leaves record 5 alone, since a new id would hide that the prize is already being paid.
    credit().credit("winner1", 1800, lifetime.token(), {}, [&](Outcome o) { third = o; });
    bool settledFirst = false;
    // The flag is read inside the callback, so this turns true only if the answer was stored
    // before the waiting callers were told.
    credit().whenSettled(lifetime.token(), [&] { settledFirst = store().is("isWinnerCreditUpdated", "yes"); });
    EXPECT_EQ(store().getString("winner_credit_record"), "5");  // not rewritten
    ASSERT_TRUE(settle());
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(outcome, Outcome::Credited);
    EXPECT_EQ(second, Outcome::Credited);
    EXPECT_EQ(third, Outcome::Credited);
    EXPECT_TRUE(settledFirst);
    // Nothing is under way now: at once.
    bool atOnce = false;
    credit().whenSettled(lifetime.token(), [&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

TEST_F(PrizeCreditTest, APostWithoutAnAnswerLeavesThePrizeOwedForALaterRetry) {
    struct Case {
        std::string what;
        // The probe goes first, and the post is made only if the probe succeeds.
        Reply probe, post;
        size_t posts;
        bool mayHaveReached;
    };
    // The outcome is Failed in each case, but the log differs. A post that got no usable answer
    // may have been credited by the server, whereas a failed probe sent no post and a refusal is a
    // definite answer.
    const Case cases[] = {
        {"no connection", {503, ""}, {200, kSuccess}, 0, false},
        {"an error status", {200, "ok"}, {500, "oops"}, 1, true},
        {"a time-out", {200, "ok"}, {200, kSuccess, 1.5}, 1, true},
        {"no record in the reply", {200, "ok"}, {200, "<html>"}, 1, true},
        {"a refusal", {200, "ok"}, {200, R"({"res":"failed","message":"no"})"}, 1, false},
    };
    game.expectErrors("creditCoins: the reply is not a JSON object");
    // The post is given up after 0.5 seconds, so the reply held back for 1.5 seconds counts as no
    // answer.
    store().setFloat("API_CHECK_MAXTIME", 0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // owe() scripts a working probe too, so it must run before the case sets its own probe
        // reply.
        owe();
        server.clearRequests();
        game.log().clear();
        outcome.reset();
        server.reply("probe", c.probe);
        server.reply("update_coins_new.php", c.post);
        creditOwed();
        ASSERT_TRUE(settle());
        EXPECT_EQ(outcome, Outcome::Failed);
        EXPECT_EQ(posts(), c.posts);
        EXPECT_EQ(game.log().contains("it may have reached the server"), c.mayHaveReached);
        expectOwed();
        // A retry posts it again and is applied.
        server.reply("probe", {200, "ok"});
        server.reply("update_coins_new.php", {200, kSuccess});
        outcome.reset();
        creditOwed();
        ASSERT_TRUE(settle());
        EXPECT_EQ(outcome, Outcome::Credited);
        // The requests were not cleared between the two attempts, so the retry adds one to the
        // case's own count.
        EXPECT_EQ(posts(), c.posts + 1);
        EXPECT_EQ(store().getString("isWinnerCreditUpdated"), "yes");
    }
}

TEST_F(PrizeCreditTest, APrizeOwedToAnAccountNotLoggedInWaits) {
    struct Case {
        std::string what, isLoggedIn, uId, recordUId;
    };
    // The login flag is compared exactly, and the record's account must equal the one logged in;
    // an empty account matches nobody, not even the current player.
    const Case cases[] = {
        {"logged out", "false", "77", "77"},
        {"not exactly true", "True", "77", "77"},
        {"another account", "true", "78", "77"},
        {"a record of no account", "true", "77", ""},
    };
    server.reply("update_coins_new.php", {200, kSuccess});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcome.reset();
        store().setString("isLoggedIn", c.isLoggedIn);
        store().setString("u_id", c.uId);
        store().setString("winner_credit_u_id", c.recordUId);
        creditOwed();
        EXPECT_EQ(outcome, Outcome::Waiting);
        EXPECT_FALSE(credit().busy());
        game.runFor(0.2);
        // Not even the probe is sent for a prize that waits.
        EXPECT_TRUE(server.requests().empty());
        expectOwed();
    }
    // Back on the account that won it, the prize goes out.
    store().setString("isLoggedIn", "true");
    store().setString("u_id", "77");
    store().setString("winner_credit_u_id", "77");
    creditOwed();
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome, Outcome::Credited);
    // A single post shows that the four waiting calls had queued nothing to go out later.
    EXPECT_EQ(posts(), 1u);
}

TEST_F(PrizeCreditTest, TheMatchsCreditWritesANewRecordForTheLoggedInAccount) {
    server.reply("update_coins_new.php", {200, kSuccess});
    store().setString("gameType", "OMP");
    store().setInt("numOfPlayers", 4);
    // The record is replaced inside the call, so the new id and fields can be read before a frame
    // has run.
    credit().credit("winner2", 100, lifetime.token(), {}, record());
    const std::string first = store().getString("winner_credit_record");
    EXPECT_NE(first, "5");
    EXPECT_EQ(store().getString("winner_credit_u_id"), "77");
    EXPECT_EQ(store().getString("winner_credit_coins_amount"), "100");
    EXPECT_EQ(store().getString("winner_credit_winnerType"), "winner2");
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome, Outcome::Credited);
    // The next match's record never reuses an id, even with the count lost from the store.
    store().setString("isWinnerCreditUpdated", "no");
    // An id taken from this count alone would start over here and could repeat the first one.
    store().deleteKey("winner_credit_records_written");
    credit().credit("winner1", 1800, lifetime.token(), {}, record());
    EXPECT_NE(store().getString("winner_credit_record"), first);
    ASSERT_TRUE(settle());
    EXPECT_EQ(posts(), 2u);
}

TEST_F(PrizeCreditTest, AnAnswerAfterItsSceneIsGoneIsAppliedWithoutCallingIt) {
    Holder* holder = nullptr;
    // The lambda runs at each load of the scene, so holder is set afresh by the second load. After
    // a switch to "Other" it points to a destroyed object and must not be used.
    game.addScene("Asking", [&](engine::Scene& s) { holder = &s.create("holder").add<Holder>(); });
    game.load("Asking");
    server.reply("update_coins_new.php", {200, kSuccess, 0.5});
    bool called = false, posted = false;
    credit().creditOwed("winner1", holder->lifetime.token(), [&](Outcome) { called = true; });
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return posts() == 1; }));
    game.load("Other");
    // settle() would not do here, because the dropped callback never sets outcome.
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return !credit().busy(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(store().getString("isWinnerCreditUpdated"), "yes");
    EXPECT_EQ(store().getString("coins"), "9800");
    // The same for a post that is asked for with its onPost and then left.
    game.load("Asking");
    store().setString("isWinnerCreditUpdated", "no");  // the next match
    store().setString("gameType", "OMP");
    credit().credit("winner1", 1800, holder->lifetime.token(), [&] { posted = true; }, [&](Outcome) { called = true; });
    // The scene is left before a frame has run, so neither onPost nor the answer callback is
    // called, yet the post itself still goes out.
    game.load("Other");
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return !credit().busy(); }));
    EXPECT_FALSE(posted);
    EXPECT_FALSE(called);
    EXPECT_EQ(posts(), 2u);
}

TEST_F(PrizeCreditTest, ACreditAnsweredAfterLogoutMarksTheRecordButStoresNoAccount) {
    server.reply("update_coins_new.php", {200, kSuccess, 0.5});
    creditOwed();
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return posts() == 1; }));
    // The logout falls between the arrival of the post and its delayed reply.
    store().setString("isLoggedIn", "false");
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome, Outcome::Credited);
    EXPECT_EQ(store().getString("isWinnerCreditUpdated"), "yes");  // the server has credited it
    EXPECT_EQ(store().getString("isLoggedIn"), "false");
    // The 9800 belongs to an account that is no longer logged in, so the stored balance stays as
    // it was.
    EXPECT_EQ(store().getString("coins"), "100");
}

}  // namespace
