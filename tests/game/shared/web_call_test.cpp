/*
 * Drives the connectivity probe and the backend call through replaceable web requests, so that no
 * test needs a network. WebCallTest provides a scripted implementation to the app; starting a
 * probe or call queues a request there, the test answers or breaks the newest one, and done() then
 * turns the result into a reply, a failure and a log line. The last test provides NoNetwork
 * instead, where requests end without help from the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/mainscene/backend/backend_call.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/connectivity_check.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/no_network.hpp"
#include "platform/http/web_requests.hpp"
#include "tests/support/harness.hpp"

using platform::HttpRequest;
using testing_support::Harness;

namespace {

// Web requests that never touch the network: the test ends each one by hand.
class ScriptedWebRequests : public platform::WebRequests {
public:
    std::shared_ptr<HttpRequest> get(const std::string& url, double timeout) override {
        return keep(HttpRequest::Kind::Get, url, timeout);
    }
    std::shared_ptr<HttpRequest> post(const std::string& url, const platform::Form& form, double timeout) override {
        forms.push_back(form.encoded());
        return keep(HttpRequest::Kind::Post, url, timeout);
    }
    std::shared_ptr<HttpRequest> getImage(const std::string& url, double timeout) override {
        return keep(HttpRequest::Kind::Image, url, timeout);
    }
    void setCaFile(std::string path) override { caFile = std::move(path); }

    // Ends the newest request, so a test must start a request first and answer it before starting
    // the next; on an empty list back() is undefined.
    void answer(long status, std::string body) { reply(*requests.back(), status, std::move(body)); }
    void breakDown() { fail(*requests.back(), "connection reset"); }

    std::vector<std::shared_ptr<HttpRequest>> requests;
    std::vector<double> timeouts;
    std::vector<std::string> forms;
    std::string caFile;

private:
    // Records each request and its time limit at the same index and returns the shared object
    // unfinished. The caller and the test hold the same request, which is how a later answer
    // reaches the caller.
    std::shared_ptr<HttpRequest> keep(HttpRequest::Kind kind, const std::string& url, double timeout) {
        requests.push_back(std::make_shared<HttpRequest>(kind, url));
        timeouts.push_back(timeout);
        return requests.back();
    }
};

struct WebCallTest : ::testing::Test {
    Harness game;
    // Members are initialised in the order declared: this must stay above the reference bound to
    // it, and both are ready before the constructor body provides the object to the app.
    std::shared_ptr<ScriptedWebRequests> scripted = std::make_shared<ScriptedWebRequests>();
    ScriptedWebRequests& web = *scripted;
    WebCallTest() { game.app().provide<platform::WebRequests>(scripted); }

    // Counts matching lines, not occurrences: a line that contains the text twice adds one.
    size_t logged(const std::string& line) {
        size_t n = 0;
        for (const auto& l : game.log().lines()) n += l.find(line) != std::string::npos;
        return n;
    }
};

TEST_F(WebCallTest, AProvidedImplementationServesTheGameWithTheSettingsAndTimeLimit) {
    // Both settings are stored before the first request, and the CA path must have reached the
    // implementation by the time webClient returns.
    game::BuildSettings::of(game.app()).set("ca_file", "/etc/extra-ca.pem");
    game.store().setFloat("API_CHECK_MAXTIME", 7.5f);
    EXPECT_EQ(&game::webClient(game.app()), &web);
    EXPECT_EQ(web.caFile, "/etc/extra-ca.pem");

    game::ConnectivityCheck::start(game.app(), game::ProbeTarget::probeUrlSite);
    game::BackendCall::start(game.app(), "https://b.example.com/api/login.php", platform::Form().add("a b", "~*"), "login");
    ASSERT_EQ(web.requests.size(), 2u);
    EXPECT_EQ(web.requests[0]->url(), game::BuildSettings::of(game.app()).probeUrlSite());
    EXPECT_EQ(web.requests[0]->kind(), HttpRequest::Kind::Get);
    EXPECT_EQ(web.requests[1]->kind(), HttpRequest::Kind::Post);
    // Form encoding turns the space into a plus and escapes the tilde but leaves the star. Only
    // the post adds an entry, so there is one form for two requests.
    EXPECT_EQ(web.forms, std::vector<std::string>{"a+b=%7E*"});
    // 7.5 is exact in both float and double, so the stored float compares equal here; a value such
    // as 7.1 would not.
    EXPECT_EQ(web.timeouts, (std::vector<double>{7.5, 7.5}));
}

TEST_F(WebCallTest, TheFirstDoneThatSeesTheEndDecidesAndLogsOnce) {
    game.expectErrors("the reply is not a JSON object");
    auto probe = game::ConnectivityCheck::start(game.app(), game::ProbeTarget::probeUrl);
    EXPECT_FALSE(probe->done());
    web.answer(204, "");
    EXPECT_TRUE(probe->done());
    // Asking again must not log again, which the count of one below confirms.
    EXPECT_TRUE(probe->done());
    EXPECT_TRUE(probe->connected());
    EXPECT_EQ(logged("internet connection successfull!"), 1u);

    struct Case {
        long status;
        std::string body;
        bool replied;
        std::optional<game::RequestFailure> failure;
        std::string line;
    };
    // The HTTP status is judged before the body: the 500 case carries a valid success reply and is
    // still a network failure. A body that is not JSON under status 200 is a bad reply instead.
    // Status 0 stands for a connection that broke without any answer.
    const Case cases[] = {
        {200, R"({"res":"success","message":"ok"})", true, std::nullopt, "call: res=success message=ok"},
        {200, "<html>", false, game::RequestFailure::BadReply, "call: the reply is not a JSON object"},
        {500, R"({"res":"success"})", false, game::RequestFailure::Network, "call: request failed: HTTP 500"},
        {0, "", false, game::RequestFailure::Network, "call: request failed: connection reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each case so that the count below covers this call alone.
        game.log().clear();
        auto call = game::BackendCall::start(game.app(), "https://b.example.com/x.php", platform::Form(), "call");
        EXPECT_FALSE(call->done());
        c.status ? web.answer(c.status, c.body) : web.breakDown();
        EXPECT_TRUE(call->done());
        EXPECT_TRUE(call->done());
        EXPECT_EQ(call->reply().has_value(), c.replied);
        EXPECT_EQ(call->failure(), c.failure);
        EXPECT_EQ(logged(c.line), 1u) << testing::PrintToString(game.log().lines());
    }

    // An HTTP answer is not enough to count as connected: 204 passed above, 404 does not.
    auto failedProbe = game::ConnectivityCheck::start(game.app(), game::ProbeTarget::probeUrl);
    web.answer(404, "missing");
    EXPECT_TRUE(failedProbe->done());
    EXPECT_FALSE(failedProbe->connected());
    EXPECT_EQ(logged("Error. Check internet connection!"), 1u);
}

}  // namespace

namespace {

// Without a network every request fails at once, the same way every run: the probe reports
// no connection and a post a network failure, in the frame after they start.
TEST(NoNetwork, EveryRequestFailsAtOnce) {
    Harness game;
    game.app().provide<platform::WebRequests>(std::make_shared<platform::NoNetwork>());
    auto probe = game::ConnectivityCheck::start(game.app(), game::ProbeTarget::probeUrl);
    platform::Form form;
    form.add("u_id", "7");
    auto call = game::BackendCall::start(game.app(), "https://backend.example/api/login.php", form, "login");
    EXPECT_TRUE(probe->done());
    EXPECT_FALSE(probe->connected());
    EXPECT_TRUE(call->done());
    EXPECT_FALSE(call->reply().has_value());
    EXPECT_EQ(call->failure(), game::RequestFailure::Network);
    EXPECT_TRUE(game.log().contains("login: request failed: no network"));

    // Asked directly, without a probe or call around it: even a file address, which needs no
    // network, is refused, and the body stays empty.
    auto picture = platform::WebRequests::of(game.app()).getImage("file:///tmp/none.png", 5);
    EXPECT_TRUE(picture->done());
    EXPECT_TRUE(picture->networkError());
    EXPECT_TRUE(picture->body().empty());
}

}  // namespace
