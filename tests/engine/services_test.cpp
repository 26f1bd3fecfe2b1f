/*
 * Checks the clock, random source, input, resources, application state and log behind a running
 * game. Some tests build the engine object directly, while others go through a Harness, which
 * loads scenes, runs frames and restarts the game on the same data folder. Several device id tests
 * spoil the id file or its disk, ask for the id, restart and ask again, because an id held only in
 * memory looks right until the restart. FullDisk and NoFreeDescriptors act while their object
 * lives, so the braces around them decide which calls fail.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>

#include "tests/engine/probe.hpp"
#include "tests/support/full_disk.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/no_free_descriptors.hpp"

namespace {

using engine_test::Probe;
using engine_test::Trace;
using testing_support::Harness;
using testing_support::TempDir;

TEST(Clock, VirtualFramesAdvanceByTheFixedStep) {
    struct Case {
        double step;
        int frames;
    };
    for (const auto& c : {Case{0.005, 1}, Case{0.005, 200}, Case{1.0 / 60, 61}, Case{0.02, 7}}) {
        engine::Clock clock = engine::Clock::virtualClock(c.step);
        for (int i = 0; i < c.frames; ++i) clock.beginFrame();
        EXPECT_EQ(clock.frameCount(), static_cast<uint64_t>(c.frames));
        EXPECT_NEAR(clock.time(), c.step * c.frames, 1e-9);
        EXPECT_NEAR(clock.deltaTime(), c.step, 1e-6);
    }
}

// A wait's length in frames, the same from every frame; 0 where rounding could change it.
TEST(Clock, AWaitLastsTheSameFramesFromEveryFrameOrNoCountIsGiven) {
    // Widened to double, 0.032f is about 0.0320000015. One frame of 0.032 therefore ends just
    // short of the wait, and the expected 1 depends on the kTimeEpsilon allowance.
    const double tick = static_cast<double>(0.032f);
    // With a 0.005 step six frames reach 0.030 and seven reach 0.035, so a wait of tick takes 7.
    // One second takes 200, but 2e-6 more exceeds the tolerance and takes 201. In the last two
    // rows the wait equals seven frames plus kTimeEpsilon, so rounding alone would choose between
    // 7 and 8.
    struct Case {
        double step, seconds;
        uint64_t frames;
    } cases[] = {
        {0.004, tick, 8},  {0.005, tick, 7},  {1.0 / 60, tick, 2}, {0.016, tick, 2}, {0.032, tick, 1},
        {0.05, tick, 1},   {0.005, 0.0, 1},   {0.005, 1.0, 200},   {0.005, 1.0 + 2e-6, 201},
        // within rounding of a frame, either side
        {(tick - engine::kTimeEpsilon) / 7, tick, 0}, {0.005, 0.035 + engine::kTimeEpsilon, 0},
    };
    for (const auto& c : cases) {
        const engine::Clock clock = engine::Clock::virtualClock(c.step);
        EXPECT_EQ(clock.framesOfWait(c.seconds, 1000.0), c.frames) << c.step << " " << c.seconds;
        if (c.frames == 0) continue;
        // Against the scheduler's rule, frame by frame: the first later frame reaching the end.
        for (uint64_t from : {uint64_t{0}, uint64_t{1}, uint64_t{977}, static_cast<uint64_t>(999.0 / c.step)}) {
            // Late starts matter because doubles grow coarser with time; the last one is near 999
            // s, inside the 1000.0 passed to framesOfWait. The search begins one frame on, so a
            // wait of 0 seconds still lasts one frame.
            const double due = clock.timeOfFrame(from) + c.seconds;
            uint64_t end = from + 1;
            while (clock.timeOfFrame(end) + engine::kTimeEpsilon < due) ++end;
            EXPECT_EQ(end - from, c.frames) << c.step << " " << c.seconds << " from " << from;
        }
    }
    // Real frames have no fixed length, so no count can be promised.
    EXPECT_EQ(engine::Clock::realClock().framesOfWait(tick, 10.0), 0u);
}

TEST(Clock, RealTimeNeverGoesBack) {
    engine::Clock clock = engine::Clock::realClock();
    // Starting below zero lets the first frame report time 0.
    double last = -1;
    for (int i = 0; i < 50; ++i) {
        clock.beginFrame();
        EXPECT_GE(clock.time(), last);
        EXPECT_GE(clock.deltaTime(), 0.0f);
        last = clock.time();
    }
    EXPECT_EQ(clock.frameCount(), 50u);
    EXPECT_FALSE(clock.isVirtual());
}

TEST(Clock, UtcTicksCountHundredNanosecondsSince0001AndRepeatOnTheVirtualClock) {
    // 2025-01-01 00:00:00 UTC as ticks since 0001-01-01: 739251 days, 864e9 ticks a day.
    constexpr int64_t kStart = 739'251LL * 864'000'000'000LL;
    engine::Clock a = engine::Clock::virtualClock(0.005), b = engine::Clock::virtualClock(0.005);
    EXPECT_EQ(a.utcTicks(), kStart);
    for (int i = 0; i < 200; ++i) a.beginFrame(), b.beginFrame();
    EXPECT_EQ(a.utcTicks(), kStart + 10'000'000);  // one second on
    EXPECT_EQ(a.utcTicks(), b.utcTicks());

    engine::Clock real = engine::Clock::realClock();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // From 0001-01-01 to the Unix epoch is 719162 days, and a microsecond is 10 ticks. Near 6.4e17
    // neighbouring doubles are 128 apart, so the casts below lose far less than the tolerance.
    const int64_t expected = 719'162LL * 864'000'000'000LL + std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
    EXPECT_NEAR(static_cast<double>(real.utcTicks()), static_cast<double>(expected), 1e8);  // within 10 s
    EXPECT_EQ(std::to_string(real.utcTicks()).size(), 18u);
}

TEST(Random, RangesStayInBoundsAndASeedRepeatsItsSequence) {
    struct Case {
        int min, maxExclusive;
    };
    for (const auto& c : {Case{1, 7}, Case{0, 2}, Case{-5, 5}, Case{3, 4}, Case{7, 7}, Case{9, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.maxExclusive);
        engine::Random r(11);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.range(c.min, c.maxExclusive));
        // An empty or reversed range, such as 7..7 or 9..2, gives min.
        if (c.maxExclusive <= c.min) {
            EXPECT_EQ(seen, std::set<int>{c.min});
        } else {
            // Lowest, highest and number of distinct values together show that nothing is skipped:
            // -5..5 must give ten values, -5 to 4. The fixed seed keeps this from failing by
            // chance.
            EXPECT_EQ(*seen.begin(), c.min);
            EXPECT_EQ(*seen.rbegin(), c.maxExclusive - 1);
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min));
        }
    }
    engine::Random a(5), b(5), other(6);
    std::vector<int> sa, sb, so;
    for (int i = 0; i < 20; ++i) {
        sa.push_back(a.range(0, 1000));
        sb.push_back(b.range(0, 1000));
        so.push_back(other.range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, so);
    for (int i = 0; i < 200; ++i) {
        float f = a.range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
}

TEST(Random, ScriptedValuesComeFirstThenTheSeededSource) {
    engine::Random scripted(3), plain(3);
    scripted.script({5, 0, 2});
    scripted.scriptFloats({0.25f});
    EXPECT_EQ(scripted.range(0, 6), 5);
    EXPECT_EQ(scripted.range(0, 6), 0);
    EXPECT_FLOAT_EQ(scripted.range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(scripted.scriptedLeft(), 1u);
    EXPECT_EQ(scripted.range(0, 6), 2);
    // Nothing has been drawn from plain yet, so equal sequences show that scripted draws take
    // nothing from the seeded source and do not shift later values.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(scripted.range(0, 100), plain.range(0, 100));
}

TEST(Input, TheBackKeyIsDownAndUpForOneFrameEachAndTouchesLastOneFrame) {
    Harness game;
    Trace trace(game.app());
    std::vector<Probe*> p;
    game.addScene("S", engine_test::probes(trace, {"a"}, &p));
    game.load("S");
    // Each note packs one frame: D for down, H for held, U for up, then the number of touches.
    // DH-1 is the first frame of a press, with one touch.
    p[0]->onUpdate = [](Probe& q) {
        const auto& in = q.app().input();
        std::string s = std::string(in.backKeyDown() ? "D" : "-") + (in.backKey() ? "H" : "-") + (in.backKeyUp() ? "U" : "-") +
                        std::to_string(in.touches().size());
        q.note(s);
    };
    game.runFrames(1);
    game.pressBack();
    game.input().touch({1, {10, 20}, engine::Touch::Phase::Began});
    game.runFrames(3);
    game.releaseBack();
    game.runFrames(2);
    // tapBack runs frames itself: 7 shows the press and 8 the release. The next press and release
    // both fall before frame 9, which reports down and up but not held, so neither edge is lost.
    game.tapBack();
    game.pressBack();  // both between two frames
    game.releaseBack();
    game.runFrames(1);
    EXPECT_EQ(trace.with("a "), (std::vector<std::string>{"0 a awake", "1 a start", "1 a ---0", "2 a DH-1", "3 a -H-0", "4 a -H-0", "5 a --U0",
                                                          "6 a ---0", "7 a DH-0", "8 a --U0", "9 a D-U0"}));
}

TEST(Resources, FoldersListTheirEntriesInNameOrderAndAMissingPathIsNullAndLogged) {
    Harness game;
    auto& res = game.app().resources();
    // Added out of order to show the sorting. Avatars/sub/9 lies one level deeper and AvatarsX/1
    // merely starts with the same letters, so neither is listed for the folder.
    for (const char* path : {"Avatars/3", "Avatars/1", "Avatars/sub/9", "Audio/buttonclick1", "Avatars/2", "AvatarsX/1"}) res.add(path);
    std::vector<std::string> names;
    for (const auto* r : res.loadAll("Avatars")) names.push_back(r->path);
    EXPECT_EQ(names, (std::vector<std::string>{"Avatars/1", "Avatars/2", "Avatars/3"}));
    EXPECT_EQ(res.loadAll("Avatars/").size(), 3u);
    EXPECT_TRUE(res.loadAll("Nothing").empty());
    ASSERT_NE(res.load("Audio/buttonclick1"), nullptr);
    EXPECT_EQ(res.load("Audio/buttonclick1")->name, "buttonclick1");
    EXPECT_EQ(res.load("Audio/missing"), nullptr);
    EXPECT_TRUE(game.log().contains("Audio/missing"));
}

TEST(Application, RecordsRequestsAndKeepsAStableDeviceIdPerDataFolder) {
    Harness game;
    game.app().application().openURL("https://example.invalid/a");
    game.app().application().setKeepScreenOn(true);
    EXPECT_EQ(game.application().openedUrls(), (std::vector<std::string>{"https://example.invalid/a"}));
    EXPECT_TRUE(game.application().keepScreenOn());
    EXPECT_FALSE(game.application().quitRequested());

    const std::string id = game.application().deviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(game.application().deviceId(), id);
    game.restart();
    EXPECT_EQ(game.application().deviceId(), id) << "kept in the data folder";
    EXPECT_TRUE(std::filesystem::exists(game.dataFolder() / "device_id"));
    Harness other;
    EXPECT_NE(other.application().deviceId(), id);
    // Without a data folder there is nowhere to keep an id, so each object makes its own.
    engine::Application memoryOnly(std::nullopt), memoryOnly2(std::nullopt);
    EXPECT_NE(memoryOnly.deviceId(), memoryOnly2.deviceId());
}

// A FIFO in place of the id file never blocks: the id is made anew and written as a file.
TEST(Application, AFifoInPlaceOfTheDeviceIdFileIsNotRead) {
    Harness game;
    const auto file = game.dataFolder() / "device_id";
    std::filesystem::create_directories(game.dataFolder());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Asking on another thread turns a blocked open into a timeout that can be reported.
    auto id = std::async(std::launch::async, [&] { return game.application().deviceId(); });
    if (id.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading the device id waits for a writer to the FIFO";
        // Opening the write end releases a reader stuck in open, so id.get() below can return.
        // With O_NONBLOCK this open fails at once if no reader is there, so it cannot hang in
        // turn.
        const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(id.get().size(), 32u);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// A file far larger than any id (not one this code wrote) is replaced by an id that every later
// run then keeps.
TEST(Application, AnOversizedDeviceIdFileIsReplacedByAnIdThatLasts) {
    Harness game;
    game.expectErrors("device id file");
    std::filesystem::create_directories(game.dataFolder());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // id is asked for.
    std::ofstream(game.dataFolder() / "device_id") << std::string(8192, 'x') << "\n";
    const std::string id = game.application().deviceId();
    EXPECT_EQ(id.size(), 32u);
    game.restart();
    EXPECT_EQ(game.application().deviceId(), id) << "the next run sends the same id";
}

// An id the disk could not take at first is written by a later ask, so the next run sends the
// same id; the failure is logged and leaves no temporary file behind. An id file that cannot be
// read for a moment is never written over.
TEST(Application, TheDeviceIdOutlastsAFileThatCouldNotBeWrittenOrRead) {
    Harness game;
    game.expectErrors("device id could not be written");
    game.expectErrors("device id file");
    std::string id;
    {
        testing_support::FullDisk full(0);
        id = game.application().deviceId();
    }
    for (const auto& e : std::filesystem::directory_iterator(game.dataFolder()))
        EXPECT_EQ(e.path().filename().string().find("device_id"), std::string::npos) << e.path();
    // With room on the disk again, this ask must return the id already given out and also save it;
    // otherwise the restart would bring a new one.
    EXPECT_EQ(game.application().deviceId(), id);
    game.restart();
    EXPECT_EQ(game.application().deviceId(), id) << "the next run sends the same id";

    // Forgetting the id in memory forces the next ask to open the file, which fails without a free
    // descriptor. What that ask returns is not checked, as the stored id is out of reach then.
    game.restart();
    {
        testing_support::NoFreeDescriptors none;
        game.application().deviceId();
    }
    EXPECT_TRUE(game.log().contains("could not be read"));
    // Asking again in the same run is the moment a replacement id could be saved over the good
    // file; the restart then shows what is on disk.
    game.application().deviceId();
    game.restart();
    EXPECT_EQ(game.application().deviceId(), id) << "the id file is left as it was";
}

TEST(Log, EverySecretIsMaskedInEveryLine) {
    engine::Log log;
    log.addSecret("hunter2");
    log.addSecret("hunter2hunter");
    log.addSecret("12");  // too short to mask without hiding ordinary text
    struct Case {
        std::string line, written;
    };
    // The longer secret contains the shorter one and has to be masked as a whole: masking hunter2
    // first would leave ***hunter and show the tail.
    const Case cases[] = {
        {"password=hunter2&x=1", "password=***&x=1"},
        {"hunter2 and hunter2", "*** and ***"},
        {"long hunter2hunter", "long ***"},
        {"code 12", "code 12"},
        {"nothing here", "nothing here"},
    };
    for (const auto& c : cases) {
        log.clear();
        log.write(c.line);
        log.error(c.line);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.written, "ERROR: " + c.written}));
    }
    EXPECT_FALSE(log.contains("hunter2"));
}

}  // namespace
