/*
 * Checks the building of long links, the answers to short link requests and the delivery of
 * incoming links to subscribers. Requests and deliveries are only queued by the call, and the
 * callbacks run from later frames, so each test has to advance the game before it looks. A
 * callback ends with its owner or its subscription. A link that nobody is there to receive waits
 * for the next subscriber.
 */
#include "platform/deeplink/deep_links.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"

namespace {

using platform::DeepLinks;
using platform::PathLength;
using platform::ShortLinkResult;
using Status = ShortLinkResult::Status;

// The inner link has its own query, so its "&" must become %26 or the rest would be read as a
// parameter of the outer link. The plus sign becomes %2B because a bare one is often decoded as a
// space, while the real space is written as %20.
TEST(DeepLinks, LongFormEscapesEveryPart) {
    const auto link = DeepLinks::build("https://a.example/?invitedBy=12 3&x", "https://l.example", "com.a.b",
                                       "com.a.b+ios");
    EXPECT_EQ(link.longUrl(),
              "https://l.example/?link=https%3A%2F%2Fa.example%2F%3FinvitedBy%3D12%203%26x&apn=com.a.b"
              "&ibi=com.a.b%2Bios");
}

// Each outcome arrives in a later frame, at its time, never inside the request.
TEST(DeepLinks, ShortLinkOutcomeArrivesInALaterFrame) {
    const ShortLinkResult cases[] = {
        {Status::Cancelled, "", "", {}},
        {Status::Failed, "quota exceeded", "", {}},
        {Status::Success, "", "https://l.example/abc", {"w1", "w2"}},
    };
    for (const auto& c : cases) {
        testing_support::Harness game;
        auto& links = DeepLinks::of(game.app());
        links.setShortLinkOutcome(c, 0.5);
        auto owner = std::make_shared<int>();
        std::vector<ShortLinkResult> got;
        links.requestShortLink(DeepLinks::build("l", "p", "a", "i"), PathLength::Short, owner,
                               [&](const ShortLinkResult& r) { got.push_back(r); });
        EXPECT_TRUE(got.empty());
        // The answer is due at 0.5 s, so it must still be missing at 0.4 s and be there at 0.6 s,
        // exactly once.
        game.runFor(0.4f);
        EXPECT_TRUE(got.empty());
        game.runFor(0.2f);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].status, c.status);
        EXPECT_EQ(got[0].error, c.error);
        EXPECT_EQ(got[0].url, c.url);
        EXPECT_EQ(got[0].warnings, c.warnings);
        ASSERT_EQ(links.requests().size(), 1u);
        // The service also keeps a list of what was asked, including the wanted path length.
        EXPECT_EQ(links.requests()[0].length, PathLength::Short);
    }
}

// Skipping idle frames does not pass a short link's answer by: it comes at its time.
TEST(DeepLinks, ShortLinkOutcomeArrivesAtItsTimeAlsoWhenIdleFramesAreSkipped) {
    testing_support::Harness game;
    auto& links = DeepLinks::of(game.app());
    links.setShortLinkOutcome({Status::Success, "", "https://l.example/abc", {}}, 2.0);
    auto owner = std::make_shared<int>();
    std::vector<double> answered;
    links.requestShortLink(DeepLinks::build("l", "p", "a", "i"), PathLength::Short, owner,
                           [&](const ShortLinkResult&) { answered.push_back(game.time()); });
    const double asked = game.time();
    while (answered.empty() && game.time() < asked + 10) {
        // The skip may go as far as ten seconds ahead but has to stop for the answer due after
        // two. If it ignored the pending answer, the clock would be far past the upper limit
        // checked below.
        game.app().skipIdleFrames(asked + 10);
        game.runFrames(1);
    }
    ASSERT_EQ(answered.size(), 1u);
    // The small allowance below covers rounding in the clock, and the one above covers the frame
    // in which the answer falls due.
    EXPECT_GE(answered[0], asked + 2.0 - 1e-9);
    EXPECT_LT(answered[0], asked + 2.0 + 0.011);
}

TEST(DeepLinks, ShortLinkForAGoneOwnerReachesNobody) {
    testing_support::Harness game;
    auto& links = DeepLinks::of(game.app());
    int calls = 0;
    auto owner = std::make_shared<int>();
    links.requestShortLink(DeepLinks::build("l", "p", "a", "i"), PathLength::Short, owner,
                           [&](const ShortLinkResult&) { ++calls; });
    // This drops the last reference, so the request must not keep the owner alive itself. The
    // answer still falls due but is not handed over.
    owner.reset();
    game.runFrames(3);
    EXPECT_EQ(calls, 0);
}

TEST(DeepLinks, EachLiveHandlerGetsALinkOnceAndEndsWithItsOwner) {
    testing_support::Harness game;
    auto& links = DeepLinks::of(game.app());
    std::vector<std::string> a, b;
    // The returned handle is the subscription, so it has to be kept as long as links are wanted.
    auto subA = links.subscribe([&](const std::string& url) { a.push_back(url); });
    auto subB = links.subscribe([&](const std::string& url) { b.push_back(url); });
    links.deliver("one");
    // deliver only queues the link; no handler runs inside the call.
    EXPECT_TRUE(a.empty());
    game.runFrames(3);
    EXPECT_EQ(a, std::vector<std::string>{"one"});
    EXPECT_EQ(b, std::vector<std::string>{"one"});

    // Ends the second subscription before the next link, so "two" reaches only the first handler
    // and one handler remains.
    subB.reset();
    links.deliver("two");
    game.runFrames(3);
    EXPECT_EQ(a, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(b, std::vector<std::string>{"one"});
    EXPECT_EQ(links.handlers(), 1u);
}

// A link that opened the app, before anyone listened: the last one waits for the next handler.
TEST(DeepLinks, ALinkWithNoHandlerIsKeptForTheNextOne) {
    testing_support::Harness game;
    auto& links = DeepLinks::of(game.app());
    links.deliver("first");
    links.deliver("last");
    // These frames pass without a handler, so the link is really kept and not just still on its
    // way when someone subscribes.
    game.runFrames(3);
    std::vector<std::string> got;
    auto sub = links.subscribe([&](const std::string& url) { got.push_back(url); });
    game.runFrames(3);
    EXPECT_EQ(got, std::vector<std::string>{"last"});
    // The kept link was used up by the first handler, so a second subscriber must not receive it
    // again.
    auto later = links.subscribe([&](const std::string& url) { got.push_back("later:" + url); });
    game.runFrames(3);
    EXPECT_EQ(got, std::vector<std::string>{"last"});
}

// A kept link is due as soon as someone subscribes: skipping idle frames does not pass it by.
TEST(DeepLinks, AKeptLinkIsHandedOutAtTheNextFrameAlsoWhenIdleFramesAreSkipped) {
    testing_support::Harness game;
    auto& links = DeepLinks::of(game.app());
    links.deliver("opened-with");
    game.runFrames(2);
    std::vector<std::pair<std::string, double>> got;
    auto sub = links.subscribe([&](const std::string& url) { got.push_back({url, game.time()}); });
    const double subscribed = game.time();
    // The clock could jump ten seconds here, but a kept link with a new handler counts as work
    // that is due. The time limit below would fail if the skip went past it.
    game.app().skipIdleFrames(subscribed + 10);
    game.runFrames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "opened-with");
    EXPECT_LT(got[0].second, subscribed + 0.1);
}

}  // namespace
