#include "platform/purchase/purchase_service.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/full_disk.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/no_free_descriptors.hpp"

namespace {

using platform::LocalPurchaseService;
using platform::ProcessingResult;

// Answers every delivery with `answer` and records what it heard.
struct Listener : platform::PurchaseListener {
    ProcessingResult answer = ProcessingResult::Pending;
    std::vector<std::string> heard;
    void onInitializeFailed(const std::string& reason) override { heard.push_back("failed " + reason); }
    ProcessingResult processPurchase(const platform::Product& p) override {
        heard.push_back("delivered " + p.id + " " + p.transactionID);
        return answer;
    }
    void onPurchaseFailed(const platform::Product& p, const std::string& reason) override {
        heard.push_back("purchase failed " + p.id + " " + reason);
    }
    void onInitialized() override { heard.push_back("initialized"); }
};

// The instance's service, initialised with a new listener.
LocalPurchaseService& started(testing_support::Harness& game, std::shared_ptr<Listener>& listener,
                              ProcessingResult answer = ProcessingResult::Pending) {
    listener = std::make_shared<Listener>();
    listener->answer = answer;
    auto& service = LocalPurchaseService::of(game.app());
    service.initialize({"a", "b"}, listener);
    game.runFrames(4);
    return service;
}

void buy(testing_support::Harness& game, LocalPurchaseService& service, const char* id) {
    service.initiatePurchase(id);
    game.runFrames(2);
}

TEST(LocalPurchaseService, APendingPurchaseIsDeliveredAgainAfterTheNextRunsInitialisation) {
    testing_support::Harness game;
    auto listener = std::make_shared<Listener>();
    auto* service = &LocalPurchaseService::of(game.app());
    service->initialize({"a", "b"}, listener);
    game.runFrames(2);
    service->initiatePurchase("a");
    game.runFrames(1);
    listener->answer = ProcessingResult::Complete;
    service->deliverUnstarted("b");
    service->failNextPurchase("UserCancelled");
    service->initiatePurchase("b");
    game.runFrames(4);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "delivered a LOCAL-1", "delivered b LOCAL-2",
                                                         "purchase failed b UserCancelled"}));
    ASSERT_EQ(service->pending().size(), 1u);
    EXPECT_EQ(service->completed().size(), 1u);

    game.restart();
    listener = std::make_shared<Listener>();
    service = &LocalPurchaseService::of(game.app());
    service->initialize({"a", "b"}, listener);
    game.runFrames(3);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "delivered a LOCAL-1"}));
    service->confirmPendingPurchase(platform::Product{"a", "", true, "LOCAL-1", ""});
    EXPECT_TRUE(service->pending().empty());
    service->initiatePurchase("b");  // ids go on from the earlier run
    game.runFrames(2);
    EXPECT_EQ(listener->heard.back(), "delivered b LOCAL-3");

    game.restart();
    listener = std::make_shared<Listener>();
    service = &LocalPurchaseService::of(game.app());
    service->initialize({"a", "b"}, listener);
    game.runFrames(3);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "delivered b LOCAL-3"}));

    // Confirmed and nothing else done in that run: never delivered again.
    service->confirmPendingPurchase(platform::Product{"b", "", true, "LOCAL-3", ""});
    game.restart();
    listener = std::make_shared<Listener>();
    service = &LocalPurchaseService::of(game.app());
    service->initialize({"a", "b"}, listener);
    game.runFrames(3);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized"}));
}

TEST(LocalPurchaseService, FailuresAndAvailabilityAreWhatTheTestSets) {
    testing_support::Harness game;
    auto listener = std::make_shared<Listener>();
    auto& service = LocalPurchaseService::of(game.app());
    service.setInitializeFailure("NoProductsAvailable");
    service.initialize({"a"}, listener);
    game.runFrames(2);
    EXPECT_FALSE(service.initialized());
    EXPECT_EQ(service.product("a"), nullptr);
    service.setInitializeFailure("");
    service.setAvailable("a", false);
    service.initialize({"a"}, listener);
    game.runFrames(2);
    ASSERT_NE(service.product("a"), nullptr);
    EXPECT_FALSE(service.product("a")->availableToPurchase);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"failed NoProductsAvailable", "initialized"}));
}

// A pending-purchase file with members of the wrong type keeps what it can read: a member
// of another type counts as missing, an entry without its ids is dropped, and the service
// still starts.
TEST(LocalPurchaseService, AMalformedPendingFileKeepsWhatItCanRead) {
    struct Case {
        std::string name, file;
        std::vector<std::string> delivered;
        std::string next;  // the id of the next purchase made
    };
    const Case cases[] = {
        {"counter a text", R"({"counter":"7","pending":[{"product":"a","transaction":"LOCAL-3","receipt":"r"}]})",
         {"delivered a LOCAL-3"}, "LOCAL-1"},
        {"counter negative", R"({"counter":-2,"pending":[]})", {}, "LOCAL-1"},
        {"product a number",
         R"({"counter":4,"pending":[{"product":5,"transaction":"LOCAL-1"},{"product":"b","transaction":"LOCAL-2"}]})",
         {"delivered b LOCAL-2"}, "LOCAL-5"},
        {"receipt an object", R"({"counter":2,"pending":[{"product":"a","transaction":"LOCAL-2","receipt":{}}]})",
         {"delivered a LOCAL-2"}, "LOCAL-3"},
        {"pending not a list", R"({"counter":1,"pending":{"product":"a","transaction":"LOCAL-1"}})", {}, "LOCAL-2"},
        {"not JSON", "{\"counter\":", {}, "LOCAL-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Harness game;
        std::ofstream(game.dataFolder() / "purchases_pending.json") << c.file;
        auto listener = std::make_shared<Listener>();
        listener->answer = ProcessingResult::Complete;
        LocalPurchaseService* service = nullptr;
        ASSERT_NO_THROW(service = &LocalPurchaseService::of(game.app()));
        service->initialize({"a", "b"}, listener);
        game.runFrames(3);
        std::vector<std::string> expected{"initialized"};
        expected.insert(expected.end(), c.delivered.begin(), c.delivered.end());
        EXPECT_EQ(listener->heard, expected);
        service->initiatePurchase("a");
        game.runFrames(2);
        EXPECT_EQ(listener->heard.back(), "delivered a " + c.next);
    }
}

// A file whose counter is lost (missing, of another type, or behind its own entries) while
// purchases are still pending: a new purchase never takes the id of one of them, so each
// purchase is still told apart and confirmed on its own.
TEST(LocalPurchaseService, ANewPurchaseNeverTakesThePendingOnesId) {
    struct Case {
        std::string name, counter;  // counter: the member's JSON, "" for none
    };
    const Case cases[] = {{"no counter", ""}, {"counter a text", R"("counter":"9",)"}, {"counter behind", R"("counter":1,)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Harness game;
        std::ofstream(game.dataFolder() / "purchases_pending.json")
            << "{" + c.counter +
                   R"("pending":[{"product":"a","transaction":"LOCAL-1","receipt":"r1"},)"
                   R"({"product":"a","transaction":"LOCAL-2","receipt":"r2"}]})";
        auto listener = std::make_shared<Listener>();
        auto& service = LocalPurchaseService::of(game.app());
        service.initialize({"a", "b"}, listener);
        game.runFrames(3);
        service.initiatePurchase("b");
        game.runFrames(2);
        EXPECT_EQ(listener->heard.back(), "delivered b LOCAL-3");
        service.confirmPendingPurchase(platform::Product{"b", "", true, "LOCAL-3", ""});
        ASSERT_EQ(service.pending().size(), 2u);
        EXPECT_EQ(service.pending()[0].transactionID, "LOCAL-1");
        EXPECT_EQ(service.pending()[1].transactionID, "LOCAL-2");
    }
}

// A write the disk cannot take (full, or the file may not grow) leaves the file before it as
// it was, and the purchases it could not write are written with the next one.
TEST(LocalPurchaseService, AFailedWriteKeepsTheFileBeforeItAndTheNextWriteCarriesItsPurchases) {
    testing_support::Harness game;
    game.expectErrors("could not be written");
    const auto file = game.dataFolder() / "purchases_pending.json";
    const auto contents = [&] {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::shared_ptr<Listener> listener;
    const auto buyOnAFullDisk = [&](LocalPurchaseService& service, const char* id) {
        testing_support::FullDisk full;
        buy(game, service, id);
    };
    buy(game, started(game, listener), "a");
    const std::string before = contents();
    ASSERT_NE(before.find("LOCAL-1"), std::string::npos);

    game.restart();
    buyOnAFullDisk(started(game, listener), "b");
    EXPECT_EQ(listener->heard.back(), "delivered b LOCAL-2");
    EXPECT_EQ(contents(), before) << "the file before the failed write is kept whole";
    EXPECT_TRUE(game.log().contains("could not be written"));

    game.restart();
    auto& service = started(game, listener);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "delivered a LOCAL-1"}));
    buyOnAFullDisk(service, "b");
    buy(game, service, "a");

    game.restart();
    started(game, listener);
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"initialized", "delivered a LOCAL-1", "delivered b LOCAL-2", "delivered a LOCAL-3"}));
}

// A pending-purchase file that cannot be read when the service starts (no descriptor free, or
// not a regular file, such as a FIFO that would block start-up) is left as it is for the run:
// its purchases are delivered again by a later run that can read it.
TEST(LocalPurchaseService, AFileThatCannotBeReadIsLeftInPlaceForALaterRun) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;  // puts the file's trouble in place
        std::function<void(const std::filesystem::path&)> undo;
    };
    const Case cases[] = {
        {"no free descriptor", {}, {}},
        {"a FIFO",
         [](const std::filesystem::path& f) {
             std::filesystem::rename(f, f.string() + ".kept");
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         },
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             std::filesystem::rename(f.string() + ".kept", f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::Harness game;
        game.expectErrors("could not be read");
        const auto file = game.dataFolder() / "purchases_pending.json";
        std::shared_ptr<Listener> listener;
        buy(game, started(game, listener), "a");
        game.restart();

        if (c.make) c.make(file);
        auto starting = std::async(std::launch::async, [&] {
            std::optional<testing_support::NoFreeDescriptors> full;
            if (!c.make) full.emplace();
            return &LocalPurchaseService::of(game.app());
        });
        if (starting.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "start-up waits on the file";
            ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));  // a writer lets the read end
        }
        starting.get();
        buy(game, started(game, listener, ProcessingResult::Complete), "b");
        EXPECT_EQ(listener->heard.back().rfind("delivered b ", 0), 0u) << "the run goes on in memory";
        game.restart();

        if (c.make) {
            EXPECT_TRUE(std::filesystem::is_fifo(file)) << "left in place";
        }
        if (c.undo) c.undo(file);
        started(game, listener);
        EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "delivered a LOCAL-1"}));
    }
}

}  // namespace
