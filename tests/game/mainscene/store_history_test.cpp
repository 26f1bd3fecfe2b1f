/*
 * Drives the running game's top-up history as a player would: a test scripts the server's answer
 * for all_money_requests.php, taps through the store to the history and compares the text of the
 * rows that appear. The answer has to be in place before the tap that sets off the fetch. Where
 * the order of answers matters, a ReplyGate holds the server's handler while the test closes
 * panels or changes account, and until() waits on a visible condition.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/widgets.hpp"
#include "game/mainscene/store/coin_request_controller.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace mainscene_testing {
namespace {

// Plain concatenation without escaping, so the values must hold no quotes or backslashes. The coin
// goes out as a JSON string, which lets a test send 00500 or abc.
std::string request(const std::string& id, const std::string& coin, const std::string& utr, const std::string& status,
                    const std::string& date) {
    return R"({"id":")" + id + R"(","coin":")" + coin + R"(","utr_number":")" + utr + R"(","status":")" + status +
           R"(","updated_on":")" + date + R"("})";
}

std::string history(const std::string& requests, const std::string& res = "success") {
    return R"({"res":")" + res + R"(","message":"list","sql":"SELECT 1","requests":[)" + requests + "]}";
}

struct History : testing::Test, Menus {
    History() { server.reply("", {200, "site"}); }  // the history's probe of probeUrlSite
    // The list's reply must be set first. Each answered() settles what the step before it asked of
    // the server: the store entry's connection check, then the history entry's, and last whatever
    // of the fetch is still open.
    void open() {
        tap("AddCoinsButton");
        answered();
        game.runFor(0.25);
        tap("OpenMoneyRequestButton");
        answered();
        game.runFor(0.25);
        answered();
    }
    // The shown rows: name and the texts of their four cells.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (auto* r : game.object("RequestsList").children()) {
            if (!r->activeSelf()) continue;
            std::string line = r->name();
            for (const char* cell : {"username_text", "win_text", "date_text", "coins_text"})
                line += "|" + r->child(cell)->get<engine::Text>()->text;
            out.push_back(line);
        }
        return out;
    }
    // Gives the live Text, not a copy, so the reference holds only as long as the row does. The
    // first active row of that name is taken.
    engine::Text& cell(const std::string& row, const char* name) {
        for (auto* r : game.object("RequestsList").children())
            if (r->activeSelf() && r->name() == row) return *r->child(name)->get<engine::Text>();
        throw std::runtime_error("no row " + row);
    }
    // Opens the history on one row per case, named by its index, `row` putting the case's
    // value into its request; gives the text of each row's `name` cell, in order.
    using Cases = std::vector<std::pair<std::string, std::string>>;
    std::vector<std::string> cellOfEach(const Cases& cases, const char* name,
                                        const std::function<std::string(const std::string&, const std::string&)>& row) {
        std::string requests;
        // The index becomes the request's id and so the row's name; the results are looked up by
        // that name, which keeps out[i] with cases[i] whatever order the rows stand in.
        for (size_t i = 0; i < cases.size(); ++i) requests += (i ? "," : "") + row(std::to_string(i), cases[i].first);
        server.reply("all_money_requests.php", {200, history(requests)});
        open();
        std::vector<std::string> out;
        for (size_t i = 0; i < cases.size(); ++i) out.push_back(cell(std::to_string(i), name).text);
        return out;
    }
    // The history's own indicator (other screens have one of the same name).
    bool loading() {
        return game.component<game::CoinRequestController>("CoinRequestController")
            .LoadingContainer->activeInHierarchy();
    }
};

// Scales channels from 0-255 to 0-1 at full opacity: rgb(11, 183, 44) is about 0.043, 0.718,
// 0.173.
engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

TEST_F(History, RowsShowCoinsReferenceEnglishDateAndColouredStatus) {
    server.reply("all_money_requests.php",
                 {200, history(request("11", "500", "UTR1", "APPROVED", "2021-03-04 17:05:00") + "," +
                               request("12", "250.5", "UTR2", "PENDING", "2021-12-31 00:30") + "," +
                               request("13", "abc", "UTR3", "REJECTED", "04/03/2021 17:05") + "," +
                               request("14", "75", "UTR4", "ON HOLD", "2021-02-30 12:00:00"))});
    open();
    EXPECT_EQ(server.requestsTo("all_money_requests.php").at(0).field("u_id"), "77");
    // Row 12's date has no seconds and still converts, and its hour 0 becomes 12 AM. Row 14 ends
    // in a bare bar because ON HOLD leaves the status cell empty, and its 30 February stays raw.
    const std::vector<std::string> expected = {
        "11|500 Coins|UTR1|04 Mar 2021 05:05 PM|APPROVED",
        "12|250.5 Coins|UTR2|31 Dec 2021 12:30 AM|PENDING",
        "13|abc Coins|UTR3|04/03/2021 17:05|REJECTED",  // shown as they came
        "14|75 Coins|UTR4|2021-02-30 12:00:00|",
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(cell("11", "coins_text").color, rgb(11, 183, 44));
    EXPECT_EQ(cell("12", "coins_text").color, rgb(225, 221, 2));
    EXPECT_EQ(cell("13", "coins_text").color, rgb(171, 6, 6));
    const auto& date = cell("11", "date_text");
    EXPECT_EQ(date.fontSize, 15);
    EXPECT_EQ(date.alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_TRUE(date.outline.enabled);
    const auto& coins = cell("11", "username_text");
    EXPECT_EQ(coins.font, "Arial.ttf");
    EXPECT_EQ(coins.fontStyle, engine::FontStyle::Bold);
    EXPECT_EQ(coins.fontSize, 17);
    EXPECT_FALSE(cell("11", "win_text").outline.enabled);
    EXPECT_FALSE(loading());
    EXPECT_FALSE(shown("NoDataContainer"));
}

// The coins of a request read as a number and written in its plain form: round amounts of
// a hundred thousand and more keep their digits.
TEST_F(History, CoinsShowTheirPlainDigitsAtEverySize) {
    // Each pair is the coin as sent and the number expected before the word Coins. Leading zeros,
    // a plus sign and trailing zeros go, since the value is read as a number. The exponent form
    // begins between 100000000000000 and 1e15, and at the small end between 0.0001 and 0.00001.
    const Cases cases = {
        {"100000", "100000"}, {"200000", "200000"}, {"1000000", "1000000"}, {"500000000", "500000000"},
        {"00500", "500"},     {"12.50", "12.5"},    {"0.0001", "0.0001"},   {"100000000000000", "100000000000000"},
        {"1e15", "1E+15"},    {"0.00001", "1E-05"},      {"+500", "500"},
    };
    const auto shown = cellOfEach(cases, "username_text", [](const std::string& id, const std::string& coin) {
        return request(id, coin, "U", "PENDING", "2021-01-02 10:00");
    });
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(shown[i], cases[i].second + " Coins") << cases[i].first;
}

// Noon and midnight on the twelve-hour clock; a time or day the calendar does not have is
// shown as it came.
TEST_F(History, DatesFollowTheTwelveHourClockAndTheCalendar) {
    // Seconds are dropped, not rounded: 23:59:59 gives 11:59 PM. 2000 is a leap year because 400
    // divides it; 1900 is not, so its 29 February stays raw. Hour 24, minute 60, second 60 and
    // year 0 are just past the accepted ranges, and year 1 still converts.
    const Cases cases = {
        {"2021-03-04 12:00:00", "04 Mar 2021 12:00 PM"}, {"2021-03-04 12:59", "04 Mar 2021 12:59 PM"},
        {"2021-03-04 11:59:59", "04 Mar 2021 11:59 AM"}, {"2021-03-04 00:00", "04 Mar 2021 12:00 AM"},
        {"2021-03-04 23:59:59", "04 Mar 2021 11:59 PM"}, {"2000-02-29 10:00", "29 Feb 2000 10:00 AM"},
        {"2024-02-29 10:00", "29 Feb 2024 10:00 AM"},    {"1900-02-29 10:00", "1900-02-29 10:00"},
        {"2023-02-29 10:00", "2023-02-29 10:00"},        {"2021-04-31 10:00", "2021-04-31 10:00"},
        {"2021-03-04 10:00:60", "2021-03-04 10:00:60"},  {"2021-03-04 24:00", "2021-03-04 24:00"},
        {"2021-03-04 10:60", "2021-03-04 10:60"},        {"2021-12-31 10:00", "31 Dec 2021 10:00 AM"},
        {"0000-01-01 10:00", "0000-01-01 10:00"},        {"0001-01-01 10:00", "01 Jan 0001 10:00 AM"},
    };
    const auto shown = cellOfEach(cases, "date_text", [](const std::string& id, const std::string& date) {
        return request(id, "10", "U", "PENDING", date);
    });
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(shown[i], cases[i].second) << cases[i].first;
}

TEST_F(History, ASecondOpeningShowsOnlyTheSecondFetch) {
    server.reply("all_money_requests.php", {200, history(request("1", "10", "A", "PENDING", "2021-01-01 10:00:00") +
                                                         "," + request("2", "20", "B", "PENDING", "2021-01-02 10:00"))});
    open();
    ASSERT_EQ(rows().size(), 2u);
    tap("CancelMoneyRequestPanelButton");
    game.runFor(0.3);
    server.reply("all_money_requests.php", {200, history(request("3", "30", "C", "APPROVED", "2021-01-03 10:00"))});
    tap("OpenMoneyRequestButton");
    answered();
    game.runFor(0.25);
    answered();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "3|30 Coins|C|03 Jan 2021 10:00 AM|APPROVED");
}

// The first fetch is answered only after a second opening's fetch: its older list is not shown.
TEST_F(History, ALateAnswerToAnEarlierOpeningDoesNotReplaceTheNewerList) {
    testing_support::ReplyGate gate;
    auto calls = std::make_shared<std::atomic<int>>(0);
    // Both lists use id 1, so the row's name cannot tell them apart; the date and status do.
    const std::string older = history(request("1", "10", "A", "PENDING", "2021-01-01 10:00"));
    const std::string newer = history(request("1", "10", "A", "APPROVED", "2021-01-02 10:00"));
    server.handle("all_money_requests.php", [calls, older, newer, wait = gate.waiter()](const auto&) {
        // The first call waits at the gate and later ones pass at once, which turns the order of
        // the answers round.
        if (++*calls > 1) return testing_support::Reply{200, newer};
        wait();
        return testing_support::Reply{200, older};
    });
    // The steps of open() are spelled out because its answered() calls would wait for the held
    // reply.
    tap("AddCoinsButton");
    answered();
    game.runFor(0.25);
    tap("OpenMoneyRequestButton");
    // The first fetch must have reached the handler before the second opening, or the second would
    // be counted as call 1 and be given the older list.
    ASSERT_TRUE(until([&] { return *calls == 1; }));
    game.runFor(0.25);
    EXPECT_TRUE(loading());
    tap("CancelMoneyRequestPanelButton");
    game.runFor(0.3);
    tap("OpenMoneyRequestButton");
    ASSERT_TRUE(until([&] { return rows().size() == 1; }));
    EXPECT_EQ(rows()[0], "1|10 Coins|A|02 Jan 2021 10:00 AM|APPROVED");
    // The older answer arrives now, with the newer list on screen, so the row and the indicator
    // are checked once more after it.
    gate.open();
    answered();
    game.runFor(0.25);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "1|10 Coins|A|02 Jan 2021 10:00 AM|APPROVED");
    EXPECT_FALSE(loading());
}

// The store is closed while the connection check of its history entry runs.
TEST_F(History, TheStoreClosedWhileTheEntrysCheckRunsOpensNoHistory) {
    server.reply("all_money_requests.php", {200, history(request("1", "10", "A", "PENDING", "2021-01-01 10:00"))});
    tap("AddCoinsButton");
    answered();
    game.runFor(0.25);
    server.reply("probe", {200, "ok", 0.3});
    tap("OpenMoneyRequestButton");
    tap("CancelPurchaserPanelButton");
    answered();
    game.runFor(0.5);
    answered();
    EXPECT_FALSE(shown("AddCoinsPanel"));
    EXPECT_FALSE(shown("requestCoinPanel")) << "the player went back to the menu";
    EXPECT_EQ(posts("all_money_requests.php"), 0u);

    server.reply("probe", {200, "ok"});
    open();
    EXPECT_TRUE(shown("requestCoinPanel")) << "the next visit opens it";
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(History, WithoutTheSitesConnectionNothingIsFetched) {
    // Replaces the reply set in the constructor. The entry's own check uses probe and still
    // succeeds, so the panel opens; the fetch stops at the site's check without a message.
    server.reply("", {500, "down"});
    open();
    EXPECT_TRUE(shown("requestCoinPanel"));
    EXPECT_EQ(posts("all_money_requests.php"), 0u);
    EXPECT_FALSE(loading());
    EXPECT_EQ(message(), "");
}

// Account 77 opens its history (its fetch answered at once, or only after the next opening),
// logs out, account 88 logs in and opens the history while the history's site cannot be reached.
void nextAccountOpensTheHistoryOffline(History& h, bool answeredLate) {
    // Opened from the start when the list is to come at once; otherwise shut until 88 has the
    // history on screen.
    testing_support::ReplyGate gate(!answeredLate);
    const std::string list = history(request("1", "10", "UTR-77", "PENDING", "2021-01-01 10:00"));
    h.server.handle("all_money_requests.php", [list, wait = gate.waiter()](const auto&) {
        wait();
        return testing_support::Reply{200, list};
    });
    h.tap("AddCoinsButton");
    h.answered();
    h.game.runFor(0.25);
    h.tap("OpenMoneyRequestButton");
    ASSERT_TRUE(h.until([&] { return h.posts("all_money_requests.php") == 1; }));
    // In the prompt case the row must be on screen before 77 leaves, so that there is something to
    // hide later. In the late case the indicator shows that the fetch is still waiting.
    ASSERT_TRUE(h.until([&] { h.game.runFrames(1); return !answeredLate ? h.rows().size() == 1 : h.loading(); }));
    h.tap("CancelMoneyRequestPanelButton");
    h.game.runFor(0.3);
    h.tap("CancelPurchaserPanelButton");
    h.game.runFor(0.3);
    // A fatal assertion inside logOut() returns from logOut() alone; the wrapper ends this
    // function too.
    ASSERT_NO_FATAL_FAILURE(h.logOut());
    ASSERT_NO_FATAL_FAILURE(h.logInAsMira());

    // Taken down only after the login, and only for the history's site: the store still needs its
    // probe to open.
    h.server.reply("", {500, "down"});
    h.tap("AddCoinsButton");
    ASSERT_TRUE(h.until([&] { h.game.runFrames(1); return h.shown("AddCoinsPanel"); }));
    h.game.runFor(0.25);
    h.tap("OpenMoneyRequestButton");
    ASSERT_TRUE(h.until([&] { h.game.runFrames(1); return h.shown("requestCoinPanel"); }));
    // In the late case this releases 77's list while 88 is looking at the history; in the other
    // the gate is already open.
    gate.open();
    h.answered();
    h.game.runFor(0.25);
}

// The one request counted is 77's own, made before the logout. NoDataContainer stays hidden too,
// since nothing was learned about 88's requests.
void expectNothingOfTheEarlierAccount(History& h) {
    EXPECT_EQ(h.posts("all_money_requests.php"), 1u) << "nothing is fetched for the new account";
    EXPECT_TRUE(h.rows().empty()) << "the logged-out account's requests stay hidden";
    EXPECT_FALSE(h.shown("NoDataContainer"));
    EXPECT_FALSE(h.loading());
}

TEST_F(History, AnotherAccountLoggedInSinceSeesNoneOfTheEarlierList) {
    nextAccountOpensTheHistoryOffline(*this, false);
    expectNothingOfTheEarlierAccount(*this);
}

TEST_F(History, AnEarlierAccountsListAnsweredLateIsNotShownToTheNextOne) {
    nextAccountOpensTheHistoryOffline(*this, true);
    expectNothingOfTheEarlierAccount(*this);
}

struct EmptyOrFailed {
    const char* name;
    int status;
    std::string body;
    bool noData;
};

// NoDataContainer stands for a successful answer with no requests. An HTTP error and a refusal,
// whose list is empty as well, leave it hidden and raise no message.
TEST_F(History, AnEmptyListShowsNoDataAndAFailedFetchHidesTheIndicator) {
    const EmptyOrFailed cases[] = {
        {"empty list", 200, history(""), true},
        {"http error", 500, "down", false},
        {"refusal", 200, history("", "err"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("all_money_requests.php", {c.status, c.body});
        open();
        EXPECT_TRUE(rows().empty());
        EXPECT_EQ(shown("NoDataContainer"), c.noData);
        EXPECT_FALSE(loading());
        EXPECT_EQ(message(), "");
        tap("CancelMoneyRequestPanelButton");
        game.runFor(0.3);
        tap("CancelPurchaserPanelButton");
        game.runFor(0.3);
    }
}

}  // namespace
}  // namespace mainscene_testing
