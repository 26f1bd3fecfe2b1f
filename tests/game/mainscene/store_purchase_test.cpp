/*
 * Exercises the store from tap to credited pack: its panels, tabs and toasts, and the path of a
 * purchase from LocalPurchaseService through StoreCredit to update_coins_new.php. A delivered pack
 * is credited by a connection probe followed by a post, and a successful answer confirms the
 * purchase and clears its owed record. When the probe or the post fails, the pack stays owed and
 * pending until it is retried. The tests interrupt that path with slow probes, gated replies,
 * restarts and changes of account, and check that a pack is credited once and for its own buyer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/store/store_credit.hpp"
#include "platform/purchase/purchase_service.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace mainscene_testing {
namespace {

struct Store : testing::Test, Menus {
    // Looked up through the current app at each call, so tests can go on using service() and
    // credit() after a restart.
    platform::LocalPurchaseService& service() { return platform::LocalPurchaseService::of(game.app()); }
    game::StoreCredit& credit() { return game::StoreCredit::of(game.app()); }
    // The probe must be answering, or the panel stays shut. The 0.25 s outlast the opening
    // animation, so a test starts with a panel at rest.
    void openStore() {
        tap("AddCoinsButton");
        answered();
        game.runFor(0.25);
        ASSERT_TRUE(shown("AddCoinsPanel"));
    }
    // Waits until the server has answered, so the credit has been tried by the time it returns.
    // Tests that must act in between tap the Buy_ button themselves.
    void buy(const std::string& planTag) {
        tap("Buy_" + planTag);
        answered();
    }
    // Empty while AlertMessage is hidden, whatever text it still holds; an empty result therefore
    // means no toast on screen.
    std::string toast() { return shown("AlertMessage") ? text("AlertMessage") : ""; }
    bool interactable(const char* tab) { return game.component<engine::Button>(tab).interactable; }
    // Whether a list's slide-in animation is running.
    bool sliding(const char* list) { return game.component<engine::Animator>(list).enabled; }
    // A new run of the app on the same data folder, its main scene started and settled.
    void restartAndLaunch() {
        // The new app must be pointed at the test's server before launch() sends its first
        // requests. The run and settle steps come twice so that requests set off by the first
        // answers are answered as well.
        game.restart();
        useBackend(game);
        launch();
        game.runFor(0.3);
        settle();
        game.runFor(0.3);
        settle();
    }
};

// The store opens on the coins tab, whose button is not tappable: its plans show at once.
// Each tab shows its two plans' slots and none of the five empty ones.
TEST_F(Store, TheStoreOpensOnTheCoinsTabWithItsPlansShown) {
    openStore();
    EXPECT_TRUE(shown("CoinsContainer"));
    EXPECT_FALSE(game.component<engine::Button>("CoinsTab").interactable);
    EXPECT_EQ(text("AmountPlan1") + "|" + text("AmountPlan2") + "|" + text("CoinsCountPlan1") + "|" +
                  text("CoinsCountPlan2"),
              "90|350|10,000|50,000");
    // One digit per slot, 1 for shown: 1100000 is plans 1 and 2 with the other five hidden. Coin
    // slots have no suffix, diamond slots end in Diamonds.
    const auto slots = [&](const std::string& suffix) {
        std::string out;
        for (int i = 1; i <= 7; ++i) out += shown("ContainerImagePlan" + std::to_string(i) + suffix) ? "1" : "0";
        return out;
    };
    EXPECT_EQ(slots(""), "1100000");
    tap("DiamondsTab");
    EXPECT_EQ(slots("Diamonds"), "1100000");
}

TEST_F(Store, TabsWriteSlotsOneAndTwoAndSwapInteractableOneSecondLater) {
    openStore();
    game.component<engine::Text>("AmountPlan3").text = "scene's own";
    tap("DiamondsTab");
    EXPECT_EQ(text("DiamondAmountPlan1") + "|" + text("DiamondAmountPlan2") + "|" + text("DiamondsCountPlan1") + "|" +
                  text("DiamondsCountPlan2"),
              "90|170|60|130");
    EXPECT_TRUE(shown("DiamondsContainer"));
    EXPECT_FALSE(shown("CoinsContainer"));
    // 0.9 s after the press the tab can still be tapped; at 1.05 s the swap has happened. The
    // plans themselves are written at the press.
    game.runFor(0.9);
    EXPECT_TRUE(interactable("DiamondsTab"));
    game.runFor(0.15);
    EXPECT_FALSE(interactable("DiamondsTab"));
    EXPECT_TRUE(interactable("CoinsTab"));
    tap("CoinsTab");
    EXPECT_EQ(text("AmountPlan1") + "|" + text("AmountPlan2") + "|" + text("CoinsCountPlan1") + "|" +
                  text("CoinsCountPlan2"),
              "90|350|10,000|50,000");
    EXPECT_EQ(text("AmountPlan3"), "scene's own");
    game.runFor(1.05);
    EXPECT_FALSE(interactable("CoinsTab"));
    EXPECT_TRUE(interactable("DiamondsTab"));
}

// Each press slides its list in for one second; a tab pressed again within that second
// slides for a full second from the later press.
TEST_F(Store, ATabPressedAgainWithinItsSecondSlidesAFullSecondFromTheLaterPress) {
    openStore();
    game.runFor(1.05);
    tap("DiamondsTab");
    EXPECT_TRUE(sliding("ScrollViewDiamonds"));
    game.runFor(0.5);
    tap("DiamondsTab");
    game.runFor(0.6);  // past the first press's second
    EXPECT_TRUE(shown("DiamondsContainer"));
    EXPECT_TRUE(sliding("ScrollViewDiamonds"));
    EXPECT_TRUE(interactable("DiamondsTab"));
    // The checks above stand 0.5 + 0.6 = 1.1 s after the first press but only 0.6 s after the
    // second; this step brings the second to 1.1 s as well.
    game.runFor(0.5);
    EXPECT_FALSE(sliding("ScrollViewDiamonds"));
    EXPECT_TRUE(interactable("CoinsTab"));
    EXPECT_FALSE(interactable("DiamondsTab"));
}

// The store closed within the second after a tab press: on its next opening the other tab
// can be pressed and the shown one cannot.
TEST_F(Store, ATabPressedJustBeforeClosingTheStoreLeavesTheOtherTabPressable) {
    openStore();
    tap("DiamondsTab");
    // The press's second is cut off at 0.3 s; the rest of it passes with the store closed, so the
    // swap of the buttons cannot depend on the panel staying open.
    game.runFor(0.3);
    tap("CancelPurchaserPanelButton");
    game.runFor(1.0);
    openStore();
    EXPECT_TRUE(shown("DiamondsContainer"));
    EXPECT_TRUE(interactable("CoinsTab"));
    EXPECT_FALSE(interactable("DiamondsTab"));
    EXPECT_FALSE(game.component<engine::Animator>("ScrollViewDiamonds").enabled);
    tap("CoinsTab");
    EXPECT_EQ(text("AmountPlan2"), "350");
}

TEST_F(Store, TheStoreOpensOnlyWithAConnectionAndClicksThroughItsOwnSource) {
    server.reply("probe", {500, "down"});
    tap("AddCoinsButton");
    answered();
    EXPECT_EQ(message(), "Oops, no Internet Connection!");
    EXPECT_FALSE(shown("AddCoinsPanel"));
    tap("CancelNoInternetButton");
    game.runFor(0.3);
    server.reply("probe", {200, "ok"});
    const int before = clicks();
    tap("AddCoinsButton");
    answered();
    EXPECT_TRUE(shown("AddCoinsPanel"));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(game.component<engine::AudioSource>("StoreSound").clip, "Audio/buttonclick1");
    auto& animator = game.component<engine::Animator>("AddCoinsPanel");
    EXPECT_TRUE(animator.enabled);
    game.runFor(0.21);
    EXPECT_FALSE(animator.enabled);
    tap("CancelPurchaserPanelButton");
    EXPECT_EQ(clicks(), before + 2);
    game.runFor(0.21);
    EXPECT_FALSE(shown("AddCoinsPanel"));
}


// The store, the top-up history and the top-up form, each opened again while it closes.
TEST_F(Store, AStoreScreenOpenedAgainWhileItClosesStaysOpenAndClosesLater) {
    struct Case {
        const char *open, *cancel, *panel;
        double closing;
    };
    const Case cases[] = {
        {"AddCoinsButton", "CancelPurchaserPanelButton", "AddCoinsPanel", 0.2},
        {"OpenMoneyRequestButton", "CancelMoneyRequestPanelButton", "requestCoinPanel", 0.2},
        {"OpenTopUpButton", "CancelTopUpButton", "PurchaserPanel", 0.25},
    };
    openStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        tap(c.open);
        answered();
        game.runFor(0.3);
        ASSERT_TRUE(shown(c.panel));
        tap(c.cancel);
        // Tapped before any time passes, so the closing begun by the cancel is still pending. The
        // 0.3 s below outlast the longest closing, 0.25 s, so a leftover hide would show up.
        tap(c.open);
        answered();
        game.runFor(0.3);
        EXPECT_TRUE(shown(c.panel)) << "the earlier closing does not hide it";
        EXPECT_FALSE(game.component<engine::Animator>(c.panel).enabled);
        tap(c.cancel);
        game.runFor(c.closing);
        EXPECT_FALSE(shown(c.panel));
        // The first case ends with the store itself closed; the next two need it open again.
        if (c.panel == std::string("AddCoinsPanel")) openStore();
    }
}
// The store's entry and its history's entry tapped again while their connection check runs.
TEST_F(Store, AStoreEntryTappedAgainWhileItsCheckRunsOpensOnce) {
    struct Case {
        const char *entry, *panel, *speaker;
    };
    const Case cases[] = {
        {"AddCoinsButton", "AddCoinsPanel", "StoreSound"},
        {"OpenMoneyRequestButton", "requestCoinPanel", "CoinsRequestSound"},
    };
    server.reply("", {200, "site"});  // the history fetch's own check
    server.reply("all_money_requests.php", {200, R"({"res":"success","message":"list","requests":[]})"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // The 0.3 s delay keeps the check running through both taps, so the second tap finds one
        // under way and must not start another.
        server.reply("probe", {200, "ok", 0.3});
        server.clearRequests();
        game.audio().clear();
        tap(c.entry);
        tap(c.entry);
        answered();
        game.runFor(0.3);
        answered();
        EXPECT_TRUE(shown(c.panel));
        EXPECT_EQ(posts("probe"), 1u);
        int clicks = 0;
        for (const auto& p : game.audio().played())
            if (p.source == c.speaker) ++clicks;
        EXPECT_EQ(clicks, 1) << "opened once";
        server.reply("probe", {200, "ok"});
    }
    EXPECT_EQ(posts("all_money_requests.php"), 1u) << "the history is fetched once";
}

// Another screen opened, or the menu left, while the store's connection check runs.
TEST_F(Store, AScreenOpenedOrTheMenuLeftWhileTheStoresCheckRunsKeepsItShut) {
    // meanwhile acts on the fixture while the probe is held back; shownInstead is the screen that
    // must be up afterwards.
    struct Case {
        const char* what;
        void (*meanwhile)(Store&);
        const char* shownInstead;
    };
    // Logging out comes last because it leaves no menu to tap AddCoinsButton in for a further
    // case.
    const Case cases[] = {
        {"statistics opened", [](Store& s) { s.tap("StatisticsButton"); }, "StatisticsPanel"},
        {"logged out",
         [](Store& s) {
             s.tap("SettingsButton");
             s.tap("LogoutButton");
         },
         "LoginCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.reply("probe", {200, "ok", 0.3});
        tap("AddCoinsButton");
        c.meanwhile(*this);
        answered();
        game.runFor(0.3);
        answered();
        // Reads the panel's own flag: after the logout the login canvas is up, and a panel
        // switched on beneath it must be noticed too.
        EXPECT_FALSE(game.object("AddCoinsPanel").activeSelf());
        EXPECT_TRUE(shown(c.shownInstead));
        EXPECT_EQ(message(), "");
        if (shown("StatisticsPanel")) tap("CancelStatisticsButton");
        game.runFor(0.3);
    }
}

// A screen whose closing is still under way when the store's check answers is going, not
// open: the store opens, and the closed screen is gone once its closing ends.
TEST_F(Store, AScreenStillClosingWhenTheStoresCheckAnswersLetsTheStoreOpen) {
    const char* const screens[][3] = {
        {"StatisticsButton", "CancelStatisticsButton", "StatisticsPanel"},
        {"SettingsButton", "CancelSettingsButton", "settingsPanel"},
    };
    for (const auto& [open, close, screen] : screens) {
        SCOPED_TRACE(screen);
        tap(open);
        game.runFor(0.3);
        ASSERT_TRUE(shown(screen));
        // Close and store entry are tapped back to back, so the screen is still active when the
        // probe answers. The assertion below makes sure of it, as the case would prove nothing
        // otherwise.
        tap(close);
        tap("AddCoinsButton");
        answered();
        ASSERT_TRUE(game.object(screen).activeSelf()) << "the check answered after the closing";
        game.runFor(0.3);
        EXPECT_TRUE(shown("AddCoinsPanel"));
        EXPECT_FALSE(shown(screen));
        tap("CancelPurchaserPanelButton");
        game.runFor(0.3);
    }
}

// tag completes the name of the Buy_ button. coins and price are the posted form values, without
// the thousands separator that the toast has; the toast's missing space before Purchased is part
// of the expected text.
struct PlanCase {
    const char* tag;
    const char* product;
    const char* coins;
    const char* coinType;
    const char* price;
    const char* toast;
};

TEST_F(Store, EachPlanPostsItsCreditThenConfirmsAndToasts) {
    const PlanCase cases[] = {
        {"coinsPlan1", "com.vormet.quistel.90.coins", "10000", "coin", "90", "10,000 CoinsPurchased Successfully!"},
        {"coinsPlan2", "com.vormet.quistel.350.coins", "50000", "coin", "350", "50,000 CoinsPurchased Successfully!"},
        {"diamondsPlan1", "com.vormet.quistel.90.diamonds", "60", "diamond", "90", "60 DiamondsPurchased Successfully!"},
        {"diamondsPlan2", "com.vormet.quistel.170.diamonds", "130", "diamond", "170",
         "130 DiamondsPurchased Successfully!"},
    };
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        server.clearRequests();
        // Each round starts from 120 coins redrawn in the header. Without this the header would
        // still show the last round's credited amount and the comparison after the purchase could
        // not see a change.
        game.store().setString("coins", "120");
        game.object("MainSceneController").get<game::MainSceneController>()->refreshUserInfo();
        const std::string header = text("CoinsAmount");
        openStore();
        // The store reopens on the tab used last, so the second diamond round already has its
        // container up and its tab may not be tappable.
        if (std::string(c.tag).starts_with("diamonds") && !shown("DiamondsContainer")) tap("DiamondsTab");
        buy(c.tag);
        ASSERT_EQ(posts("update_coins_new.php"), 1u);
        const auto form = server.requestsTo("update_coins_new.php")[0];
        ASSERT_FALSE(service().confirmed().empty());
        const auto& tx = service().confirmed().back();
        EXPECT_EQ(tx.productId, c.product);
        EXPECT_EQ(form.field("coins_amount"), c.coins);
        EXPECT_EQ(form.field("tx_type"), "purchased");
        EXPECT_EQ(form.field("winnerType"), "none");
        EXPECT_EQ(form.field("coinType"), c.coinType);
        EXPECT_EQ(form.field("payment_id"), tx.transactionID);
        EXPECT_EQ(form.field("payment_receipt"), tx.receipt);
        EXPECT_EQ(form.field("payment_amount"), c.price);
        EXPECT_EQ(form.field("u_id"), "");
        EXPECT_TRUE(service().pending().empty());
        EXPECT_TRUE(credit().owed().empty());
        EXPECT_EQ(toast(), c.toast);
        // The stored balance is the one the server answered, kept as text with its leading zeros,
        // not 120 plus the plan's coins.
        EXPECT_EQ(game.store().getString("coins"), "00450");
        EXPECT_NE(text("CoinsAmount"), header);
        EXPECT_FALSE(game.log().contains(tx.receipt));
        EXPECT_FALSE(game.log().contains(tx.transactionID));
        game.runFor(1.5);
        EXPECT_FALSE(shown("AddCoinsPanel"));
        EXPECT_EQ(toast(), "");
    }
}

TEST_F(Store, ToastShowsAbout1_45Seconds) {
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    openStore();
    tap("Buy_coinsPlan1");
    // The times below count from the toast's appearance, so nothing beyond that is waited for.
    ASSERT_TRUE(until([&] { return toast() != ""; }));
    auto& animator = game.component<engine::Animator>("AlertMessage");
    EXPECT_TRUE(animator.enabled);
    // Running time since the toast came up: at 0.26 s the opening animation is over, at 1.24 s the
    // toast rests, at 1.28 s its closing animation runs and at 1.49 s it is gone.
    game.runFor(0.26);
    EXPECT_FALSE(animator.enabled);
    game.runFor(0.98);
    EXPECT_FALSE(animator.enabled);
    game.runFor(0.04);
    EXPECT_TRUE(animator.enabled);
    EXPECT_NE(toast(), "");
    game.runFor(0.21);
    EXPECT_EQ(toast(), "");
}

// A toast shown while an earlier one is still up or closing gets its own full time.
TEST_F(Store, ASecondToastShowsItsFullTimeWhateverTheFirstOneLeftScheduled) {
    openStore();
    // At 0.5 s the first toast is still up; at 1.3 s it is closing. The second is checked 1.2 s
    // after it appeared, by when the first one's hide at about 1.45 s has passed in both rounds,
    // and it must be gone at 1.7 s.
    for (const double gap : {0.5, 1.3}) {
        SCOPED_TRACE(gap);
        // Failed purchases leave the store open for the next one, and their two reasons tell the
        // toasts apart.
        service().failNextPurchase("UserCancelled");
        buy("coinsPlan1");
        ASSERT_EQ(toast(), "Purchase Failed:UserCancelled");
        game.runFor(gap);
        service().failNextPurchase("PaymentDeclined");
        buy("coinsPlan1");
        ASSERT_EQ(toast(), "Purchase Failed:PaymentDeclined");
        game.runFor(1.2);
        EXPECT_EQ(toast(), "Purchase Failed:PaymentDeclined");
        game.runFor(0.5);
        EXPECT_EQ(toast(), "");
    }
}

TEST_F(Store, DeliveredProductsAreCreditedByTheirOwnPlan) {
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    openStore();
    // None pressed in this run: a pack from elsewhere is credited by its own plan.
    service().deliverUnstarted("com.vormet.quistel.170.diamonds");
    game.runFrames(2);
    answered();
    ASSERT_EQ(posts("update_coins_new.php"), 1u);
    EXPECT_EQ(server.requestsTo("update_coins_new.php")[0].field("coins_amount"), "130");
    // Another plan than the one pressed last.
    buy("coinsPlan2");
    service().deliverUnstarted("com.vormet.quistel.90.coins");
    game.runFrames(2);
    answered();
    // The requests are not cleared in this test, so they list the packs in order: 130 diamonds,
    // the 50,000 coins bought by tap and the 10,000 coins delivered after that tap. Crediting the
    // third by the last pressed button would have posted 50000 again.
    const auto forms = server.requestsTo("update_coins_new.php");
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[1].field("coins_amount"), "50000");
    EXPECT_EQ(forms[2].field("coins_amount"), "10000");
    EXPECT_EQ(service().confirmed().size(), 3u);
    // An id outside the table: completed, nothing posted.
    service().deliverUnstarted("com.other.product");
    game.runFrames(2);
    answered();
    EXPECT_EQ(posts("update_coins_new.php"), 3u);
    ASSERT_EQ(service().completed().size(), 1u);
    EXPECT_TRUE(game.log().contains("Unrecognized product: 'com.other.product'"));
}

TEST_F(Store, AFailedPurchaseToastsItsReasonAndAnUnavailablePlanOnlyLogs) {
    openStore();
    service().failNextPurchase("UserCancelled");
    buy("coinsPlan1");
    EXPECT_EQ(toast(), "Purchase Failed:UserCancelled");
    EXPECT_TRUE(shown("AddCoinsPanel"));
    EXPECT_EQ(posts("update_coins_new.php"), 0u);
    service().setAvailable("com.vormet.quistel.90.coins", false);
    game.log().clear();
    buy("coinsPlan1");
    EXPECT_TRUE(game.log().contains("either is not found or is not available for purchase"));
    // Still the one from the failed purchase: a plan that is not available starts none.
    EXPECT_TRUE(service().started().size() == 1u);
}

TEST_F(Store, AFailedInitialisationRefusesPlansUntilTheNextMainSceneInitialises) {
    game.restart();
    auto& settings = game::BuildSettings::of(game.app());
    settings.set("API_PATH", server.root() + "api/");
    settings.set("probeUrl", server.root() + "probe");
    // The failure has to be set before launch(), because the purchase service is initialised when
    // the main scene starts.
    service().setInitializeFailure("NoProductsAvailable");
    launch();
    game.runFor(0.3);
    settle();
    game.runFor(0.3);
    EXPECT_TRUE(game.log().contains("NoProductsAvailable"));
    openStore();
    buy("coinsPlan1");
    EXPECT_TRUE(game.log().contains("BuyProductID FAIL. Not initialized."));
    EXPECT_TRUE(service().started().empty());
    EXPECT_EQ(toast(), "");
    service().setInitializeFailure("");
    // Loading the main scene again makes the second attempt; the count of 2 takes in the failed
    // one.
    game.load("MainScene");
    game.runFrames(3);
    EXPECT_EQ(service().initializations(), 2);
    EXPECT_TRUE(credit().isInitialized());
}

// probeDown fails the connection check ahead of the post, so the scripted status and body are not
// reached.
struct FailCase {
    const char* name;
    int status;
    std::string body;
    bool probeDown;
};

TEST_F(Store, AFailedCreditStaysOwedPendingAndIsRetriedAfterARestart) {
    const FailCase cases[] = {
        {"refusal", 200, reply("err", "no"), false},
        {"http error", 500, "oops", false},
        {"no connection", 200, reply("success", "ok"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.reply("update_coins_new.php", {c.status, c.body});
        const std::string coinsBefore = game.store().getString("coins");
        openStore();
        // Only now, with the store open: its entry needs the same probe.
        if (c.probeDown) server.reply("probe", {500, "down"});
        buy("coinsPlan1");
        answered();
        // A refusal and an HTTP error are known only after the post; a failed probe prevents it.
        // The outcome is the same in each case: no toast, store open, balance unchanged, pack
        // still owed.
        EXPECT_EQ(posts("update_coins_new.php"), c.probeDown ? 0u : 1u);
        ASSERT_FALSE(service().pending().empty());
        EXPECT_FALSE(credit().owed().empty());
        EXPECT_EQ(toast(), "");
        EXPECT_TRUE(shown("AddCoinsPanel"));
        EXPECT_EQ(game.store().getString("coins"), coinsBefore);
        server.reply("probe", {200, "ok"});
        tap("CancelPurchaserPanelButton");
        game.runFor(0.3);
    }
    // Three owed; a restart posts each once more with its own payment id and receipt.
    const auto owed = credit().owed();
    ASSERT_EQ(owed.size(), 3u);
    server.clearRequests();
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    restartAndLaunch();
    const auto forms = server.requestsTo("update_coins_new.php");
    // Each pack is on the owed list and also pending at the service, which delivers it again in a
    // new run. Three posts, not six, show that the two routes do not double a credit.
    ASSERT_EQ(forms.size(), 3u);
    for (const auto& o : owed) {
        int matching = 0;
        for (const auto& f : forms)
            if (f.field("payment_id") == o.transactionID && f.field("payment_receipt") == o.receipt) ++matching;
        EXPECT_EQ(matching, 1) << o.transactionID;
    }
    EXPECT_TRUE(service().pending().empty());
    EXPECT_TRUE(credit().owed().empty());
    EXPECT_FALSE(game.log().contains(owed[0].receipt));
}

// The app is killed just after a pack's credit went through: its next run neither lists the
// pack as owed nor posts it again.
TEST_F(Store, ACreditedPackIsOffTheOwedListOnDiskAtOnce) {
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    openStore();
    buy("coinsPlan1");
    answered();
    ASSERT_EQ(posts("update_coins_new.php"), 1u);
    ASSERT_TRUE(credit().owed().empty());

    auto next = killedAndStarted();
    // Read before the main scene loads, so the empty list comes from the earlier run's writing and
    // not from a retry in this one.
    EXPECT_EQ(next->store().getString("purchase_credits_owed"), "[]");
    next->load("MainScene");
    next->runFor(1.0);
    ASSERT_TRUE(testing_support::runUntil(*next, [&] {
        const auto* http = next->app().find<platform::HttpClient>();
        return !http || http->inFlight() == 0;
    }));
    EXPECT_EQ(posts("update_coins_new.php"), 1u);
}

// A pack delivered while nobody is logged in is credited to the device; the account its answer
// carries is not stored, and the login screen stays.
TEST_F(Store, APackCreditedWhileLoggedOutLogsNobodyIn) {
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    ASSERT_NO_FATAL_FAILURE(logOut());
    service().deliverUnstarted("com.vormet.quistel.90.coins");
    answered();
    EXPECT_EQ(posts("update_coins_new.php"), 1u);
    EXPECT_TRUE(credit().owed().empty());
    EXPECT_EQ(game.store().getString("isLoggedIn"), "false");
    EXPECT_EQ(canvas(), "LoginCanvas");
}

// Account 77's pack stays owed; 77 logs out and 88 logs in: the owed credit waits for 77,
// and 88's account is not replaced by what the credit's answer carries.
TEST_F(Store, AnOwedPackWaitsForTheAccountThatBoughtIt) {
    openStore();
    // Taken down after the store has opened and before the purchase, so the credit stops ahead of
    // its post and the pack stays owed to 77. It comes back for the logout and login that follow.
    server.reply("probe", {500, "down"});
    buy("coinsPlan1");
    server.reply("probe", {200, "ok"});
    ASSERT_EQ(credit().owed().size(), 1u);
    tap("CancelPurchaserPanelButton");
    game.runFor(0.3);
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_NO_FATAL_FAILURE(logInAsMira());

    server.clearRequests();
    // The server would accept the credit now, so zero posts can only come from the check of the
    // buyer.
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    credit().retryOwed();  // as when a main scene starts
    answered();
    EXPECT_EQ(posts("update_coins_new.php"), 0u) << "not credited while another account is logged in";
    EXPECT_EQ(credit().owed().size(), 1u);
    EXPECT_EQ(game.store().getString("u_id"), "88");
    EXPECT_EQ(text("username"), "Mira");

    // A new run delivers the pending purchase again while 88 is logged in: it is still 77's.
    server.reply("checkGuestLoginNew.php",
                 {200, R"({"res":"success","message":"ok","user_info":{"u_id":"88","u_f_name":"Mira"}})"});
    // The guest login above answers as 88, so the restarted run starts in Mira's account while the
    // service still holds 77's purchase.
    restartAndLaunch();
    ASSERT_EQ(game.store().getString("u_id"), "88");
    EXPECT_EQ(posts("update_coins_new.php"), 0u) << "not credited when delivered again to another account";
    ASSERT_EQ(credit().owed().size(), 1u);
    EXPECT_EQ(credit().owed()[0].uId, "77");

    logOut();
    server.reply("login.php", {200, reply("success", "hi")});
    game.component<engine::InputField>("loginMobileNumber").setText("9876543210");
    game.component<engine::InputField>("loginPassword").setText("secret1");
    tap("LoginButton");
    ASSERT_TRUE(until([&] { game.runFrames(1); return canvas() == "MainCanvas"; }));
    ASSERT_EQ(game.store().getString("u_id"), "77");
    credit().retryOwed();
    answered();
    // Counted since the clearing before 88's first retry, so this is the sole post in the whole
    // exchange.
    EXPECT_EQ(posts("update_coins_new.php"), 1u) << "credited once its buyer is back";
    EXPECT_TRUE(credit().owed().empty());
    EXPECT_TRUE(service().pending().empty());
}

// Asha's pack is credited only after she has logged out and Mira has opened her own store:
// the answer neither closes Mira's store nor tells her of a purchase she did not make.
TEST_F(Store, ACreditAnsweredAfterAnotherLoginLeavesTheNextAccountsStore) {
    testing_support::ReplyGate gate;
    server.handle("update_coins_new.php", [wait = gate.waiter()](const testing_support::ReceivedRequest&) {
        wait();
        return testing_support::Reply{200, reply("success", "credited")};
    });
    openStore();
    // Not buy(): its answered() would wait for the credit that the gate holds.
    tap("Buy_coinsPlan1");
    ASSERT_TRUE(until([&] { game.runFrames(1); return posts("update_coins_new.php") == 1; }));
    tap("CancelPurchaserPanelButton");
    game.runFor(0.3);
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_NO_FATAL_FAILURE(logInAsMira());
    tap("AddCoinsButton");  // the credit is still in flight: no settling
    ASSERT_TRUE(until([&] { game.runFrames(1); return shown("AddCoinsPanel"); }));
    game.runFor(0.25);

    // Asha's credit is answered with Mira's store on screen. StoreCredit still settles the pack,
    // but what belongs to the buyer's screen and account is left undone.
    gate.open();
    answered();
    EXPECT_TRUE(credit().owed().empty()) << "the pack is still credited";
    EXPECT_EQ(service().confirmed().size(), 1u);
    EXPECT_EQ(toast(), "");
    game.runFor(0.3);
    EXPECT_TRUE(shown("AddCoinsPanel")) << "closed by another account's credit";
    EXPECT_EQ(game.store().getString("u_id"), "88");
    EXPECT_EQ(text("username"), "Mira");
}

// Asha logs out and Mira logs in while the probe before Asha's pack credit runs: the pack is
// not posted under Mira's login; it stays owed to Asha.
TEST_F(Store, APackWhoseBuyerLoggedOutDuringItsProbeWaitsForTheBuyer) {
    testing_support::ReplyGate gate;
    auto probes = std::make_shared<std::atomic<int>>(0);
    openStore();
    // Installed after openStore(), so the first probe counted is the credit's and not the store
    // entry's. Later probes pass at once and do not hold up the change of account.
    server.handle("probe", [probes, wait = gate.waiter()](const testing_support::ReceivedRequest&) {
        if (++*probes == 1) wait();
        return testing_support::Reply{200, "ok"};
    });
    tap("Buy_coinsPlan1");
    ASSERT_TRUE(until([&] { game.runFrames(1); return *probes == 1; }));
    tap("CancelPurchaserPanelButton");
    game.runFor(0.3);
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_NO_FATAL_FAILURE(logInAsMira());

    gate.open();
    answered();
    EXPECT_EQ(posts("update_coins_new.php"), 0u);
    // The buyer has to be compared once the probe has answered: the pack was bought under 77 and
    // is refused under 88. It also remains pending, so a later run delivers it again.
    ASSERT_EQ(credit().owed().size(), 1u);
    EXPECT_EQ(credit().owed()[0].uId, "77");
    EXPECT_EQ(service().pending().size(), 1u);
    EXPECT_EQ(game.store().getString("u_id"), "88");
}

TEST_F(Store, ASecondDeliveryDuringTheFirstProbeKeepsItsOwnValues) {
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    openStore();
    tap("Buy_coinsPlan1");
    game.runFrames(2);  // delivered, its probe under way
    service().deliverUnstarted("com.vormet.quistel.90.diamonds");
    game.runFrames(1);
    answered();
    const auto forms = server.requestsTo("update_coins_new.php");
    ASSERT_EQ(forms.size(), 2u);
    ASSERT_EQ(service().confirmed().size(), 2u);
    // Form and transaction are paired by payment id, not by position, since the two credits
    // overlap and may finish in either order. Each form must carry the receipt and coin type of
    // its own transaction.
    for (size_t i = 0; i < 2; ++i) {
        const auto& tx = service().confirmed()[i];
        bool found = false;
        for (const auto& f : forms)
            if (f.field("payment_id") == tx.transactionID) {
                found = true;
                EXPECT_EQ(f.field("payment_receipt"), tx.receipt);
                EXPECT_EQ(f.field("coinType"), tx.productId.ends_with("coins") ? "coin" : "diamond");
            }
        EXPECT_TRUE(found);
    }
}

// Records this code cannot read stay as written when a credit or a delivery rewrites the list.
TEST_F(Store, AMalformedOwedRecordIsSkippedAndTheOthersAreStillCredited) {
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    // Three entries that cannot be read as owed packs: a number where the transaction's text
    // belongs, an array as product with the rest missing, and a string in place of an object.
    const std::string unreadable =
        R"({"product":"com.vormet.quistel.90.coins","transaction":7,"receipt":"r1"},{"product":["x"]},"loose")";
    game.store().setString(
        "purchase_credits_owed",
        "[" + unreadable + R"(,{"product":"com.vormet.quistel.350.coins","transaction":"T2","receipt":"R2"}])");
    const auto owed = credit().owed();
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].transactionID, "T2");
    credit().retryOwed();
    answered();
    const auto forms = server.requestsTo("update_coins_new.php");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].field("payment_id"), "T2");
    EXPECT_EQ(forms[0].field("coins_amount"), "50000");
    EXPECT_TRUE(credit().owed().empty());
    // Compares parsed JSON, so spacing and the order of keys in the rewritten list do not matter;
    // the order of the entries does.
    const auto stored = [&] { return nlohmann::json::parse(game.store().getString("purchase_credits_owed")); };
    EXPECT_EQ(stored(), nlohmann::json::parse("[" + unreadable + "]"));
    // A pack delivered now joins them; once credited, it leaves them as they were.
    server.reply("update_coins_new.php", {200, reply("err", "later")});
    service().deliverUnstarted("com.vormet.quistel.90.diamonds");
    game.runFrames(2);
    answered();
    // The three unreadable entries plus the new pack, kept because its credit was refused.
    EXPECT_EQ(stored().size(), 4u);
    server.reply("update_coins_new.php", {200, reply("success", "credited")});
    credit().retryOwed();
    answered();
    EXPECT_EQ(stored(), nlohmann::json::parse("[" + unreadable + "]"));
}

}  // namespace
}  // namespace mainscene_testing
