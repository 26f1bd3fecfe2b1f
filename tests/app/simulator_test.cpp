/*
 * Tests the match simulator through its option parser, through runs inside this process and
 * through the built command started as a child process. The in-process tests take options from
 * opts or from the parser, collect the text with run, and then compare whole texts or read the
 * event lines as JSON. Simulated results must follow from the options and the seed alone, so two
 * runs are compared directly once the wall time at their end is cut off. The command tests go
 * through runLudo, which gives back the exit status and both streams: 0 is success, 1 an output
 * that could not be written, 2 refused arguments.
 */
#include "app/simulator.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>

// POSIX leaves the declaration of environ to the program; runLudo passes it on so that the child
// gets this process's environment.
extern char** environ;

namespace {

// Plays the options in this process and returns the standard output text. A failed run is recorded
// with its error text but does not stop the caller, which then goes on with whatever was written.
std::string run(app::SimOptions o) {
    std::ostringstream out, err;
    EXPECT_EQ(app::runSimulation(o, out, err), 0) << err.str();
    return out.str();
}

// Reads one JSON value from each line, so the text must come from a run with events on. A line
// that is not JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> events(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The summary's wall time is the one value that differs between runs.
std::string withoutWallTime(std::string text) {
    // The search runs from the end because the summary is the last line. Text without the key
    // comes back whole, so the readable form needs its own cut at "simulated seconds".
    auto at = text.rfind("\"wall_seconds\":");
    return at == std::string::npos ? text : text.substr(0, at);
}

// Event output is switched on here; tests of the readable text switch it off again. Color, match
// count and frame handling keep the defaults of SimOptions.
app::SimOptions opts(std::string mode, int players, bool team, uint64_t seed) {
    app::SimOptions o;
    o.mode = std::move(mode);
    o.players = players;
    o.team = team;
    o.seed = seed;
    o.events = true;
    return o;
}

TEST(Simulator, RejectsBadOptionsWithAMessage) {
    // Each list is parsed on its own and has one thing wrong: a bad value, a value left out, an
    // unknown option, or options that exclude each other. The online and color pair appears in
    // both orders, since the refusal must not depend on which comes first.
    const std::vector<std::vector<std::string>> bad = {
        {"--mode", "OMP"}, {"--players", "5"}, {"--players"}, {"--seed", "-1"}, {"--seed", "x"},
        {"--matches", "0"}, {"--color", "pink"}, {"--team"}, {"--mode", "vsUser", "--players", "2", "--team"}, {"--fast"},
        {"--mode", "online", "--team"}, {"--mode", "online", "--color", "red"}, {"--color", "blue", "--mode", "online"},
        {"--mode", "online", "--players", "1"}, {"--mode", "online", "--fast"}, {"--mode", "online", "--variant"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(app::parseSimOptions(args, error).has_value()) << args[0];
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    auto ok = app::parseSimOptions({"--mode", "vsUser", "--players", "4", "--team", "--seed", "9", "--matches", "3", "--events"}, error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_TRUE(ok->team);
    EXPECT_EQ(ok->seed, 9u);
    EXPECT_EQ(ok->matches, 3);
    // Online takes the count, the seed, the matches, the output and frame options, and the
    // start on the play scene, which it always uses.
    ok = app::parseSimOptions({"--mode", "online", "--players", "2", "--seed", "4", "--matches", "2", "--events", "--every-frame", "--from-play"}, error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ(ok->mode, "online");
    EXPECT_EQ(ok->players, 2);
    EXPECT_TRUE(ok->events && ok->everyFrame && ok->fromPlay);
}

TEST(Simulator, SameSeedGivesTheSameOutput) {
    auto o = opts("vsComp", 4, false, 7);
    // With two matches the comparison also covers anything the second match inherits from the
    // first.
    o.matches = 2;
    EXPECT_EQ(withoutWallTime(run(o)), withoutWallTime(run(o)));
    o.events = false;
    std::string a = run(o), b = run(o);
    // In the readable summary the wall time follows "simulated seconds", so both texts are cut
    // just before those words.
    EXPECT_EQ(a.substr(0, a.rfind("simulated seconds")), b.substr(0, b.rfind("simulated seconds")));
}

TEST(Simulator, SkippingIdleFramesPlaysTheSameMatch) {
    // The loop variable is a copy, so everyFrame can be changed on it after the first run while
    // the seed and the other options stay the same.
    for (auto o : {opts("vsComp", 4, false, 3), opts("vsUser", 3, false, 5), opts("vsUser", 4, true, 11)}) {
        std::string skipped = run(o);
        o.everyFrame = true;
        EXPECT_EQ(withoutWallTime(skipped), withoutWallTime(run(o))) << o.mode << " " << o.players;
    }
}

// By default each match is reached through the main menu and left by the results' menu
// button; it is the very match that starts on the play scene with --from-play.
TEST(Simulator, MatchesReachedThroughTheMenusAreTheMatchesStartedOnThePlayScene) {
    struct Case {
        app::SimOptions options;
        std::vector<std::string> taps;  // of each match after the first
    };
    const Case cases[] = {
        {opts("vsComp", 2, false, 3), {"menu1", "2PvsComp", "vsCompNextButton", "redvsComp", "vsCompPlayButton"}},
        {opts("vsComp", 4, false, 4), {"menu1", "4PvsComp", "vsCompNextButton", "redvsComp", "vsCompPlayButton"}},
        {opts("vsUser", 3, false, 6),
         {"menu2", "singleType", "LMGameTypeNextButton", "3P", "LM1NextButton", "redLM", "LM2PlayButton"}},
        {opts("vsUser", 4, true, 8), {"menu2", "teamsType", "LMGameTypeNextButton", "redLMTeam", "LMTeamPlayButton"}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.options.mode + " " + std::to_string(c.options.players) + (c.options.team ? " team" : ""));
        c.options.matches = 3;
        // The expected taps name the red buttons (redvsComp, redLM, redLMTeam), so the color has
        // to be red for them to match.
        c.options.color = "red";
        const std::string menus = run(c.options);
        auto direct = c.options;
        direct.fromPlay = true;
        // The event lines carry times, so equality here also requires that time spent in the menus
        // is not counted in the match.
        EXPECT_EQ(withoutWallTime(menus), withoutWallTime(run(direct)));

        // The readable run names every tap: the no-connection message is closed once, each
        // match has its road and ends on the results' menu button.
        auto readable = c.options;
        readable.events = false;
        std::vector<std::string> taps;
        std::istringstream in(run(readable));
        // rfind with position 0 succeeds only if the line begins with the prefix. The prefix is 8
        // characters long, so substr(8) leaves the bare button name.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("  menu: ", 0) == 0) taps.push_back(line.substr(8));
        // The message is closed once per run, not once per match. For the first case this makes 1
        // + 3 * (5 + 1) = 19 taps.
        std::vector<std::string> expected = {"CancelNoInternetButton"};
        for (int m = 0; m < 3; ++m) {
            expected.insert(expected.end(), c.taps.begin(), c.taps.end());
            expected.push_back("MenuButtonFromWinner");
        }
        EXPECT_EQ(taps, expected);
        // Cutting at the last comma turns "1 match(es), 142 rolls, 303.3 simulated seconds, ..."
        // into the same line ending at "seconds", and keeps the heading, taps and moves before it.
        const auto untimed = [](const std::string& text) { return text.substr(0, text.rfind(", ")); };  // the wall time is last
        EXPECT_EQ(untimed(run(readable)), untimed(run(readable)));
    }
}

TEST(Simulator, EveryMatchKindPlaysToAWinnerWithAllTokensHome) {
    struct Case {
        std::string mode;
        int players;
        bool team;
    };
    const Case cases[] = {{"vsComp", 2, false}, {"vsComp", 3, false}, {"vsComp", 4, false},
                          {"vsUser", 2, false}, {"vsUser", 4, false}, {"vsUser", 4, true}};
    for (const auto& c : cases) {
        auto ev = events(run(opts(c.mode, c.players, c.team, 2)));
        // A start, an end and a summary are the least a run can give. The check must stop the
        // test, because size() - 2 below would wrap around on a shorter list.
        ASSERT_GE(ev.size(), 3u);
        EXPECT_EQ(ev.front()["ev"], "start");
        // The end event of the single match stands just before the summary, which closes the
        // output.
        const auto& end = ev[ev.size() - 2];
        ASSERT_EQ(end["ev"], "end") << c.mode << c.players;
        ASSERT_FALSE(end["winners"].empty());
        for (const auto& w : end["winners"]) {
            // Offline winners are seat names such as "user3"; dropping the 4 letters of "user"
            // leaves the quadrant number, here 3.
            int q = std::stoi(w.get<std::string>().substr(4));
            // The board lists 16 tokens, four per quadrant in quadrant order, and a first value of
            // 5 means the token is home. For user3 the entries are 4 * (3 - 1) = 8 up to 11. A
            // team win names two seats, and both must pass.
            for (int m = 0; m < 4; ++m) EXPECT_EQ(end["board"][4 * (q - 1) + m][0], 5) << c.mode << c.players << " " << w;
        }
        int rolls = 0;
        // The comparison adds 1 for a roll event and 0 for others, giving the count that the end
        // event must report.
        for (const auto& e : ev) rolls += e["ev"] == "roll";
        EXPECT_EQ(end["rolls"], rolls);
        EXPECT_EQ(ev.back()["ev"], "summary");
    }
}

// The text of seeded runs, pinned by pieces of consecutive lines, each found after the one
// before: the match's heading, the taps, each roll's move or "no move" by the roller's
// seat or room member, the captures, the winners, the way back and the summary up to its
// wall time.
TEST(Simulator, TheTextOfASeededRunNamesEachMoveCaptureAndWinner) {
    struct Case {
        std::vector<std::string> args;  // of "ludo sim"
        std::vector<std::string> pieces;
    };
    // Places read as (arm, line, position): a roll of 4 takes q1player4 from (1,1,2) to (1,1,6). A
    // roll event shows the board before its move: the opening 6 at 3.705 still has all tokens in
    // base, and the last roll at 321.750 still has q3player1 on [3,2,6], which becomes [5,0,0] in
    // the end event. A change in the random sequence, the timing or the rules shifts these texts,
    // so they have to be updated together with such a change.
    const Case cases[] = {
        {{"--mode", "vsComp", "--players", "2", "--seed", "1"},
         {"Match 1: vsComp, 2 players, red, seed 1\n  menu: CancelNoInternetButton\n  menu: menu1\n  menu: 2PvsComp\n"
          "  menu: vsCompNextButton\n  menu: redvsComp\n  menu: vsCompPlayButton\n"
          "1.065s user1 rolled 6: q1player4 base -> (1,1,2)\n2.130s user1 rolled 4: q1player4 (1,1,2) -> (1,1,6)\n"
          "4.790s user3 rolled 6: q3player1 base -> (3,1,2)\n",
          "64.615s user1 rolled 1: q1player4 (2,1,3) -> (2,1,4); captured q3player1\n",
          "67.535s user3 rolled 3: no move\n", "128.120s user1 rolled 1: q1player3 (1,2,6) -> home\n",
          "302.545s user1 rolled 2: q1player1 (1,2,5) -> home\nWinner: user1 after 142 rolls, 303.345 s\n"
          "  menu: MenuButtonFromWinner\n1 match(es), 142 rolls, 303.3 simulated seconds, "}},
        {{"--mode", "vsUser", "--players", "4", "--team", "--color", "green", "--seed", "8"},
         {"Match 1: vsUser, 4 players, teams, green, seed 8\n",
          "42.925s user2 rolled 2: q2player3 (3,1,3) -> (3,1,5); captured q3player4\n",
          "674.815s user2 rolled 1: q2player1 (2,2,6) -> home\nWinner: user2, user4 after 398 rolls, 675.215 s\n"
          "  menu: MenuButtonFromWinner\n1 match(es), 398 rolls, 675.2 simulated seconds, "}},
        // The variant leaves by the back key and the quit popup; the next match starts on the fresh menu.
        {{"--variant", "--mode", "vsUser", "--players", "3", "--seed", "5", "--matches", "2"},
         {"457.580s user3 rolled 1: q3player1 (3,2,6) -> home\nWinner: user3 after 275 rolls, 457.980 s\n  back key\n"
          "  menu: QuitGameButton\n  menu: CancelNoInternetButton\nMatch 2: vsUser, 3 players, red, seed 5\n  menu: menu2\n",
          "  back key\n  menu: QuitGameButton\n  menu: CancelNoInternetButton\n2 match(es), 551 rolls, 961.9 simulated seconds, "}},
        // Online rolls are named by room member, the second of two playing quadrant 3.
        {{"--mode", "online", "--players", "2", "--seed", "1"},
         {"Match 1: online, 2 players, seed 1\n3.705s member 0 rolled 6: q1player3 base -> (1,1,2)\n"
          "4.385s member 0 rolled 5: q1player3 (1,1,2) -> (2,3,6)\n7.055s member 1 rolled 6: q3player3 base -> (3,1,2)\n",
          "42.495s member 1 rolled 3: q3player3 (1,1,1) -> (1,1,4); captured q1player1\n",
          "104.740s member 0 rolled 6: q1player2 (2,3,5) -> (2,1,1); captured q3player1\n",
          "310.895s member 1 rolled 6: no move\n",
          "321.750s member 1 rolled 1: q3player1 (3,2,6) -> home\nWinner: member 1 after 165 rolls, 322.155 s\n"
          "1 match(es), 165 rolls, 322.2 simulated seconds, "}},
        {{"--mode", "online", "--players", "2", "--seed", "1", "--events"},
         {"{\"ev\":\"start\",\"match\":1,\"mode\":\"online\",\"players\":2,\"team\":false,\"seed\":1}\n"
          "{\"ev\":\"roll\",\"match\":1,\"t\":3.705,\"member\":0,\"value\":6,\"board\":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],"
          "[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}\n",
          "{\"ev\":\"roll\",\"match\":1,\"t\":321.750,\"member\":1,\"value\":1,\"board\":[[5,0,0],[1,2,4],[5,0,0],[5,0,0],[0,0,0],"
          "[0,0,0],[0,0,0],[0,0,0],[3,2,6],[5,0,0],[5,0,0],[5,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}\n"
          "{\"ev\":\"end\",\"match\":1,\"t\":322.155,\"winners\":[1],\"board\":[[5,0,0],[1,2,4],[5,0,0],[5,0,0],[0,0,0],[0,0,0],"
          "[0,0,0],[0,0,0],[5,0,0],[5,0,0],[5,0,0],[5,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]],\"rolls\":165}\n"
          "{\"ev\":\"summary\",\"matches\":1,\"rolls\":165,\"sim_seconds\":322.155,\"wall_seconds\":"}},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const auto& a : c.args) args += " " + a;
        SCOPED_TRACE("ludo sim" + args);
        std::string error;
        // The options come from the command's own arguments, so a piece also depends on the parser
        // giving each flag its effect and on the defaults of flags left out.
        const auto o = app::parseSimOptions(c.args, error);
        ASSERT_TRUE(o.has_value()) << error;
        const std::string text = "\n" + run(*o);  // every piece starts a line
        size_t at = 0;
        for (const std::string& piece : c.pieces) {
            // The leading newline ties the piece to the start of a line; without it "1.065s user1"
            // would also be found inside "11.065s user1".
            const size_t found = text.find("\n" + piece, at);
            ASSERT_NE(found, std::string::npos) << "missing after the pieces before it:\n" << piece;
            // The newline matched in front of the piece shifts its end by one, so this is the
            // index of the piece's last character. When that is a newline it stays available as
            // the line start of the next piece, which may therefore follow directly.
            at = found + piece.size();
        }
    }
}

TEST(Simulator, NumbersAreDigitsWithinTheirLimits) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string huge(10000, 'x');
    // 18446744073709551620 is 2^64 + 4, so a parser that wrapped around would read it as 4 and
    // accept it. 9223372036854775808 is 2^63, one above the largest seed. Quoted arguments are
    // limited to 32 bytes before the dots; in the last case the two-byte character would take
    // bytes 32 and 33, so the piece stops after 31.
    const Case cases[] = {
        {{"--players", " 3"}, "--players must be 2, 3 or 4, not ' 3'"},
        {{"--players", "+3"}, "--players must be 2, 3 or 4, not '+3'"},
        {{"--players", "3 "}, "--players must be 2, 3 or 4, not '3 '"},
        {{"--players", "1"}, "--players must be 2, 3 or 4, not '1'"},
        {{"--players", "18446744073709551620"}, "--players must be 2, 3 or 4, not '18446744073709551620'"},
        {{"--seed", " 5"}, "--seed must be a whole number (digits only), not ' 5'"},
        {{"--seed", "+5"}, "--seed must be a whole number (digits only), not '+5'"},
        {{"--seed", "-1"}, "--seed must be a whole number (digits only), not '-1'"},
        {{"--seed", ""}, "--seed must be a whole number (digits only), not ''"},
        {{"--seed", "0x10"}, "--seed must be a whole number (digits only), not '0x10'"},
        {{"--seed", "9223372036854775808"}, "--seed must be at most 9223372036854775807, not '9223372036854775808'"},
        {{"--seed", "99999999999999999999999"}, "--seed must be at most 9223372036854775807, not '99999999999999999999999'"},
        {{"--matches", "100000001"}, "--matches must be at most 100000000, not '100000001'"},
        {{"--matches", "0"}, "--matches must be at least 1, not '0'"},
        {{"--matches", "\t2"}, "--matches must be a whole number (digits only), not '\t2'"},
        // A long argument is shown as a short piece.
        {{"--matches", std::string(10000, '9')}, "--matches must be at most 100000000, not '" + std::string(32, '9') + "...'"},
        {{"--mode", huge}, "--mode must be vsComp, vsUser or online, not 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
        {{"--color", huge}, "--color must be red, blue, green or yellow, not 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
        {{"--" + huge}, "unknown option '--xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
        // The piece does not end inside a character: 31 letters, then a two-byte one.
        {{"--mode", std::string(31, 'a') + "\xc3\xa9tail"}, "--mode must be vsComp, vsUser or online, not '" + std::string(31, 'a') + "...'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(app::parseSimOptions(c.args, error).has_value()) << c.error;
        // The whole message is compared, so a change of wording in the parser needs the same
        // change here.
        EXPECT_EQ(error, c.error);
    }

    std::string error;
    // These values lie on the limits themselves: seed 9223372036854775807 and 100000000 matches
    // pass where one more was refused above. They are only parsed, not played.
    auto top = app::parseSimOptions({"--players", "2", "--seed", "9223372036854775807", "--matches", "100000000"}, error);
    ASSERT_TRUE(top.has_value()) << error;
    EXPECT_EQ(top->players, 2);
    EXPECT_EQ(top->seed, 9223372036854775807u);
    EXPECT_EQ(top->matches, 100000000);
    auto low = app::parseSimOptions({"--players", "4", "--seed", "0", "--matches", "1"}, error);
    ASSERT_TRUE(low.has_value()) << error;
    EXPECT_EQ(low->seed, 0u);
}

// A missing value or options that do not go together are refused with what is wrong.
TEST(Simulator, AMissingValueOrAMismatchOfOptionsSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Combinations can be judged only after the whole list is read: in the fifth case the color
    // comes before the mode that rules it out. The last case has two faults, an unknown mode and
    // the variant with it, and the variant's message is the one given.
    const Case cases[] = {
        {{"--seed"}, "option --seed needs a value"},
        {{"--mode", "vsUser", "--color"}, "option --color needs a value"},
        {{"--team"}, "--team needs --mode vsUser and 4 players"},
        {{"--mode", "vsUser", "--players", "3", "--team"}, "--team needs --mode vsUser and 4 players"},
        {{"--color", "blue", "--mode", "online"}, "--color does not go with --mode online"},
        {{"--mode", "online", "--variant"}, "--variant plays the offline kinds only: --mode vsComp or vsUser, not 'online'"},
        {{"--variant", "--mode", "OMP"}, "--variant plays the offline kinds only: --mode vsComp or vsUser, not 'OMP'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(app::parseSimOptions(c.args, error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Simulator, HelpEndsTheOptionsAndTheUsageNamesEveryOption) {
    // "--fast" is no option and would be refused, so the third list succeeds only if parsing stops
    // at "--help".
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"--players", "3", "--help", "--fast"}}) {
        std::string error;
        auto o = app::parseSimOptions(args, error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_TRUE(o->help);
    }
    // Every option the parser takes, with a value it accepts.
    const std::vector<std::vector<std::string>> options = {
        {"--mode", "vsUser"}, {"--players", "4"}, {"--team"}, {"--color", "blue"}, {"--seed", "3"},
        {"--matches", "2"}, {"--events"}, {"--every-frame"}, {"--help"}, {"-h"}};
    // The options are joined into one command line, so they have to go together: the team flag
    // relies on vsUser and 4 players. Parsing stops at "--help", so a new option belongs before
    // it, or its value would not be checked here.
    std::vector<std::string> all;
    for (const auto& option : options) {
        EXPECT_NE(app::kSimUsage.find(option[0]), std::string_view::npos) << option[0];
        all.insert(all.end(), option.begin(), option.end());
    }
    std::string error;
    EXPECT_TRUE(app::parseSimOptions(all, error).has_value()) << error;
}

// Stream buffers that refuse the output: every write, or only the final flush.
class RefusesWrites : public std::streambuf {
protected:
    // The buffer has no put area, so single characters arrive here and longer pieces in xsputn.
    // End-of-file and a count of 0 both tell the stream that nothing was written, and it sets its
    // bad bit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Drops the output but reports it as taken: not_eof returns something other than end-of-file, and
// xsputn claims the full count. Only sync fails, so the error stays hidden until the stream is
// flushed.
class RefusesFlush : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int sync() override { return -1; }
};

TEST(Simulator, OutputThatCannotBeWrittenFailsTheRunAndEndsIt) {
    for (bool events : {true, false}) {
        RefusesWrites refusesWrites;
        RefusesFlush refusesFlush;
        for (std::streambuf* buffer : {static_cast<std::streambuf*>(&refusesWrites), static_cast<std::streambuf*>(&refusesFlush)}) {
            auto o = opts("vsComp", 4, false, 1);
            o.events = events;
            // Only the refused flush plays to the end, so it has few matches; the refused
            // writes must end the run after its first match rather than play them all.
            o.matches = buffer == &refusesFlush ? 2 : 100000000;
            std::ostream out(buffer);
            std::ostringstream err;
            EXPECT_EQ(app::runSimulation(o, out, err), 1) << events;
            // With these buffers the message ends in a plain "write failed"; the command tests
            // below expect the system's own error text in that place.
            EXPECT_EQ(err.str(), "ludo sim: cannot write the output: write failed\n") << events;
        }
    }
}

// The built command, run with its standard output on a file, on /dev/full or closed.
enum class Stdout { file, full, closed };

// What one run of the command left behind. The default status of -1 differs from the 0, 1 and 2
// the tests expect, so a run that never started or was killed by a signal cannot pass for a
// finished one.
struct Exit {
    int status = -1;  // exit status, or -1 when it did not exit
    std::string out, err;
};

// Returns the whole file and closes it, so the caller must not use f afterwards. The rewind is
// needed because the writer shares the file offset, which stands at the end after writing.
std::string readAll(FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return text;
}

// Starts the command, waits for it, and returns its status and output. Temporary files take the
// output instead of pipes, so the child can write any amount without waiting for this process to
// read. Standard error is captured in each of the three modes, while out stays empty unless the
// mode is file.
Exit runLudo(std::vector<std::string> args, Stdout where) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    if (!out || !err) {
        // ADD_FAILURE records the problem without leaving the function; the ASSERT macros cannot
        // be used where a value is returned.
        ADD_FAILURE() << "no temporary file: " << std::strerror(errno);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child before the command starts, so this process keeps its own
    // standard output. On /dev/full writes fail with ENOSPC, and on the closed descriptor with
    // EBADF.
    if (where == Stdout::file) posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
    if (where == Stdout::full) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    if (where == Stdout::closed) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), STDERR_FILENO);
    // By convention the first argument is the program itself. args is a copy, so the caller's list
    // is not changed.
    args.insert(args.begin(), LUDO_BINARY);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change between here and the
    // spawn. The list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, which is why the message
    // below is made from spawned.
    const int spawned = posix_spawn(&pid, LUDO_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Exit ran;
    int status = 0;
    if (spawned != 0)
        ADD_FAILURE() << "cannot run " << LUDO_BINARY << ": " << std::strerror(spawned);
    else if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        ran.status = WEXITSTATUS(status);
    // The files are read only after waitpid, when the child has finished writing. After a failed
    // spawn they are empty, and reading them still closes them.
    ran.out = readAll(out);
    ran.err = readAll(err);
    return ran;
}

TEST(SimulatorCommand, FailsWhenItsOutputCannotBeWritten) {
    struct Case {
        std::vector<std::string> args;
        Stdout where;
        // The errno value the failed write should give; its strerror text must end the message.
        int error;
    };
    // Both output forms, both kinds of match and the help text must report the failure alike. The
    // runs of 100000000 matches would not end in reasonable time if a failed write did not stop
    // them.
    const Case cases[] = {
        {{"sim", "--matches", "2"}, Stdout::full, ENOSPC},
        {{"sim", "--events"}, Stdout::full, ENOSPC},
        {{"sim", "--events", "--matches", "100000000"}, Stdout::full, ENOSPC},  // ends at the first failed write
        {{"sim"}, Stdout::closed, EBADF},
        {{"sim", "--events", "--matches", "100000000"}, Stdout::closed, EBADF},
        {{"sim", "--help"}, Stdout::full, ENOSPC},
        {{"sim", "--help"}, Stdout::closed, EBADF},
        {{"sim", "--mode", "online", "--players", "2"}, Stdout::full, ENOSPC},
        {{"sim", "--mode", "online", "--events", "--matches", "100000000"}, Stdout::full, ENOSPC},
        {{"sim", "--mode", "online", "--players", "3", "--events"}, Stdout::closed, EBADF},
    };
    for (const auto& c : cases) {
        Exit ran = runLudo(c.args, c.where);
        EXPECT_EQ(ran.status, 1) << c.args.back() << " " << static_cast<int>(c.where);
        EXPECT_EQ(ran.err, "ludo sim: cannot write the output: " + std::string(std::strerror(c.error)) + "\n") << c.args.back();
    }
}

// The command's standard output keeps every byte in order, whether it comes a character at
// a time across the buffer's end or in pieces smaller or larger than the buffer.
TEST(SimulatorCommand, ItsOutputKeepsEveryByteWrittenByCharacterOrByPiece) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    std::string expected;
    {
        // The inner block ends the life of the stream and its buffer before readAll closes the
        // file whose descriptor they use.
        app::FdOutput buffer(fileno(file));
        std::ostream out(&buffer);
        // The alphabet repeats every 26 characters, which does not divide a power of two, so
        // exchanged blocks of such a size would show as a break in the sequence.
        for (int i = 0; i < 70000; ++i) {
            const char c = static_cast<char>('a' + i % 26);
            out.put(c);
            expected += c;
        }
        // After the 70000 characters come 11, 100000, 11 and 1 more bytes, 170023 in total. The
        // small piece on either side of the large one shows whether bytes already waiting are
        // written before it and later ones after it.
        const std::string piece = "0123456789\n", large(100000, 'x');
        out << piece << large << piece;
        out.put('\n');
        expected += piece + large + piece + "\n";
        std::ostringstream err;
        EXPECT_TRUE(app::checkOutput(out, err)) << err.str();
    }
    // EXPECT_TRUE on the comparison keeps a failure from printing both texts of 170023 bytes.
    EXPECT_TRUE(readAll(file) == expected) << "the written bytes differ";
}

TEST(SimulatorCommand, WritesWhatTheSimulatorWritesAndSucceeds) {
    for (bool events : {true, false}) {
        auto o = opts("vsUser", 3, false, 4);
        o.matches = events ? 2 : 6;  // more output than the command buffers at once
        o.events = events;
        // These arguments must describe the same run as o, because its in-process output is what
        // the command is compared with.
        std::vector<std::string> args = {"sim", "--mode", "vsUser", "--players", "3", "--seed", "4", "--matches", std::to_string(o.matches)};
        if (events) args.push_back("--events");
        Exit ran = runLudo(args, Stdout::file);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err, "");
        // Makes sure the output is long enough for the test to mean something; if matches ever get
        // shorter, the match counts above have to grow.
        EXPECT_GT(ran.out.size(), 65536u);
        // Up to the wall time, the one value that differs between runs.
        const auto cut = [events](const std::string& text) { return events ? withoutWallTime(text) : text.substr(0, text.rfind("simulated seconds")); };
        EXPECT_TRUE(cut(ran.out) == cut(run(o))) << "the command's output differs from the simulator's, events " << events;
    }
}

TEST(SimulatorCommand, HelpPrintsTheUsageAndBadOptionsAreRefused) {
    // Help is accepted after "sim" and also as the only argument. The usage then goes to standard
    // output with status 0, whereas a refusal puts it on standard error with status 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"sim", "--help"}, {"sim", "-h"}, {"--help"}, {"-h"}}) {
        Exit ran = runLudo(args, Stdout::file);
        EXPECT_EQ(ran.status, 0) << args.back();
        EXPECT_EQ(ran.out, app::kSimUsage);
        EXPECT_EQ(ran.err, "");
    }
    Exit bad = runLudo({"sim", "--seed", " 5"}, Stdout::file);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "ludo sim: --seed must be a whole number (digits only), not ' 5'\n" + std::string(app::kSimUsage));
    // A command that is not "sim" (nor a lone help option) is refused with the usage.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"play"}, {"--events"}, {"simulate", "--help"}}) {
        // Without "sim" there is no message line, just the usage. "simulate --help" shows that a
        // help option does not rescue an unknown command.
        bad = runLudo(args, Stdout::file);
        EXPECT_EQ(bad.status, 2) << args.size();
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err, app::kSimUsage);
    }
    // Three players would also break the rule that teams need four, but the clash with online is
    // the one reported.
    bad = runLudo({"sim", "--mode", "online", "--players", "3", "--team"}, Stdout::file);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "ludo sim: --team does not go with --mode online\n" + std::string(app::kSimUsage));
}

}  // namespace
