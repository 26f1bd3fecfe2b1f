/*
 * Runs game::checkInternetConnection as a routine against a local test server and checks the
 * answer given to its callback, the log and the requests that arrived. The tests vary the reply,
 * the target, the time limit, the certificate file and the life of the caller. All but the last go
 * through run, which waits for the answer; the last starts the routine itself, because there no
 * answer may come.
 */
#include <optional>
#include <string>
#include <vector>

#include "game/shared/check_internet_connection.hpp"
#include "tests/game/backend/backend_fixture.hpp"

using backend_testing::BackendFixture;
using game::ProbeTarget;
using testing_support::Reply;

namespace {

struct Probe : BackendFixture {
    std::optional<bool> run(ProbeTarget target, const std::string& logLine = "checkInternetConnection") {
        // The callback holds its own share of the result, so it writes to live memory even after a
        // wait that gave up. The optional tells a false answer from none yet; left empty, it
        // equals neither true nor false in the callers' checks.
        auto result = std::make_shared<std::optional<bool>>();
        caller->startRoutine(game::checkInternetConnection(
            app(), target, [result](bool connected) { *result = connected; }, logLine));
        EXPECT_TRUE(testing_support::runUntil(game, [&] { return result->has_value(); }));
        return *result;
    }
};

TEST_F(Probe, ConnectedMeansNoNetworkErrorAndAStatusBelow400) {
    struct Case {
        std::string name;
        Reply reply;
        bool connected;
    };
    const std::vector<Case> cases = {
        {"200 with a page", {200, "<html>hello</html>", 0, "text/html"}, true},
        {"200 with an empty body", {200, ""}, true},
        {"204", {204, ""}, true},
        {"404", {404, "missing"}, false},
        {"500", {500, "{\"res\":\"success\"}"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("probe", c.reply);
        // Cleared for each case, so that front() below is the first line of this run and not of an
        // earlier one.
        game.log().clear();
        EXPECT_EQ(run(ProbeTarget::probeUrl), c.connected);
        EXPECT_EQ(game.log().lines().front(), "checkInternetConnection");
        EXPECT_TRUE(game.log().contains(c.connected ? "internet connection successfull!"
                                                    : "Error. Check internet connection!"));
    }
    EXPECT_EQ(server.requestsTo("probe").size(), std::size(cases)) << "every call probes again";
    EXPECT_EQ(server.requestsTo("probe").front().method, "GET");
}

TEST_F(Probe, EachTargetIsItsOwnSiteAndTheCallerNamesItsLogLine) {
    // The probe fails while the site root answers, so asking the wrong target would turn both
    // expected results around.
    server.reply("probe", {500, ""});
    server.reply("", {200, "site root"});
    EXPECT_EQ(run(ProbeTarget::probeUrlSite, "checkInternetConnectionUpdateProfile"), true);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/site/");
    EXPECT_TRUE(game.log().contains("checkInternetConnectionUpdateProfile"));
    EXPECT_EQ(run(ProbeTarget::probeUrl), false);
}

TEST_F(Probe, UnreachableOrTooSlowMeansNotConnected) {
    // The reply is held back for 5.0 against a limit of 0.3, so the limit ends the first wait. The
    // limit is raised to 120 after the stop, so the second failure comes from the unreachable
    // server.
    server.reply("probe", {200, "late", 5.0});
    store().setFloat("API_CHECK_MAXTIME", 0.3f);
    EXPECT_EQ(run(ProbeTarget::probeUrl), false);
    server.stop();
    store().setFloat("API_CHECK_MAXTIME", 120.0f);
    EXPECT_EQ(run(ProbeTarget::probeUrl), false);
}

TEST_F(Probe, HttpsTargetsAreTrustedThroughTheSettingsCaFileOnly) {
    testing_support::TempDir dir;
    auto certs = testing_support::TestCertificates::make(dir.path());
    testing_support::LoopbackBackend site(testing_support::LoopbackBackend::Tls{certs.certFile, certs.keyFile});
    site.reply("", {200, "secure root"});
    auto& settings = game::BuildSettings::of(app());
    settings.set("probeUrlSite", site.root());
    // With no CA file set the handshake is refused. The same site answers once ca_file is set, so
    // a change must take effect on an app that is already running.
    EXPECT_EQ(run(ProbeTarget::probeUrlSite), false);
    settings.set("ca_file", certs.caFile.string());
    EXPECT_EQ(run(ProbeTarget::probeUrlSite), true);
    EXPECT_EQ(site.requests().size(), 1u) << "the refused handshake never reached the page";
}

TEST_F(Probe, StoppedCallersNeverHearBack) {
    server.reply("probe", {200, "ok", 0.2});
    bool called = false;
    caller->startRoutine(game::checkInternetConnection(app(), ProbeTarget::probeUrl, [&](bool) { called = true; }));
    caller->stopAllRoutines();
    testing_support::runUntil(game, [] { return false; }, 0.5);  // past the server's reply
    EXPECT_FALSE(called);

    // The first probe may already have reached the server, so the count is taken before the second
    // starts. Waiting for one more request makes sure the routine is under way when its object is
    // deactivated.
    const size_t seen = server.requestsTo("probe").size();
    caller->startRoutine(game::checkInternetConnection(app(), ProbeTarget::probeUrl, [&](bool) { called = true; }));
    ASSERT_TRUE(testing_support::runUntil(game, [&] { return server.requestsTo("probe").size() > seen; }));
    caller->gameObject().setActive(false);
    testing_support::runUntil(game, [] { return false; }, 0.5);
    EXPECT_FALSE(called);
}

}  // namespace
