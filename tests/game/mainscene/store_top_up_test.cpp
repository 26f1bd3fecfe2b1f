/*
 * Plays the top-up form in a running game against a test server and checks what is posted, which
 * message appears and whether the loading overlay closes. The TopUp fixture stores the account
 * details and leaves a test on the open form; helpers then type, pick a slip and submit. A submit
 * that passes the field check first asks "probe" for a connection and then posts to
 * add_money_api.php, so tests change either reply to steer the outcome. Tests about timing hold a
 * reply behind a gate, act while it is pending, then open the gate. Two further fixtures rerun a
 * pick and post with unusual data folders.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/widgets.hpp"
#include "game/mainscene/store/add_coins_controller.hpp"
#include "platform/picker/image_picker.hpp"
#include "platform/picture/picture.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace mainscene_testing {
namespace {

// Flat 8 x 8 blocks of distinct colours: JPEG keeps them within a few levels.
platform::Picture blocks(int w, int h) {
    // Four bytes per pixel. The cast to size_t comes first, so the product is not computed in int.
    platform::Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Red depends on the block column and green on the block row, both wrapped to a byte:
            // column 5 gives 300 % 256 = 44. Shifted or swapped blocks therefore show up as a
            // difference.
            px[0] = static_cast<uint8_t>((x / 8) * 60 % 256);
            px[1] = static_cast<uint8_t>((y / 8) * 90 % 256);
            px[2] = static_cast<uint8_t>(((x / 8) + (y / 8)) % 2 ? 220 : 30);
            // Opaque throughout, because JPEG stores no alpha and could not bring another value
            // back.
            px[3] = 255;
        }
    return p;
}

// Gives the largest difference in a single channel. Pictures of unequal size yield 256, one more
// than two bytes can differ by, so they fail whatever tolerance a test uses.
int maxDifference(const platform::Picture& a, const platform::Picture& b) {
    if (a.width != b.width || a.height != b.height) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

struct TopUp : testing::Test, Menus {
    explicit TopUp(testing_support::Harness::Options options = {}) : Menus(std::move(options)) {
        // The details are stored before the form is opened, because its labels are filled when it
        // first shows and not again later.
        store().setString("account_holder_name", "R Kumar");
        store().setString("bank_name", "Union Bank");
        store().setString("account_number", "0012");
        store().setString("ifsc_code", "UBIN01");
        store().setString("phonepe_googlepay", "98765");
        // Half a currency unit per coin, the rate behind the expected amounts below: 200 coins
        // cost 100.
        store().setString("coins_per_rupee", "0.5");
        store().setString("u_mobile", "9000000001");
        server.reply("add_money_api.php", {200, R"({"res":"success","message":"Request Added"})"});
        tap("AddCoinsButton");
        answered();
        game.runFor(0.25);
        tap("OpenTopUpButton");
        game.runFor(0.25);
    }
    platform::LocalImagePicker& picker() { return platform::LocalImagePicker::of(game.app()); }
    void type(const std::string& field, const std::string& value) {
        game.component<engine::InputField>(field).setText(value);
    }
    std::string amount() { return text("CoinsAmount_TopUp"); }
    std::string write(const std::string& name, const std::string& bytes) {
        const auto path = game.dataFolder() / name;
        // Binary mode keeps picture bytes from being altered as line ends. The unnamed stream is
        // destroyed at the end of this statement, so the file is closed before its path is handed
        // out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Opens the picker by its button and answers it with the path. The result says only that the
    // picker took the answer: a broken picture passes here too and fails later, on loading. A
    // failed ASSERT leaves this helper, not the calling test.
    void pick(const std::string& path) {
        tap("SelectPaymentSlipButton");
        ASSERT_TRUE(picker().pick(path));
        game.runFrames(2);
        answered();
    }
    void submit() {
        tap("SubmitTopUpButton");
        answered();
        game.runFor(0.3);
    }
    // Submit, with its connection check held back by `gate`; false if the check never came.
    bool submitHoldingTheCheck(testing_support::ReplyGate& gate) {
        // The handler blocks the server's reply until the gate opens, and it stays installed
        // afterwards. Callers open the gate and then set a plain "probe" reply again.
        server.handle("probe", [wait = gate.waiter()](const auto&) {
            wait();
            return testing_support::Reply{200, "ok"};
        });
        tap("SubmitTopUpButton");
        // Returns once the server has the request, while the reply is still held. At that point
        // the submit has passed its first field check but nothing has been posted.
        return testing_support::runUntil(game, [&] { return !server.requestsTo("probe").empty(); });
    }
    // The picture of the latest post.
    platform::Picture posted() {
        const auto forms = server.requestsTo("add_money_api.php");
        EXPECT_FALSE(forms.empty());
        // ASSERT macros need a void function, so this one records the failure with EXPECT and
        // returns early instead of calling back() on an empty list. The value_or calls below serve
        // the same end for a failed decode.
        if (forms.empty()) return {};
        const auto png = platform::fromBase64(forms.back().field("payment_slip_image"));
        EXPECT_TRUE(png);
        const auto picture = platform::decodePicture(png.value_or(""));
        EXPECT_TRUE(picture);
        return picture.value_or(platform::Picture{});
    }
};

TEST_F(TopUp, LabelsAreReadOnceWhenTheFormFirstShows) {
    EXPECT_EQ(text("holderName"), "R Kumar");
    EXPECT_EQ(text("bankName"), "Union Bank");
    EXPECT_EQ(text("accountNumber"), "0012");
    EXPECT_EQ(text("ifscCode"), "UBIN01");
    EXPECT_EQ(text("phoneOrGooglepayId"), "Phone or Google(Pay) Id : 98765");
    // Changed after the first show: reopening the form must still give the old bank name.
    store().setString("bank_name", "Later Bank");
    tap("CancelTopUpButton");
    game.runFor(0.3);
    tap("OpenTopUpButton");
    game.runFor(0.25);
    EXPECT_EQ(text("bankName"), "Union Bank");
}

TEST_F(TopUp, TheAmountLabelFollowsTheCoins) {
    struct Case {
        const char* coins;
        const char* amount;
    };
    // The order matters, since the rows share one label: "abc" expects the 2E+07 left by the row
    // before it. Large amounts keep seven digits, so 12345677 * 0.5 = 6172838.5 reads 6172838, and
    // 20000000.5 turns to exponent form.
    const Case cases[] = {
        {"200", "100"}, {"3", "1.5"}, {"-5", "Amount"}, {"", "Amount"}, {"12345677", "6172838"},
        {"40000001", "2E+07"}, {"abc", "2E+07"},  // not a number: kept
    };
    for (const auto& c : cases) {
        type("Coins_TopUp", c.coins);
        EXPECT_EQ(amount(), c.amount) << c.coins;
    }
}

TEST_F(TopUp, AnEmptyRateLeavesTheLabel) {
    store().setString("coins_per_rupee", "");
    // The fixture has already opened the form with a rate of 0.5, so the game is started anew to
    // meet the empty one.
    game.restart();
    // Fetched after the restart and filled before launch(), so that the new run sends its requests
    // to the test server.
    auto& settings = game::BuildSettings::of(game.app());
    settings.set("API_PATH", server.root() + "api/");
    settings.set("probeUrl", server.root() + "probe");
    launch();
    game.runFor(0.3);
    settle();
    game.runFor(0.3);
    tap("AddCoinsButton");
    answered();
    game.runFor(0.25);
    tap("OpenTopUpButton");
    game.runFor(0.25);
    type("Coins_TopUp", "200");
    EXPECT_EQ(amount(), "Amount");
}

TEST_F(TopUp, SubmitRefusesWhatIsNotWholeCoinsAPositiveRateAndAReference) {
    // With a good picture in place, a refusal below can only come from the coins, the rate or the
    // reference.
    pick(write("slip.png", platform::encodePng(blocks(16, 16))));
    struct Case {
        const char* name;
        const char* coins;
        const char* rate;
        const char* reference;
    };
    // Each row spoils one value and keeps the other two valid, so a refusal points at that value.
    const Case cases[] = {
        {"empty coins", "", "0.5", "UTR9"}, {"negative", "-5", "0.5", "UTR9"}, {"fraction", "2.5", "0.5", "UTR9"},
        {"zero", "0", "0.5", "UTR9"},       {"letters", "2x", "0.5", "UTR9"},  {"no reference", "200", "0.5", ""},
        {"no rate", "200", "", "UTR9"},     {"bad rate", "200", "x", "UTR9"},  {"zero rate", "200", "0", "UTR9"},
    };
    auto& form = game.component<game::AddCoinsController>("AddCoinsController");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on the controller itself, which gives each row its own rate without a restart.
        form.coins_per_rupee = c.rate;
        type("Coins_TopUp", c.coins);
        type("TransactionNumber_TopUp", c.reference);
        submit();
        EXPECT_EQ(message(), "Please Check All Fields Properly");
        tap("CancelNoInternetButton");
        game.runFor(0.3);
    }
    // Counted once after the loop: requests are not cleared between rows, so a post from any of
    // them would show here.
    EXPECT_EQ(posts("add_money_api.php"), 0u);
}

TEST_F(TopUp, WithoutAPictureNothingIsPosted) {
    type("Coins_TopUp", "200");
    type("TransactionNumber_TopUp", "UTR9");
    submit();
    EXPECT_EQ(message(), "Please Check All Fields Properly");
    EXPECT_EQ(posts("add_money_api.php"), 0u);
}

TEST_F(TopUp, ThePostCarriesTheComputedAmountAndThePictureAsPngBase64) {
    const platform::Picture fixture = blocks(24, 16);
    struct Case {
        const char* name;
        std::string bytes;
        int tolerance;
    };
    // PNG is lossless and must match exactly; JPEG shifts colours slightly even at quality 100,
    // hence the allowance of 6 levels.
    const Case cases[] = {
        {"png", platform::encodePng(fixture), 0},
        {"jpeg", platform::encodeJpeg(fixture, 100), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the count of one and the index 0 below refer to this round's post alone.
        server.clearRequests();
        pick(write(std::string("slip.") + c.name, c.bytes));
        type("Coins_TopUp", "300");
        // Written after the coins, as typing them would refresh the label. The post must still
        // carry 300 * 0.5 = 150, which shows the amount is computed from the coins and not read
        // from the label.
        game.component<engine::Text>("CoinsAmount_TopUp").text = "999";  // left from an earlier entry
        type("TransactionNumber_TopUp", "UTR42");
        submit();
        ASSERT_EQ(posts("add_money_api.php"), 1u);
        const auto form = server.requestsTo("add_money_api.php")[0];
        EXPECT_EQ(form.field("coin"), "300");
        EXPECT_EQ(form.field("amount_val"), "150");
        EXPECT_EQ(form.field("utr_number"), "UTR42");
        EXPECT_EQ(form.field("user_mobile"), "9000000001");
        EXPECT_LE(maxDifference(posted(), fixture), c.tolerance);
        EXPECT_EQ(message(), "Request Added");
        EXPECT_FALSE(shown("loadingModal"));
        EXPECT_TRUE(game.log().contains("checkInternetConnectionUpdateProfile"));
        // The encoded slip must not end up in the log.
        EXPECT_FALSE(game.log().contains(form.field("payment_slip_image")));
        // The form keeps what was entered.
        EXPECT_EQ(game.component<engine::InputField>("TransactionNumber_TopUp").text(), "UTR42");
        EXPECT_FALSE(game.component<engine::RawImage>("uploaded_image").texture.empty());
        tap("CancelNoInternetButton");
        game.runFor(0.3);
    }
}

TEST_F(TopUp, APictureIsFittedWithinTheMaximumSide) {
    EXPECT_EQ(picker().shown().size(), 0u);
    pick(write("big.png", platform::encodePng(blocks(640, 320))));
    ASSERT_EQ(picker().shown().size(), 1u);
    EXPECT_EQ(picker().shown()[0].title, "Select Image");
    EXPECT_EQ(picker().shown()[0].outputFileName, "payment_slip");
    EXPECT_EQ(picker().shown()[0].maxSize, 256);
    type("Coins_TopUp", "10");
    type("TransactionNumber_TopUp", "UTR1");
    submit();
    const auto p = posted();
    // The longer side shrinks from 640 to 256, a factor of 0.4, and the other follows from 320 to
    // 128, keeping the proportions.
    EXPECT_EQ(p.width, 256);
    EXPECT_EQ(p.height, 128);
}

TEST_F(TopUp, ACorruptFileOrACancelKeepsTheEarlierPicture) {
    pick(write("good.png", platform::encodePng(blocks(8, 8))));
    const std::string before = game.component<engine::RawImage>("uploaded_image").texture;
    ASSERT_FALSE(before.empty());
    // Declared ahead of the bad picks, because the load error is logged while pick() runs.
    game.expectErrors("Failed to load texture url:file://");
    std::string corrupt = platform::encodePng(blocks(8, 8));
    // Half a PNG still begins with a valid signature, so it fails during decoding, unlike the text
    // file below, which is no picture at all.
    corrupt.resize(corrupt.size() / 2);
    pick(write("broken.png", corrupt));
    EXPECT_TRUE(game.log().contains("Failed to load texture url:file://"));
    pick(write("notes.txt", "just text"));
    tap("SelectPaymentSlipButton");
    EXPECT_TRUE(picker().cancel());
    game.runFrames(2);
    EXPECT_EQ(game.component<engine::RawImage>("uploaded_image").texture, before);
    type("Coins_TopUp", "10");
    type("TransactionNumber_TopUp", "UTR1");
    submit();
    EXPECT_EQ(maxDifference(posted(), blocks(8, 8)), 0);
}

// The picker still open when the main scene is left: its answer reaches no form.
TEST_F(TopUp, APictureAnsweredAfterTheMainSceneWasLeftReachesNobody) {
    tap("SelectPaymentSlipButton");
    game.load("PlayScene");
    game.runFrames(2);
    // The pick is still accepted after the scene change, so the pending answer outlives the form
    // that asked for it. The frames that follow give it time to arrive.
    ASSERT_TRUE(picker().pick(write("late.png", platform::encodePng(blocks(8, 8)))));
    game.runFrames(3);
    EXPECT_EQ(game.app().scenes().currentName(), "PlayScene");
}

// A data folder whose path holds a space and characters that mean something in an address.
struct OddFolder {
    testing_support::TempDir base;
    // Unescaped in a file URL, "#" would start a fragment and "%41" would decode to "A", so the
    // address would name a different file. base is declared first because path is built from it.
    std::filesystem::path path = base.path() / "my files #1 %41";
    OddFolder() { std::filesystem::create_directories(path); }
};

// The top-up form of an instance whose data folder is the Folder's path.
template <class Folder>
struct TopUpIn : Folder, TopUp {
    TopUpIn() : TopUp({.dataFolder = Folder::path}) {}
    // A slip picked from the folder shows and is posted.
    void postsAPickedSlip() {
        pick(write("slip.png", platform::encodePng(blocks(16, 8))));
        EXPECT_FALSE(game.component<engine::RawImage>("uploaded_image").texture.empty());
        type("Coins_TopUp", "10");
        type("TransactionNumber_TopUp", "UTR7");
        submit();
        EXPECT_EQ(maxDifference(posted(), blocks(16, 8)), 0);
    }
};
using TopUpInAnOddFolder = TopUpIn<OddFolder>;

TEST_F(TopUpInAnOddFolder, ThePictureStillLoadsAndIsPosted) { postsAPickedSlip(); }

// A data folder given relative to the working folder.
struct RelativeFolder {
    testing_support::TempDir base;
    // Captured by the member initialiser, before the constructor body moves to the temporary
    // folder.
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::path path = "data";
    RelativeFolder() {
        // The move comes first, so that the relative "data" is created under base.
        std::filesystem::current_path(base.path());
        std::filesystem::create_directories(path);
    }
    // Runs before base is destroyed, so the process is no longer inside the temporary folder by
    // then, and later tests start from the original one.
    ~RelativeFolder() { std::filesystem::current_path(before); }
};

using TopUpInARelativeFolder = TopUpIn<RelativeFolder>;

TEST_F(TopUpInARelativeFolder, ThePictureLoadsFromTheFolderAndIsPosted) { postsAPickedSlip(); }

TEST_F(TopUp, NoConnectionClosesTheOverlayAndARefusalShowsTheServersMessage) {
    pick(write("slip.png", platform::encodePng(blocks(8, 8))));
    type("Coins_TopUp", "10");
    type("TransactionNumber_TopUp", "UTR1");
    // A failing probe ends the submit before the post, so the count below stays at zero.
    server.reply("probe", {500, "down"});
    submit();
    EXPECT_EQ(message(), "Oops, no Internet Connection!");
    EXPECT_FALSE(shown("loadingModal"));
    EXPECT_EQ(posts("add_money_api.php"), 0u);
    tap("CancelNoInternetButton");
    game.runFor(0.3);
    server.reply("probe", {200, "ok"});
    server.reply("add_money_api.php", {200, R"({"res":"err","message":"UTR already used"})"});
    submit();
    EXPECT_EQ(message(), "UTR already used");
    tap("CancelNoInternetButton");
    game.runFor(0.3);
    server.reply("add_money_api.php", {500, "down"});
    submit();
    // A post that fails with a server error shows no message; the overlay still has to close.
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(shown("loadingModal"));
}

// The coins may be changed while the connection check runs: what is posted then is checked
// again, and a changed whole amount goes with its own computed price.
TEST_F(TopUp, CoinsChangedDuringTheCheckAreCheckedAgainBeforeThePost) {
    pick(write("slip.png", platform::encodePng(blocks(8, 8))));
    type("TransactionNumber_TopUp", "UTR1");
    struct Case {
        const char* changedTo;
        const char* amount;  // posted amount_val, "" = nothing posted
    };
    // "1e3" is refused although it reads as a number, while 20 passes and is priced anew at 20 *
    // 0.5 = 10.
    const Case cases[] = {{"-5", ""}, {"12.5", ""}, {"", ""}, {"1e3", ""}, {"20", "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changedTo);
        server.clearRequests();
        // Valid coins again in each round, otherwise the first check would refuse and the probe
        // would never be sent.
        type("Coins_TopUp", "10");
        testing_support::ReplyGate gate;
        const bool reached = submitHoldingTheCheck(gate);
        type("Coins_TopUp", c.changedTo);
        // Opened before the assertion, which would leave the test with the reply still held.
        gate.open();
        ASSERT_TRUE(reached);
        answered();
        game.runFor(0.3);
        server.reply("probe", {200, "ok"});
        const auto posted = server.requestsTo("add_money_api.php");
        EXPECT_FALSE(shown("loadingModal"));
        if (*c.amount) {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].field("coin"), c.changedTo);
            EXPECT_EQ(posted[0].field("amount_val"), c.amount);
            EXPECT_EQ(message(), "Request Added");
        } else {
            EXPECT_EQ(posted.size(), 0u);
            EXPECT_EQ(message(), "Please Check All Fields Properly");
        }
        tap("CancelNoInternetButton");
        game.runFor(0.3);
    }
}

TEST_F(TopUp, ASecondSubmitWhileOneIsUnderWayPostsNothing) {
    pick(write("slip.png", platform::encodePng(blocks(8, 8))));
    type("Coins_TopUp", "10");
    type("TransactionNumber_TopUp", "UTR1");
    struct Case {
        const char* name;
        const char* held;  // the request held open while the second tap comes
        testing_support::Reply post;
    };
    // The rows place the second tap at different stages: while the connection is checked, while
    // the post is pending, and while a post that will fail is pending.
    const Case cases[] = {
        {"during the probe", "probe", {200, R"({"res":"success","message":"Request Added"})"}},
        {"during the post", "add_money_api.php", {200, R"({"res":"success","message":"Request Added"})"}},
        {"before a request error", "add_money_api.php", {500, "down"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        testing_support::ReplyGate gate;
        const std::string held = c.held;
        // A held probe must answer well in the end, or no post would follow and the count of one
        // could not be reached.
        const testing_support::Reply answer = held == "probe" ? testing_support::Reply{200, "ok"} : c.post;
        if (held != "probe") server.reply("add_money_api.php", c.post);
        server.handle(held, [wait = gate.waiter(), answer](const auto&) {
            wait();
            return answer;
        });
        tap("SubmitTopUpButton");
        const bool reached = testing_support::runUntil(game, [&] { return !server.requestsTo(held).empty(); });
        tap("SubmitTopUpButton");
        gate.open();
        ASSERT_TRUE(reached);
        answered();
        game.runFor(0.3);
        // Replaces the handler bound to this round's gate, which goes out of scope with the round.
        server.reply(held, held == "probe" ? testing_support::Reply{200, "ok"} : c.post);
        EXPECT_EQ(posts("add_money_api.php"), 1u);
        EXPECT_FALSE(shown("loadingModal"));
        // The failed post brings no message, so the panel is closed only where it is open.
        if (shown("NoInternetPanel")) tap("CancelNoInternetButton");
        game.runFor(0.3);
    }
    // Once answered, the form submits again.
    server.clearRequests();
    // The last row left the post answering 500, so success is set again before the final submit.
    server.reply("add_money_api.php", {200, R"({"res":"success","message":"Request Added"})"});
    submit();
    EXPECT_EQ(posts("add_money_api.php"), 1u);
    EXPECT_EQ(message(), "Request Added");
}

// A request stopped with its panel holds up no later press.
TEST_F(TopUp, ARequestCutShortByClosingTheFormHoldsUpNoLaterSubmit) {
    pick(write("slip.png", platform::encodePng(blocks(8, 8))));
    type("Coins_TopUp", "10");
    type("TransactionNumber_TopUp", "UTR1");
    testing_support::ReplyGate gate;
    ASSERT_TRUE(submitHoldingTheCheck(gate));
    // Closes the form while its check is still unanswered; the gate opens only afterwards, so the
    // reply comes too late for that submit.
    tap("CancelTopUpButton");
    game.runFor(0.3);
    gate.open();
    answered();
    server.reply("probe", {200, "ok"});
    tap("OpenTopUpButton");
    game.runFor(0.25);
    // Drops the earlier requests, so the single post counted below belongs to the new submit.
    // Nothing is typed or picked again: the reopened form still holds its entries.
    server.clearRequests();
    submit();
    EXPECT_EQ(posts("add_money_api.php"), 1u);
}

}  // namespace
}  // namespace mainscene_testing
