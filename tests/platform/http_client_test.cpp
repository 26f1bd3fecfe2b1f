/*
 * Exercises form encoding, UTF-8 decoding of reply bodies and the whole life of HTTP requests,
 * mostly over real connections to servers on this machine. The encoding and decoding tests call
 * pure functions; the others set a server's reply, start a request and run the game until it
 * reports done, since requests progress only while the game is pumped. One kind of server answers
 * by path and records what reached it, so tests can check both ends. The other sends raw bytes and
 * then closes, resets or stays silent, which lets it break the protocol. Tests that must reach a
 * TLS server set the CA file before starting the request.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/http/http_client.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/loopback_backend.hpp"
#include "tests/support/raw_reply_server.hpp"

using platform::Form;
using platform::HttpClient;
using platform::HttpRequest;
using testing_support::Harness;
using testing_support::LoopbackBackend;
using testing_support::RawReplyServer;
using testing_support::Reply;
using testing_support::runUntil;
using testing_support::TempDir;

namespace {

// Every test gets its own game instance and the client belonging to it. Members are initialised in
// order of declaration, so `game` must stay above `http`, which is looked up from its app.
struct HttpFixture : ::testing::Test {
    Harness game;
    HttpClient& http = HttpClient::of(game.app());

    // The limit is in real seconds and guards against a request that never ends. A failed ASSERT
    // here returns from this helper only, so the calling test goes on to its own expectations with
    // an unfinished request. A request allowed more than 10 s needs a larger limit here too.
    void await(const std::shared_ptr<HttpRequest>& req, double realSeconds = 10) {
        ASSERT_TRUE(runUntil(game, [&] { return req->done(); }, realSeconds)) << req->url();
    }
};

// A space turns into "+", so a literal plus must become %2B to survive decoding. Non-ASCII text is
// escaped byte by byte from its UTF-8 form: "ë" is the bytes C3 AB and gives %C3%AB.
TEST(FormEncoding, EscapesReservedAndNonAsciiText) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string encoded;
    };
    // An empty name with an empty value still yields a bare "=", and text that already looks
    // escaped is escaped again: "%20" gives "%2520". The strings holding a NUL pass their length,
    // because a plain literal would end at the NUL.
    const Case cases[] = {
        {{{"a", "1"}, {"b", "2"}}, "a=1&b=2"},
        {{{"q", "x&y=z"}}, "q=x%26y%3Dz"},
        {{{"sum", "1+1 = 2"}}, "sum=1%2B1+%3D+2"},
        {{{"name", "Zoë ☺"}}, "name=Zo%C3%AB+%E2%98%BA"},
        {{{"pct", "100%"}, {"slash", "a/b?c#d"}}, "pct=100%25&slash=a%2Fb%3Fc%23d"},
        {{{"empty", ""}, {"after", "x"}}, "empty=&after=x"},
        {{{"safe", "A-z_0.9*~"}}, "safe=A-z_0.9*%7E"},
        {{{"name with space", "v+1"}, {"", ""}, {"k&=", "=&"}}, "name+with+space=v%2B1&=&k%26%3D=%3D%26"},
        {{{"ünï", "~"}, {"€", "😀"}}, "%C3%BCn%C3%AF=%7E&%E2%82%AC=%F0%9F%98%80"},
        {{{std::string("n\0l", 3), std::string("a\0", 2)}}, "n%00l=a%00"},
        {{{"%20", "line\r\nbreak\t"}}, "%2520=line%0D%0Abreak%09"},
        {{{"  ", " + "}}, "++=+%2B+"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // A new form for each case, since added fields accumulate.
        Form f;
        for (const auto& [n, v] : c.fields) f.add(n, v);
        EXPECT_EQ(f.encoded(), c.encoded);
    }
}

TEST(FormEncoding, EveryByteEncodesAlikeInNamesAndValues) {
    std::string everyByte;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    // Digits, letters and the four marks * - . _ stay as they are, which makes 66 bytes. The space
    // becomes "+", and the other 189 become % with two upper-case hex digits.
    const std::string expected =
        "%00%01%02%03%04%05%06%07%08%09%0A%0B%0C%0D%0E%0F%10%11%12%13%14%15%16%17%18%19%1A%1B%1C%1D%1E%1F"
        "+%21%22%23%24%25%26%27%28%29*%2B%2C-.%2F0123456789%3A%3B%3C%3D%3E%3F%40ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D%7E%7F"
        "%80%81%82%83%84%85%86%87%88%89%8A%8B%8C%8D%8E%8F%90%91%92%93%94%95%96%97%98%99%9A%9B%9C%9D%9E%9F"
        "%A0%A1%A2%A3%A4%A5%A6%A7%A8%A9%AA%AB%AC%AD%AE%AF%B0%B1%B2%B3%B4%B5%B6%B7%B8%B9%BA%BB%BC%BD%BE%BF"
        "%C0%C1%C2%C3%C4%C5%C6%C7%C8%C9%CA%CB%CC%CD%CE%CF%D0%D1%D2%D3%D4%D5%D6%D7%D8%D9%DA%DB%DC%DD%DE%DF"
        "%E0%E1%E2%E3%E4%E5%E6%E7%E8%E9%EA%EB%EC%ED%EE%EF%F0%F1%F2%F3%F4%F5%F6%F7%F8%F9%FA%FB%FC%FD%FE%FF";
    EXPECT_EQ(Form::escape(everyByte), expected);
    Form f;
    f.add(everyByte, everyByte);
    EXPECT_EQ(f.encoded(), expected + "=" + expected);
}

// A valid start of a sequence that is cut short becomes one replacement character; a byte that
// can't belong to any sequence becomes one of its own. E4 B8 could still have grown into a
// character, so it gives one. In ED A0 80 the A0 may not follow ED, so all three bytes are
// replaced separately.
TEST(BodyText, IllFormedUtf8BecomesReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes, text;
    };
    // Some literals are split, as in "\x9F""e", because a hex escape takes in every hex digit
    // after it and would swallow the "e".
    const Case cases[] = {
        {"plain {\"a\":1}", "plain {\"a\":1}"},
        {"Gr\xC3\xBC\xC3\x9F""e \xE4\xB8\x96 \xF0\x9F\x8E\xB2", "Gr\xC3\xBC\xC3\x9F""e \xE4\xB8\x96 \xF0\x9F\x8E\xB2"},
        {"Caf\xE9!", "Caf" + r + "!"},                      // a Latin-1 byte
        {"\x80\xBF", r + r},                                // lone continuation bytes
        {"\xC0\x80", r + r},                                // overlong
        {"\xED\xA0\x80", r + r + r},                         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                  // past U+10FFFF
        {"\xE4\xB8", r},                                    // cut short at the end
        {"\xE4\xB8x", r + "x"},                             // cut short by an ASCII byte
        {"\xF0\x9F\x8E\xE4\xB8\x96", r + "\xE4\xB8\x96"},      // a cut sequence, then a whole one
        {"\xFF\xFE", r + r},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpRequest::decodeUtf8(c.bytes), c.text) << c.bytes;
}

TEST_F(HttpFixture, PostedFieldsArriveUnchangedAndInOrder) {
    LoopbackBackend server;
    server.reply("form.php", {200, "{}"});
    // The names are out of alphabetical order and one occurs twice, so sorting or merging of
    // fields would show. "%41" would arrive as "A" if it were decoded twice or sent unescaped.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"z_first", "a&b=c"}, {"plus", "1+2"},      {"space", " lead and trail "},
        {"utf8", "Grüße, 世界"}, {"empty", ""},      {"a_last", "%41"},
        {"dup", "1"},          {"dup", "2"},
    };
    Form form;
    for (const auto& [n, v] : fields) form.add(n, v);
    auto req = http.post(server.root() + "api/form.php", form, 10);
    await(req);
    ASSERT_TRUE(req->succeeded()) << req->error();

    auto got = server.requestsTo("form.php");
    // ASSERT rather than EXPECT, because the lines below read got[0].
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/api/form.php");
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].fields, fields);
}

// A GET succeeds with any of the statuses here below 400, a form post only with the 2xx ones.
// Several failing replies carry a success body on purpose: a caller that reads only the body must
// not take a 500 for a success.
TEST_F(HttpFixture, StatusDecidesSuccessAndFailedBodiesAreDropped) {
    struct Case {
        int status;
        std::string body;
        bool getSucceeded, postSucceeded;
    };
    const Case cases[] = {
        {200, "{\"res\":\"success\"}", true, true},
        {201, "created", true, true},
        {204, "", true, true},
        {399, "odd but fine", true, false},  // a form post takes no 3xx reply
        {400, "{\"res\":\"success\"}", false, false},
        {404, "missing", false, false},
        {500, "{\"res\":\"success\"}", false, false},
        {503, "busy", false, false},
    };
    LoopbackBackend server;
    for (const auto& c : cases) {
        // The same path is used for each case, so this reply has to replace the one before.
        server.reply("x.php", {c.status, c.body});
        for (bool post : {false, true}) {
            auto req = post ? http.post(server.root() + "x.php", Form().add("k", "v"), 10)
                            : http.get(server.root() + "x.php", 10);
            await(req);
            SCOPED_TRACE(std::to_string(c.status) + (post ? " POST" : " GET"));
            const bool succeeded = post ? c.postSucceeded : c.getSucceeded;
            EXPECT_EQ(req->status(), c.status);
            // An HTTP error status is still an answer from the server, so it doesn't count as a
            // network error.
            EXPECT_FALSE(req->networkError());
            EXPECT_EQ(req->succeeded(), succeeded);
            EXPECT_EQ(req->body(), succeeded ? c.body : "");
        }
    }
}

// Following a redirect would either carry the form's fields to another address or turn the post
// into a GET whose success would pass for the post's own.
TEST_F(HttpFixture, AFormPostIsNeverRedirected) {
    TempDir dir;
    auto certs = testing_support::TestCertificates::make(dir.path());
    // With the CA known, the https target could really be reached. Otherwise a failed TLS
    // handshake would keep the request away and hide a redirect that was followed.
    http.setCaFile(certs.caFile.string());
    LoopbackBackend server;
    LoopbackBackend secure(LoopbackBackend::Tls{certs.certFile, certs.keyFile});
    // The target answers with success, so a followed redirect would also show in the result.
    const Reply credited{200, "{\"res\":\"success\"}"};
    server.reply("elsewhere.php", credited);
    secure.reply("elsewhere.php", credited);

    const std::string password = "Hunter2!secret";
    // 307 and 308 ask for the post to be repeated with its body, while clients commonly follow
    // 301, 302 and 303 with a GET. Neither may happen.
    for (int status : {301, 302, 303, 307, 308}) {
        for (const LoopbackBackend* target : {&server, &secure}) {
            SCOPED_TRACE(std::to_string(status) + " to " + target->root());
            // Both servers live through all ten rounds, so their records are emptied before each
            // one.
            server.clearRequests();
            secure.clearRequests();
            server.reply("login.php", Reply::redirect(status, target->root() + "api/elsewhere.php"));
            auto req = http.post(server.root() + "api/login.php",
                                 Form().add("user_mobile", "9812345678").add("password", password), 10);
            await(req);
            EXPECT_FALSE(req->succeeded());
            // A refused redirect has a state of its own, apart from network errors, and keeps the
            // status the server sent.
            EXPECT_TRUE(req->refused());
            EXPECT_FALSE(req->networkError());
            EXPECT_EQ(req->status(), status);
            EXPECT_EQ(req->error(), "HTTP " + std::to_string(status) + " redirect refused");
            EXPECT_TRUE(req->body().empty());
            EXPECT_EQ(server.requestsTo("login.php").size(), 1u);
            EXPECT_TRUE(server.requestsTo("elsewhere.php").empty());
            EXPECT_TRUE(secure.requestsTo("elsewhere.php").empty());
        }
    }
}

// A server that takes a post on a kept-alive connection and dies before answering may have
// acted on it (a debit, a credit): the post is not sent again on a new connection.
TEST_F(HttpFixture, AFormPostReachesTheServerOnceWhenItsConnectionDiesUnanswered) {
    // The first reply is complete and states its length, so its connection can be kept for the
    // next request, which is then dropped unanswered. The first post must be done before the debit
    // starts, or the debit could not reuse that connection.
    RawReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", RawReplyServer::Then::DropNext);
    auto first = http.post(server.root() + "login.php", Form().add("user_mobile", "9812345678"), 10);
    await(first);
    ASSERT_TRUE(first->succeeded()) << first->error();
    auto debit = http.post(server.root() + "update_coins_new.php", Form().add("coins_amount", "100"), 10);
    await(debit);
    // One login and one debit make 2; a repeated debit would make 3. The outcome of the debit
    // itself is left open.
    EXPECT_EQ(server.requests(), 2) << "the debit was posted twice";
}

TEST_F(HttpFixture, GetsFollowAFewRedirectsToHttpsAddressesOnly) {
    TempDir dir;
    auto certs = testing_support::TestCertificates::make(dir.path());
    http.setCaFile(certs.caFile.string());
    LoopbackBackend plain;
    LoopbackBackend secure(LoopbackBackend::Tls{certs.certFile, certs.keyFile});
    // The length of 8 covers the PNG signature. The body has to look like an image because the
    // same address is also fetched with getImage, which refuses other content.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
    for (LoopbackBackend* s : {&plain, &secure}) s->reply("pic.png", {200, png, 0, "image/png"});
    plain.reply("to-https", Reply::redirect(302, secure.root() + "pic.png"));
    plain.reply("to-http", Reply::redirect(307, plain.root() + "pic.png"));
    secure.reply("down-to-http", Reply::redirect(301, plain.root() + "pic.png"));
    // hop0 -> hop1 -> hop2 -> hop3 -> pic.png
    for (int i = 0; i < 4; ++i)
        secure.reply("hop" + std::to_string(i),
                     Reply::redirect(302, secure.root() + (i == 3 ? "pic.png" : "hop" + std::to_string(i + 1))));

    struct Case {
        std::string name, url;
        bool succeeded;
    };
    // Only the target of a redirect has to be https; the first address may be plain http. From
    // hop1 the way is hop2, hop3, pic.png, which makes three redirects and is accepted. Starting
    // at hop0 adds a fourth and fails.
    const Case cases[] = {
        {"http to https", plain.root() + "to-https", true},
        {"http to http", plain.root() + "to-http", false},
        {"https to http", secure.root() + "down-to-http", false},
        {"three redirects", secure.root() + "hop1", true},
        {"four redirects", secure.root() + "hop0", false},
    };
    for (const auto& c : cases) {
        for (bool image : {false, true}) {
            SCOPED_TRACE(c.name + (image ? " image" : " GET"));
            plain.clearRequests();
            secure.clearRequests();
            auto req = image ? http.getImage(c.url, 10) : http.get(c.url, 10);
            await(req);
            EXPECT_EQ(req->succeeded(), c.succeeded) << req->error();
            // Unlike a form post's refused redirect, a GET's ends as a network error.
            EXPECT_EQ(req->networkError(), !c.succeeded);
            EXPECT_EQ(req->body(), c.succeeded ? png : "");
            // On failure the picture must not have been requested at all, so the refusal has to
            // come before the last hop is contacted, not after its reply.
            EXPECT_EQ(plain.requestsTo("pic.png").size() + secure.requestsTo("pic.png").size(), c.succeeded ? 1u : 0u);
            for (const LoopbackBackend* s : {&plain, &secure})
                for (const auto& r : s->requests()) {
                    EXPECT_EQ(r.method, "GET") << r.path;
                    EXPECT_TRUE(r.body.empty()) << r.path;
                }
        }
    }
}

TEST_F(HttpFixture, AFormOfSeveralMegabytesArrivesWhole) {
    LoopbackBackend server;
    server.reply("upload.php", {200, "{\"res\":\"success\"}"});
    std::string picture(5 * 1024 * 1024, '\0');
    // The i / 251 term shifts the pattern so that it doesn't repeat every 256 bytes: byte 0 is 0
    // but byte 256 is 1. Lost or swapped blocks therefore change the content, and the data
    // includes NUL bytes.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"u_id", "42"}, {"picture", picture}, {"after", "x&y=z"}};
    Form form;
    for (const auto& [n, v] : fields) form.add(n, v);
    auto req = http.post(server.root() + "upload.php", form, 60);
    // The wait is raised along with the request's own limit, since the default of 10 s could end
    // first.
    await(req, 60);
    ASSERT_TRUE(req->succeeded()) << req->error();
    auto got = server.requestsTo("upload.php");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body.size(), form.encoded().size());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes on a mismatch.
    EXPECT_TRUE(got[0].fields == fields) << "the decoded form differs";
}

// The server ends with the inner block, so its address is known but nothing listens there when the
// post starts.
TEST_F(HttpFixture, ConnectionRefusedIsANetworkError) {
    std::string root;
    {
        LoopbackBackend server;
        root = server.root();
    }
    auto req = http.post(root + "login.php", Form().add("a", "b"), 10);
    await(req);
    EXPECT_TRUE(req->networkError());
    EXPECT_FALSE(req->succeeded());
    EXPECT_FALSE(req->timedOut());
    EXPECT_TRUE(req->body().empty());
}

TEST_F(HttpFixture, ARequestPastItsTimeLimitEndsAsATimedOutNetworkError) {
    LoopbackBackend server;
    server.reply("slow.php", {200, "{\"res\":\"success\"}", 5.0});
    auto req = http.post(server.root() + "slow.php", Form().add("a", "b"), 0.3);
    // The wait of 4 s is shorter than the reply's delay of 5 s. If the limit of 0.3 s were
    // ignored, the test would fail here instead of accepting the late reply.
    await(req, 4.0);
    EXPECT_TRUE(req->networkError());
    EXPECT_TRUE(req->timedOut());
    EXPECT_FALSE(req->succeeded());
    EXPECT_TRUE(req->body().empty());
}

// A time limit of any size is kept as given or as the longest one the transfer takes; none
// is turned into an undefined value.
TEST_F(HttpFixture, AHugeTimeLimitStillLetsTheRequestEnd) {
    LoopbackBackend server;
    server.reply("x.php", {200, "{\"res\":\"success\"}"});
    // In milliseconds, 1e10 s exceeds 32 bits and 1e16 s exceeds a signed 64-bit integer;
    // converting an out-of-range double to an integer is undefined in C++. 3.4e38 lies just below
    // the largest float, so multiplying it as a float would overflow.
    for (double seconds : {1e10, 1e16, 1e300, 3.4e38}) {
        SCOPED_TRACE(seconds);
        auto get = http.get(server.root() + "x.php", seconds);
        auto post = http.post(server.root() + "x.php", Form().add("k", "v"), seconds);
        await(get);
        await(post);
        EXPECT_TRUE(get->succeeded()) << get->error();
        EXPECT_TRUE(post->succeeded()) << post->error();
    }
}

TEST_F(HttpFixture, AnOversizedReplyIsAFailure) {
    LoopbackBackend server;
    // One byte above the limit, the smallest body that must be refused. The failure counts as a
    // network error although the status is 200.
    server.reply("big.php", {200, std::string(HttpClient::maxBodyBytes + 1, 'x')});
    auto req = http.get(server.root() + "big.php", 20);
    await(req, 20);
    EXPECT_TRUE(req->networkError());
    EXPECT_TRUE(req->body().empty());
}

// A reply cut off, malformed or never finished ends as a failure with no body, within the
// time limit; a well-formed one from the same server succeeds.
TEST_F(HttpFixture, BrokenRepliesFailAndLeaveNoBody) {
    using Then = RawReplyServer::Then;
    // Ends without the blank line that closes the headers, so that each case can add its own
    // headers or leave them unfinished.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    struct Case {
        std::string name, bytes;
        Then then;
        bool succeeded;
    };
    // Each broken reply fails at a different stage: before the status line, within the headers, or
    // in the body. For example, "chunk cut short" announces hex 40, which is 64 bytes, and sends
    // 17. The two whole replies show that the server and both kinds of framing work.
    const Case cases[] = {
        {"whole", head + "Content-Length: 2\r\n\r\n{}", Then::Close, true},
        {"whole chunked", chunked + "2\r\n{}\r\n0\r\n\r\n", Then::Close, true},
        {"body shorter than its length", head + "Content-Length: 100\r\n\r\n{\"res\":\"success\"}", Then::Close, false},
        {"body shorter, then reset", head + "Content-Length: 100\r\n\r\n{\"res\":\"success\"}", Then::Reset, false},
        {"body shorter, then silence", head + "Content-Length: 100\r\n\r\n{\"res\":\"success\"}", Then::Hold, false},
        {"chunk cut short", chunked + "40\r\n{\"res\":\"success\"}", Then::Close, false},
        {"no last chunk", chunked + "13\r\n{\"res\":\"success\"}\r\n", Then::Close, false},
        {"chunk size not hex", chunked + "zz\r\n{\"res\":\"success\"}\r\n0\r\n\r\n", Then::Close, false},
        {"headers cut short", "HTTP/1.1 200 OK\r\nContent-Le", Then::Close, false},
        {"headers never end", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", Then::Hold, false},
        {"no status line", "{\"res\":\"success\"}", Then::Close, false},
        {"garbage status line", "HELLO WORLD\r\n\r\n{\"res\":\"success\"}", Then::Close, false},
        {"nothing", "", Then::Close, false},
        {"reset at once", "", Then::Reset, false},
        {"accepted, never answered", "", Then::Hold, false},
        {"only an interim reply", "HTTP/1.1 100 Continue\r\n\r\n", Then::Close, false},
        {"negative length", head + "Content-Length: -5\r\n\r\n{\"res\":\"success\"}", Then::Close, false},
        {"header too long", head + "X-Long: " + std::string(300 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\n{}",
         Then::Close, false},
    };
    for (const auto& c : cases) {
        RawReplyServer server(c.bytes, c.then);
        for (bool post : {false, true}) {
            SCOPED_TRACE(c.name + (post ? " POST" : " GET"));
            // The limit of 0.5 s is what ends the cases in which the server holds the connection
            // open, so await needs only a little more than that.
            auto req = post ? http.post(server.root() + "login.php", Form().add("k", "v"), 0.5)
                            : http.get(server.root() + "login.php", 0.5);
            await(req, 5);
            EXPECT_EQ(req->succeeded(), c.succeeded) << req->error();
            EXPECT_EQ(req->body(), c.succeeded ? "{}" : "");
        }
    }
}

TEST_F(HttpFixture, ARequestNobodyHoldsIsAbortedAtTheNextPump) {
    LoopbackBackend server;
    server.reply("slow.php", {200, "late", 5.0});
    // Watches the request without keeping it alive.
    std::weak_ptr<HttpRequest> weak;
    {
        auto req = http.get(server.root() + "slow.php", 10);
        weak = req;
        // Waits until the server has the request, so that it is really under way when its last
        // handle goes. The 5 s delay keeps it from finishing by itself.
        ASSERT_TRUE(runUntil(game, [&] { return !server.requestsTo("slow.php").empty(); }));
    }
    // Letting go of the handle doesn't abort the request at once; the client still counts it until
    // a frame is pumped.
    EXPECT_EQ(http.inFlight(), 1u);
    game.runFrames(1);
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_TRUE(weak.expired());
}

TEST(HttpClientLifetime, AnInstanceEndsWithRequestsInFlight) {
    // The servers and the kept handles are declared outside the inner block so that they outlive
    // the game and its client. Neither server ever completes a reply, so every request is still
    // open when the client ends.
    RawReplyServer silent("", RawReplyServer::Then::Hold);
    RawReplyServer partial("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{", RawReplyServer::Then::Hold);
    std::vector<std::shared_ptr<HttpRequest>> kept;
    {
        Harness game;
        auto& http = HttpClient::of(game.app());
        kept.push_back(http.get(silent.root(), 30));
        kept.push_back(http.post(partial.root() + "login.php", Form().add("password", "x"), 30));
        auto dropped = http.get(partial.root(), 30);
        // One connection to the silent server and two to the other mean that all three requests
        // have reached a server.
        ASSERT_TRUE(runUntil(game, [&] { return silent.connections() == 1 && partial.connections() == 2; }));
        game.runFrames(3);
    }
    // Handles must stay usable after their client is gone, and an interrupted request must not
    // report success.
    for (const auto& req : kept) EXPECT_FALSE(req->succeeded());
}

TEST_F(HttpFixture, HttpsNeedsTheServersCaAndVerifiesTheHost) {
    TempDir dir;
    auto certs = testing_support::TestCertificates::make(dir.path());
    LoopbackBackend server(LoopbackBackend::Tls{certs.certFile, certs.keyFile});
    server.reply("", {200, "root page", 0, "text/html"});
    server.reply("login.php", {200, "{\"res\":\"success\"}"});
    // rfind with position 0 tests only the start of the string, so this checks the prefix.
    ASSERT_EQ(server.root().rfind("https://127.0.0.1:", 0), 0u);

    // Must run before setCaFile: it shows that the server's certificate isn't accepted until its
    // CA is given.
    auto refused = http.get(server.root(), 10);
    await(refused);
    EXPECT_TRUE(refused->networkError()) << "an unknown CA must be refused";

    // Takes effect for later requests of the same client, even after one was refused.
    http.setCaFile(certs.caFile.string());
    auto accepted = http.post(server.root() + "login.php", Form().add("user_mobile", "1"), 10);
    await(accepted);
    EXPECT_TRUE(accepted->succeeded()) << accepted->error();
    EXPECT_EQ(accepted->body(), "{\"res\":\"success\"}");

    // The certificate names 127.0.0.1 only: the same server under another name is refused.
    auto wrongHost = http.get("https://localhost:" + std::to_string(server.port()) + "/", 10);
    await(wrongHost);
    EXPECT_TRUE(wrongHost->networkError());
}

TEST_F(HttpFixture, ImagesLoadFromLocalFilesOtherRequestsDoNot) {
    TempDir dir;
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its address is returned. Binary mode keeps the \r\n in the PNG signature
        // unchanged on every platform.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return "file://" + (dir.path() / name).string();
    };
    const std::string png = write("slip.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-image");
    const std::string jpeg = write("slip.jpg", "\xFF\xD8\xFF\xE0jpeg-data");
    // The file exists and can be read, so it can be refused only because its content isn't an
    // image.
    const std::string text = write("notes.txt", "not an image");

    struct Case {
        std::string url;
        bool image;
        bool succeeded;
    };
    const Case cases[] = {
        {png, true, true},
        {jpeg, true, true},
        {text, true, false},
        {"file://" + (dir.path() / "missing.png").string(), true, false},
        {png, false, false},  // plain GETs never read local files
    };
    for (const auto& c : cases) {
        // The same PNG address goes through both calls: getImage loads it and get must fail, so
        // access to local files depends on the call and not on the address.
        auto req = c.image ? http.getImage(c.url, 10) : http.get(c.url, 10);
        await(req);
        EXPECT_EQ(req->succeeded(), c.succeeded) << c.url << " " << req->error();
        if (c.succeeded) {
            EXPECT_FALSE(req->body().empty());
        }
    }
}

}  // namespace
