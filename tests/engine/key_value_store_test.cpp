/*
 * Checks the key-value store from its typed reads and writes in memory to the prefs.json file it
 * keeps in a data folder. Most file tests follow one path: prepare a folder, open a store on it,
 * change and save, then open a second store on the same folder to see what really reached the
 * disk. Damaged, unreadable and oversized files are covered, along with failed writes and the log
 * lines they cause. The later tests deal with key handles and with views into stored text, whose
 * validity depends on which keys are written afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/no_free_descriptors.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Harness;
using testing_support::NoFreeDescriptors;
using testing_support::TempDir;

// Copies the stream buffer whole, so spaces and line ends come through unchanged. A missing file
// gives the same empty string as an empty one, so tests that must tell them apart also ask whether
// the file exists.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What another instance starting now would read from the folder.
engine::KeyValueStore reread(const fs::path& folder, engine::Log& log) { return engine::KeyValueStore(folder, log); }

// Names in the folder other than prefs.json itself (temporaries, files set aside).
std::vector<std::string> besidePrefs(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != "prefs.json") names.push_back(e.path().filename().string());
    // A directory iterator promises no order, and callers compare the list with an expected one.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int linesWith(const engine::Log& log, std::string_view text) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// reread can still return a store by value, because C++17 builds the returned object directly in
// the caller's place without a copy.
static_assert(!std::is_copy_constructible_v<engine::KeyValueStore> && !std::is_copy_assignable_v<engine::KeyValueStore>,
              "a copy's table would point into the original's slots");

TEST(KeyValueStore, ValuesAndDefaultsByType) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    store.setString("s", "text");
    store.setInt("i", -42);
    store.setFloat("f", 2.5f);
    struct Case {
        const char* key;
        std::string asString;
        int asInt;
        float asFloat;
    };
    // Every row is read as all three types. A key answers with its value only for the type it was
    // written as: i gives -42 as an int, but empty text and 0.0 otherwise, just like a key that
    // was never written.
    const Case cases[] = {
        {"s", "text", 0, 0.0f},
        {"i", "", -42, 0.0f},
        {"f", "", 0, 2.5f},
        {"never", "", 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getString(c.key), c.asString);
        EXPECT_EQ(store.getInt(c.key), c.asInt);
        EXPECT_EQ(store.getFloat(c.key), c.asFloat);
        // True for every row but s, the one key that holds text. So i, though it has a value,
        // gives the caller's "fb" when read as a string.
        const bool missingOrOther = std::string(c.key) != "s";
        EXPECT_EQ(store.getString(c.key, "fb"), missingOrOther ? "fb" : c.asString) << "the caller's default";
        EXPECT_EQ(store.view(c.key), c.asString) << "a view reads like getString without a default";
        EXPECT_EQ(store.is(c.key, "text"), !missingOrOther);
    }
    EXPECT_TRUE(store.is("never", "")) << "a key never written reads as empty text";
    EXPECT_EQ(store.getInt("s", 9), 9);
    store.setString("i", "now a string");  // a write replaces the type
    EXPECT_EQ(store.getInt("i"), 0);
    EXPECT_EQ(store.getString("i"), "now a string");
    // A string rewritten in place, longer and shorter than before, from any kind of text.
    const std::string longer(40, 'x');
    store.setString("s", longer);
    EXPECT_EQ(store.view("s"), longer);
    store.setString("s", std::string_view("abc"));
    EXPECT_EQ(store.getString("s"), "abc");
    // Turning the key into an int and back must bring back neither the earlier "abc" nor, once it
    // is text again, the 1.
    store.setInt("s", 1);
    store.setString("s", "back");
    EXPECT_EQ(store.view("s"), "back");
    EXPECT_EQ(store.getInt("s"), 0);
}

TEST(KeyValueStore, HasDeleteAndDeleteAll) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    EXPECT_FALSE(store.hasKey("a"));
    // Zero and empty text are what a missing key reads as, so only hasKey can tell these two keys
    // from absent ones.
    store.setInt("a", 0);
    store.setString("b", "");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b")) << "an empty value is still a key";
    store.deleteKey("a");
    // Deleting a key that isn't there does nothing, and b must come through it untouched.
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
}

TEST(KeyValueStore, EveryValueSurvivesARestart) {
    Harness game;
    // Mixes characters of two and four bytes with a quote, a backslash and a line break, which
    // JSON has to escape.
    const std::string unicode = "Ünïcødé \"quoted\" \\ 🎲\n";
    game.store().setString("text", unicode);
    game.store().setString("empty", "");
    game.store().setInt("max", std::numeric_limits<int>::max());
    game.store().setInt("min", std::numeric_limits<int>::min());
    // One third has no exact binary form, so the text in the file needs enough digits to give back
    // the very same float.
    game.store().setFloat("third", 1.0f / 3.0f);
    // JSON has no number for NaN or infinity, so these two need a form of their own in the file.
    game.store().setFloat("nan", std::nanf(""));
    game.store().setFloat("inf", -std::numeric_limits<float>::infinity());
    game.store().setInt("gone", 1);
    game.store().deleteKey("gone");
    // Nothing here calls save(): the restart itself has to get the values to disk.
    game.restart();
    EXPECT_EQ(game.store().getString("text"), unicode);
    EXPECT_TRUE(game.store().hasKey("empty"));
    EXPECT_EQ(game.store().getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(game.store().getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(game.store().getFloat("third"), 1.0f / 3.0f);
    // NaN is unequal even to itself, so an equality check would fail on a correct value.
    EXPECT_TRUE(std::isnan(game.store().getFloat("nan")));
    EXPECT_EQ(game.store().getFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(game.store().hasKey("gone"));
    EXPECT_FALSE(game.log().contains("ERROR"));
}

TEST(KeyValueStore, WrittenAtSaveQuitAndLoadAndAtMostOnceASecondWhileDirty) {
    Harness game;
    engine_test::Trace trace(game.app());
    std::vector<engine_test::Probe*> p;
    game.addScene("S", engine_test::probes(trace, {"writer"}, &p));
    game.load("S");
    const fs::path file = game.dataFolder() / "prefs.json";
    engine::Log other;

    int n = 0;
    // Makes the store dirty in each frame, the busiest case for the periodic write.
    p[0]->onUpdate = [&](engine_test::Probe& q) { q.store().setInt("counter", ++n); };
    const int before = game.store().writes();
    game.runFor(3.0);  // 600 busy frames
    const int periodic = game.store().writes() - before;
    // Three seconds hold three writes a second apart, and a fourth may fall on the edge. A write
    // per frame would give 600.
    EXPECT_GE(periodic, 3);
    EXPECT_LE(periodic, 4);
    // A second is 200 frames, so the copy on disk may lag the counter by at most 200.
    EXPECT_GE(reread(game.dataFolder(), other).getInt("counter"), n - 200) << "a crash loses at most a second";

    // Stops the counter, which would otherwise dirty the store again in each frame of the cases
    // below.
    p[0]->onUpdate = nullptr;
    struct Case {
        const char* when;
        std::function<void()> act;
    };
    // The quit case is followed by another that runs frames and loads a scene, so this app has to
    // keep working after quit().
    const Case cases[] = {
        {"save()", [&] { game.store().save(); }},
        {"quit", [&] { game.app().quit(); }},
        {"a scene load", [&] { game.app().scenes().load("S"); game.runFrames(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // More than a second passes first, so the change made next is written in the very next
        // frame. The timer has then just started again, and when the following change reaches the
        // disk it can only be the case's action that wrote it.
        game.runFor(1.1);
        game.store().setString("when", c.when);
        game.runFrames(1);  // the periodic write, so none is due during the case
        // If this were still dirty, a periodic write could fall inside the case and hide an action
        // that writes nothing.
        ASSERT_FALSE(game.store().dirty());
        game.store().setString("when", std::string("before ") + c.when);
        c.act();
        EXPECT_EQ(reread(game.dataFolder(), other).getString("when"), std::string("before ") + c.when);
        EXPECT_FALSE(game.store().dirty());
    }
    EXPECT_TRUE(besidePrefs(game.dataFolder()).empty()) << "the temporary file is renamed over the store";
    EXPECT_TRUE(nlohmann::json::parse(readFile(file)).is_object());

    const int idle = game.store().writes();
    game.runFor(3.0);
    EXPECT_EQ(game.store().writes(), idle) << "nothing to write, nothing written";
}

TEST(KeyValueStore, ACorruptFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
    // Text that doesn't parse counts as corrupt, and so does valid JSON of the wrong shape: a list
    // at the top, a list where a section's object belongs, or sections that are absent.
    const std::string contents[] = {"{not json", "", "[1, 2, 3]", R"({"strings": ["a"], "ints": {}, "floats": {}})",
                                    R"({"strings": {}})", "\x01\x02\xff"};
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    int n = 0;
    for (const auto& text : contents) {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
        engine::Log log;
        engine::KeyValueStore store(dir.path(), log);
        ++n;
        // The folder is shared by all rounds and earlier files set aside stay in it, so the number
        // goes up by one each round: the third bad file becomes prefs.json.corrupt-3.
        const fs::path aside = file.string() + ".corrupt-" + std::to_string(n);
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), text) << "the bad file is kept as it was";
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(log.contains(aside.string()));
        // After moving the bad file away the store is fully usable, and its next save creates
        // prefs.json anew.
        store.setString("a", "fresh");
        EXPECT_TRUE(store.save());
        EXPECT_EQ(reread(dir.path(), log).getString("a"), "fresh");
        fs::remove(file);
    }
}

// A file cut off inside a value (a purchase receipt, an account id) must not bring that value into
// the log: the log never holds such secrets.
TEST(KeyValueStore, ACorruptFileIsLoggedWithoutItsText) {
    const std::string secret = "receipt-7f3a9c2e41d8b6";
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    {
        engine::Log log;
        engine::KeyValueStore store(dir.path(), log);
        // The value is itself JSON kept as text, the way a list of purchases might be stored, so
        // its quotes are escaped in the file.
        store.setString("purchase_credits_owed", R"([{"receipt":")" + secret + R"("}])");
        store.setString("u_id", secret);
        ASSERT_TRUE(store.save());
    }
    const std::string whole = readFile(file);
    for (const std::string& cut : {secret.substr(0, 12), secret}) {  // inside the list's text, inside the id
        SCOPED_TRACE(cut);
        // The same value stands in the file twice. Keys are sorted, so a search from the start
        // finds the one in the purchase list, while the full-length cut searches from u_id onwards
        // to reach the second.
        const size_t at = whole.find(cut, cut.size() == secret.size() ? whole.find("u_id") : 0);
        ASSERT_NE(at, std::string::npos);
        // Ends the file right after the cut text, with the string and the braces around it still
        // open.
        std::ofstream(file, std::ios::trunc | std::ios::binary) << whole.substr(0, at + cut.size());
        engine::Log log;
        engine::KeyValueStore store(dir.path(), log);
        EXPECT_TRUE(log.contains("is corrupt"));
        // Looks for just the first eight characters, so a message that quotes only part of the
        // value is caught too.
        EXPECT_FALSE(log.contains(cut.substr(0, 8))) << testing::PrintToString(log.lines());
        // Clears away the file that was set aside, so the next round starts in an empty folder.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
    }
}

TEST(KeyValueStore, AFailedWriteIsReportedAndKeepsTheChangesUnsaved) {
    TempDir dir;
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    // Made after the store was opened, so the store started normally and meets the obstacle only
    // when it saves. A folder that is there at start-up is a different case, tested further down.
    fs::create_directory(dir.path() / "prefs.json");  // the rename cannot replace a folder
    store.setString("a", "b");
    EXPECT_FALSE(store.save());
    // Staying dirty is what lets a later save try again with the same changes.
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(log.contains("could not be written"));
    EXPECT_TRUE(besidePrefs(dir.path()).empty()) << "the temporary file is removed";
    EXPECT_EQ(store.getString("a"), "b");
}

// A writer that died mid-write left its temporary file; a later process may have its id.
TEST(KeyValueStore, ATemporaryFileLeftUnderTheNextWritesNameDoesNotStopTheWrite) {
    TempDir dir;
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    // The name the first write's temporary file takes shows the next ones'.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The watch is non-blocking, so if no file had been created the read below would fail at once
    // and not hang the test.
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    store.setString("a", "first");
    ASSERT_TRUE(store.save());
    // The bytes are read as inotify_event records, so the buffer needs that type's alignment.
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(watch, events, sizeof events);
    ::close(watch);
    ASSERT_GT(got, 0);
    // The first record is the first file created in the folder after the watch began, which is the
    // temporary one. Renaming it to prefs.json is not reported as a creation.
    const std::string first = reinterpret_cast<const inotify_event*>(events)->name;
    // Keeps everything up to and including the last dash, which leaves the running number as the
    // rest of the name.
    const std::string prefix = first.substr(0, first.rfind('-') + 1);
    ASSERT_EQ(prefix, "prefs.json.tmp-" + std::to_string(::getpid()) + "-") << first;
    const int number = std::stoi(first.substr(prefix.size()));
    // Occupies the next three names with half-written JSON. If the first write used number 0, then
    // 1, 2 and 3 are taken, and the second save has to get past them without failing, reusing
    // their content or deleting them.
    for (int n = number + 1; n <= number + 3; ++n) std::ofstream(dir.path() / (prefix + std::to_string(n))) << "{\"strings\": {";

    store.setString("a", "second");
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(reread(dir.path(), log).getString("a"), "second");
    EXPECT_EQ(besidePrefs(dir.path()).size(), 3u) << "the files left behind are not ours to remove";
}

TEST(KeyValueStore, TextThatIsNotUtf8IsWrittenWithReplacementsAndLoggedOncePerKey) {
    // The UTF-8 bytes of the replacement character U+FFFD.
    const std::string r = "\xEF\xBF\xBD";
    Harness game;
    game.expectErrors("is not valid UTF-8; written with U+FFFD in place of the bad bytes");
    game.store().setString("name", "Ann\xC3");  // cut inside a character
    // A character cut short becomes one replacement however many of its bytes are there, while
    // bytes that can't begin a character get one each. So E4 B8 turns into one and FF FE into two.
    game.store().setString("reply", "ok \xE4\xB8 \xFF\xFE");
    // Keys are repaired like values, so after a reload this number is found under the repaired
    // name.
    game.store().setInt("cut\xF0\x9F", 7);
    game.runFor(1.5);  // the periodic write
    EXPECT_FALSE(game.store().dirty());
    // Still bad, but in another way: C3 A9 is a whole character and stays, and the last C3 is
    // replaced. The key was already reported, so this write must not add a second line about it.
    game.store().setString("name", "Ann\xC3\xA9\xC3");
    game.store().setInt("prize", 500);
    game.runFor(1.5);
    EXPECT_FALSE(game.store().dirty()) << "later changes still reach the disk";
    EXPECT_EQ(game.store().getString("name"), "Ann\xC3\xA9\xC3") << "the value in memory is left as given";

    engine::Log other;
    const auto again = reread(game.dataFolder(), other);
    EXPECT_EQ(again.getString("name"), "Ann\xC3\xA9" + r);
    EXPECT_EQ(again.getString("reply"), "ok " + r + " " + r + r);
    EXPECT_EQ(again.getInt("cut" + r), 7);
    EXPECT_EQ(again.getInt("prize"), 500);
    EXPECT_EQ(linesWith(game.log(), "'name'"), 1);
    EXPECT_EQ(linesWith(game.log(), "'reply'"), 1);
    EXPECT_EQ(linesWith(game.log(), "'cut" + r + "'"), 1);
    EXPECT_FALSE(game.log().contains("Ann")) << "the value is not logged";
    EXPECT_FALSE(game.log().contains("could not be written"));
}

// Another instance on the same folder has its own temporary file open, mid-write.
TEST(KeyValueStore, EachWriteHasATemporaryFileOfItsOwn) {
    TempDir dir;
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    // A temporary name without a process id or number, standing for a writer that isn't this
    // store.
    const fs::path theirs = dir.path() / "prefs.json.tmp";
    const int other = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    store.setString("a", "mine");
    ASSERT_TRUE(store.save());
    store.setString("b", "mine too");
    ASSERT_TRUE(store.save());
    // Written through the descriptor opened before both saves. Had the store used that file and
    // renamed it to prefs.json, these bytes would now land in the published file and break its
    // JSON.
    const std::string late = "{\"strings\": {";
    EXPECT_EQ(::write(other, late.data(), late.size()), static_cast<ssize_t>(late.size()));
    ::close(other);
    const std::string published = readFile(dir.path() / "prefs.json");
    ASSERT_TRUE(nlohmann::json::accept(published)) << published;
    EXPECT_EQ(reread(dir.path(), log).getString("b"), "mine too");
    EXPECT_EQ(besidePrefs(dir.path()), std::vector<std::string>{"prefs.json.tmp"}) << "only theirs is left";
}

TEST(KeyValueStore, ValuesOfTheWrongKindAreLeftOutAndTheRestLoads) {
    TempDir dir;
    // The numbers sit on the edges of the types: 2147483647 is the largest int and loads,
    // 2147483648 is one too many and doesn't. A whole number is accepted as a float, but a
    // fraction is not accepted as an int, and "NaN" is a known word where "lots" is not.
    std::ofstream(dir.path() / "prefs.json") << R"({
 "strings": {"s": "text", "sNumber": 5, "sBool": true, "sNull": null, "sList": ["x"]},
 "ints": {"i": -7, "iMax": 2147483647, "iMin": -2147483648, "iAbove": 2147483648, "iBelow": -2147483649,
          "iHuge": 1e30, "iU64": 18446744073709551615, "iFraction": 2.5, "iBool": true, "iText": "1"},
 "floats": {"f": 0.5, "fWhole": 3, "fNaN": "NaN", "fWord": "lots", "fBool": false, "fFar": 1e300, "fObject": {}}
})";
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    EXPECT_EQ(store.getString("s"), "text");
    EXPECT_EQ(store.getInt("i"), -7);
    EXPECT_EQ(store.getInt("iMax"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getInt("iMin"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getFloat("f"), 0.5f);
    EXPECT_EQ(store.getFloat("fWhole"), 3.0f);
    EXPECT_TRUE(std::isnan(store.getFloat("fNaN")));
    for (const char* key : {"sNumber", "sBool", "sNull", "sList", "iAbove", "iBelow", "iHuge", "iU64", "iFraction", "iBool",
                            "iText", "fWord", "fBool", "fFar", "fObject"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.hasKey(key));
        // Each value left out is named in the log once, so the loss of a setting can be traced to
        // its key.
        EXPECT_EQ(linesWith(log, std::string("'") + key + "'"), 1);
    }
    // One bad value costs only its own key. It takes a broken section or broken syntax for the
    // whole file to count as corrupt.
    EXPECT_TRUE(besidePrefs(dir.path()).empty()) << "the file is not set aside";
}

// Reading the file now would block start-up or replace what is there.
TEST(KeyValueStore, OnlyARegularFileIsReadAndAnythingElseIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> stillThere;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.json";
        c.make(file);
        engine::Log log;
        // Opened on another thread because a plain open of a FIFO for reading waits until somebody
        // opens it for writing, which would hang the whole test run.
        auto opening = std::async(std::launch::async, [&] { return std::make_unique<engine::KeyValueStore>(dir.path(), log); });
        // After a timeout the reader has to be released, since get() and the future's destructor
        // both wait for the thread to end.
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "start-up waits on the file";
            ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));  // a writer lets the read end
        }
        auto store = opening.get();
        EXPECT_TRUE(log.contains("not a regular file"));
        store->setString("a", "b");
        EXPECT_FALSE(store->save());
        // Ten seconds are well past the periodic interval, so a write would be due here if the
        // store allowed one.
        store->tick(10.0);
        EXPECT_EQ(store->writes(), 0);
        EXPECT_EQ(store->getString("a"), "b") << "the run goes on in memory";
        EXPECT_TRUE(c.stillThere(file));
        EXPECT_TRUE(besidePrefs(dir.path()).empty());
    }
}

TEST(KeyValueStore, AFileThatCannotBeReadIsLeftInPlaceAndTheRunStaysInMemory) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    {
        engine::Log log;
        engine::KeyValueStore store(dir.path(), log);
        // A value worth keeping, put there by an earlier run: the rest of the test is about not
        // losing it.
        store.setInt("owedPrize", 500);
        ASSERT_TRUE(store.save());
    }
    const std::string before = readFile(file);
    engine::Log log;
    std::unique_ptr<engine::KeyValueStore> store;
    {
        // Lasts just for the constructor. Descriptors are free again afterwards, so the refusals
        // below come from what the store remembers, not from a lack of descriptors.
        NoFreeDescriptors full;
        store = std::make_unique<engine::KeyValueStore>(dir.path(), log);
    }
    EXPECT_TRUE(log.contains(std::strerror(EMFILE))) << "the log says why";
    EXPECT_EQ(store->getInt("owedPrize"), 0);
    store->setInt("coins", 3);
    // The store never saw what the file holds. Writing now would replace the 500 owed with a file
    // that knows only about coins.
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(store->dirty());
    store->tick(10.0);
    EXPECT_EQ(store->writes(), 0);
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(besidePrefs(dir.path()).empty());
    // Destroyed before the file is read again, so a write made on the way out would show as well.
    store.reset();
    EXPECT_EQ(reread(dir.path(), log).getInt("owedPrize"), 500) << "the next run reads it";
}

// A file the size of the phone's memory would end every start-up before the game runs.
TEST(KeyValueStore, AFileTooLargeForTheStoreIsLeftInPlaceAndNoneThatLargeIsWritten) {
    constexpr size_t limit = engine::KeyValueStore::kMaxFileBytes;
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    std::ofstream(file).close();
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(file, limit + 1);  // sparse: takes no room on the disk
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    EXPECT_TRUE(log.contains("could not be read (larger than " + std::to_string(limit) + " bytes)"))
        << testing::PrintToString(log.lines());
    EXPECT_TRUE(fs::exists(file) && fs::file_size(file) == limit + 1) << "left where it is, as it was";
    EXPECT_TRUE(besidePrefs(dir.path()).empty()) << "not set aside as corrupt";
    store.setString("a", "b");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getString("a"), "b") << "the run goes on in memory";

    // What the store writes, it can read back.
    TempDir other;
    // A second folder, because the store on the first one refuses to save for the rest of its
    // life.
    engine::KeyValueStore big(other.path(), log);
    // The value alone is as long as the limit, so with the braces, the key and the quotes around
    // it the file is bound to exceed it.
    big.setString("huge", std::string(limit, 'x'));
    EXPECT_FALSE(big.save());
    EXPECT_TRUE(big.dirty());
    EXPECT_FALSE(fs::exists(other.path() / "prefs.json"));
    EXPECT_TRUE(besidePrefs(other.path()).empty()) << "no temporary file is left";
    EXPECT_TRUE(log.contains("could not be written to " + (other.path() / "prefs.json").string() + ": larger than"));
    // The refusal concerns one write, not the store: once the value is small again, saving works.
    big.setString("huge", "small again");
    EXPECT_TRUE(big.save());
    EXPECT_EQ(reread(other.path(), log).getString("huge"), "small again");

    // A file of exactly the limit is written and read back whole.
    big.setString("huge", "");
    ASSERT_TRUE(big.save());
    // With an empty value, the file's size is everything except the value. Since y takes one byte
    // and needs no escaping, a value of limit minus this size fills the file exactly: with 60
    // bytes around it, the value gets limit minus 60.
    const size_t frame = fs::file_size(other.path() / "prefs.json");
    big.setString("huge", std::string(limit - frame, 'y'));
    EXPECT_TRUE(big.save());
    ASSERT_EQ(fs::file_size(other.path() / "prefs.json"), limit);
    EXPECT_EQ(reread(other.path(), log).getString("huge").size(), limit - frame);
}

TEST(KeyValueStore, ACorruptFileThatCannotBeMovedAsideIsLeftInPlace) {
    TempDir dir;
    // A folder whose path leaves no room for a longer name beside prefs.json.
    const std::string leaf = "/prefs.json";
    // PATH_MAX includes the closing null, so this path can be opened with three characters to
    // spare. The suffix .corrupt-1 needs ten, and the rename fails with ENAMETOOLONG.
    const size_t fileLength = PATH_MAX - 4;
    fs::path folder = dir.path();
    while (folder.string().size() + 1 + 200 + leaf.size() < fileLength) folder /= std::string(200, 'd');
    // Pads the path to the exact length. The loop stops when another 200 characters no longer fit,
    // so this last name has at most 200 and stays within the 255 that Linux file systems commonly
    // allow.
    folder /= std::string(fileLength - folder.string().size() - 1 - leaf.size(), 'e');
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    ASSERT_EQ(file.string().size(), fileLength);
    std::ofstream(file) << "{not json";
    engine::Log log;
    engine::KeyValueStore store(folder, log);
    EXPECT_TRUE(log.contains("could not be moved aside (" + std::string(std::strerror(ENAMETOOLONG)) + ")"));
    EXPECT_FALSE(log.contains("kept as"));
    store.setString("a", "b");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readFile(file), "{not json");
    EXPECT_TRUE(besidePrefs(folder).empty());
}

TEST(KeyValueStore, WithoutADataFolderItLivesInMemoryOnly) {
    TempDir cwd;
    const auto old = fs::current_path();
    // Runs in an empty folder, so a file written to a relative path by mistake would turn up in
    // it.
    fs::current_path(cwd.path());
    {
        engine::App::Options o;
        engine::App app(o);
        app.store().setString("a", "b");
        // With nowhere to write, saving counts as a success and not as a failure to report.
        EXPECT_TRUE(app.store().save());
        for (int i = 0; i < 300; ++i) app.runFrame();
        app.quit();
        EXPECT_EQ(app.store().getString("a"), "b");
        EXPECT_FALSE(app.store().file().has_value());
    }
    // Checked after the app is gone, so a file written during its destruction would be seen too.
    EXPECT_TRUE(fs::is_empty(cwd.path()));
    fs::current_path(old);
}

}  // namespace

namespace {

// Keys built in one reused buffer: every lookup must answer for the text it is given now.
TEST(KeyValueStore, KeysAreMatchedByTextWhateverBufferHoldsThem) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    std::string key;
    // Room reserved up front keeps the buffer at one address while the text in it changes. The
    // four keys are also equally long, so a lookup that remembered the pointer and length would
    // answer for the wrong key.
    key.reserve(64);
    for (int n = 1; n <= 4; ++n) {
        key.assign("isFirstTurnUser").append(std::to_string(n));
        store.setString(key, n % 2 ? "yes" : "no");
    }
    for (int n = 1; n <= 4; ++n) {
        key.assign("isFirstTurnUser").append(std::to_string(n));
        EXPECT_EQ(store.getString(key), n % 2 ? "yes" : "no") << key;
    }
    // The opposite case: the pointer and its text stay the same while the key is deleted, written
    // as another type and cleared. A remembered lookup must not bring back the old value.
    const char* literal = "turnFor";
    store.setString(literal, "user2");
    EXPECT_EQ(store.getString(literal), "user2");
    store.deleteKey(literal);
    EXPECT_FALSE(store.hasKey(literal));
    EXPECT_EQ(store.getString(literal), "");
    store.setInt(literal, 3);
    EXPECT_EQ(store.getInt(literal), 3);
    store.deleteAll();
    EXPECT_EQ(store.getInt(literal), 0);
}

}  // namespace

namespace {

// prefs.json as the store wrote it before keys were interned: keys sorted within each
// section, one space of indent, non-finite floats by name, bad UTF-8 replaced.
const char* const kSavedFile = R"({
 "floats": {
  "far": "-Infinity",
  "half": 0.5,
  "nan": "NaN"
 },
 "ints": {
  "coins": 1180,
  "diceScore": 6,
  "min": -2147483648
 },
 "strings": {
  "": "empty key",
  "gameType": "OMP",
  "name": "Ann)" "\xC3\xA9\xEF\xBF\xBD" R"(",
  "turnFor": "user2",
  "zeta": ""
 }
})";

// Written in an order unlike the file's, with a deletion and retyped keys on the way.
void writeTheSavedValues(engine::KeyValueStore& store) {
    store.setString("zeta", "");
    store.setInt("diceScore", 6);
    store.setString("turnFor", "user1");
    store.setFloat("nan", std::nanf(""));
    // Written as text first and as an int next, so the file must list coins under ints and nowhere
    // else.
    store.setString("coins", "1000");
    store.setInt("coins", 1180);
    store.setString("gone", "x");
    // The last byte is bad on purpose: the expected file shows the replacement character in its
    // place.
    store.setString("name", "Ann\xC3\xA9\xC3");
    store.setFloat("half", 0.5f);
    store.setInt("min", std::numeric_limits<int>::min());
    store.deleteKey("gone");
    store.setString("", "empty key");
    store.setFloat("far", -std::numeric_limits<float>::infinity());
    store.setString("gameType", "OMP");
    store.setString("turnFor", "user2");
}

TEST(KeyValueStore, TheFileKeepsItsBytes) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    {
        engine::Log log;
        engine::KeyValueStore store(dir.path(), log);
        writeTheSavedValues(store);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(readFile(file), kSavedFile);
    }
    // Starts from the expected text itself, so this half checks loading and writing back without
    // relying on the first half's output.
    std::ofstream(file, std::ios::trunc | std::ios::binary) << kSavedFile;
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    EXPECT_EQ(store.getInt("coins"), 1180);
    store.setString("turnFor", "user2");  // unchanged, but the store has changes to save
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readFile(file), kSavedFile) << "what is loaded is written back the same";
}

}  // namespace


namespace {

TEST(KeyValueStore, AKeysHandleReadsAndWritesWhatItsTextDoes) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    // All handles are made before anything is written, so they have to find values that are stored
    // later, whether by handle or by text.
    const engine::StoreKey s = store.key("s"), i = store.key("i"), f = store.key("f"), never = store.key("never");
    EXPECT_EQ(store.key("s"), s) << "one handle per text";
    EXPECT_FALSE(s == i);
    EXPECT_FALSE(store.hasKey(never)) << "making a handle writes nothing";
    EXPECT_FALSE(store.hasKey("never"));

    store.setString(s, "text");
    store.setInt("i", -42);
    store.setFloat(f, 2.5f);
    struct Case {
        const char* name;
        engine::StoreKey key;
    };
    // Reads each key both ways. Agreement alone would also hold if both were wrong, so the lines
    // after the loop pin down the actual values.
    for (const Case& c : {Case{"s", s}, Case{"i", i}, Case{"f", f}, Case{"never", never}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.getString(c.key), store.getString(c.name));
        EXPECT_EQ(store.getString(c.key, "fb"), store.getString(c.name, "fb"));
        EXPECT_EQ(store.view(c.key), store.view(c.name));
        EXPECT_EQ(store.is(c.key, "text"), store.is(c.name, "text"));
        EXPECT_EQ(store.getInt(c.key, 9), store.getInt(c.name, 9));
        EXPECT_EQ(store.getFloat(c.key, 9.0f), store.getFloat(c.name, 9.0f));
        EXPECT_EQ(store.hasKey(c.key), store.hasKey(c.name));
    }
    EXPECT_EQ(store.getString("s"), "text");
    EXPECT_EQ(store.getInt(i), -42);
    EXPECT_EQ(store.getFloat("f"), 2.5f);
    EXPECT_EQ(store.getString(never, "fb"), "fb");

    store.setString(i, "now a string");  // a write by handle replaces the type too
    EXPECT_EQ(store.getInt("i", 9), 9);
    EXPECT_EQ(store.view("i"), "now a string");
    store.setString(s, std::string(40, 'x'));
    EXPECT_EQ(store.view("s"), std::string(40, 'x'));
    store.setString("s", "abc");
    EXPECT_EQ(store.view(s), "abc");

    // A family of keys kept as a table.
    const auto firstTurn = store.keys({"isFirstTurnUser1", "isFirstTurnUser2", "isFirstTurnUser3", "isFirstTurnUser4"});
    // The number of handles comes from the list at compile time, so the table has a fixed size and
    // no allocation.
    static_assert(std::is_same_v<decltype(firstTurn), const std::array<engine::StoreKey, 4>>);
    // Seats count from 1 and the table from 0, so seat 1 uses the first handle. Writing by handle
    // and reading by text built on the spot shows that both reach the same key.
    for (int seat = 1; seat <= 4; ++seat) store.setString(firstTurn[seat - 1], seat % 2 ? "true" : "false");
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(store.is("isFirstTurnUser" + std::to_string(seat), "true"), seat % 2 == 1) << seat;
}

TEST(KeyValueStore, HandlesOutliveDeletionAndReadAReloadedFile) {
    Harness game;
    engine::KeyValueStore& store = game.store();
    const engine::StoreKey coins = store.key("coins"), name = store.key("name");
    store.setInt(coins, 5);
    store.setString(name, "Ann");
    store.deleteKey(coins);
    EXPECT_FALSE(store.hasKey(coins));
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.getInt(coins, -1), -1);
    // The handle made before the deletion is used again without asking for a new one: deleting
    // removes the value, not the handle's link to its text.
    store.setInt(coins, 7);
    EXPECT_EQ(store.getInt("coins"), 7);
    store.deleteAll();
    EXPECT_FALSE(store.hasKey(name));
    EXPECT_EQ(store.view(name), "");
    store.setString(name, "Bea");
    store.setInt("coins", 9);
    EXPECT_EQ(store.getString(name), "Bea");
    EXPECT_EQ(store.getInt(coins), 9);
    // Makes a handle for a key that was never written and deletes it, which must leave no trace in
    // the file.
    store.deleteKey(store.key("unwritten"));
    ASSERT_TRUE(store.save());
    // Both sides are parsed, so the order of keys and the spacing don't matter here.
    EXPECT_EQ(nlohmann::json::parse(readFile(game.dataFolder() / "prefs.json")),
              nlohmann::json::parse(R"({"strings": {"name": "Bea"}, "ints": {"coins": 9}, "floats": {}})"))
        << "deleted and never-written keys are not in the file";

    game.restart();
    // A handle belongs to the store that made it, so new ones are made after the restart.
    const engine::StoreKey again = game.store().key("name");
    EXPECT_EQ(game.store().getString(again), "Bea");
    EXPECT_EQ(game.store().getInt(game.store().key("coins")), 9);
}

// Short texts live inside the slot: new keys must never move a slot that a view points into.
TEST(KeyValueStore, AViewStaysValidWhileOtherKeysAreAddedAndWritten) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    store.setString("turnFor", "user2");
    const std::string_view turnFor = store.view("turnFor");
    std::vector<engine::StoreKey> added;
    // A thousand new keys make the store's containers grow many times while the view is held.
    for (int n = 0; n < 1000; ++n) {
        added.push_back(store.key("key" + std::to_string(n)));
        store.setString(added.back(), "v" + std::to_string(n));
    }
    EXPECT_EQ(turnFor, "user2");
    for (int n = 0; n < 1000; n += 97) {
        SCOPED_TRACE(n);
        // Handles handed out early, before most of that growth, must still equal the ones made now
        // for the same text.
        EXPECT_EQ(store.key("key" + std::to_string(n)), added[static_cast<size_t>(n)]);
        EXPECT_EQ(store.getString("key" + std::to_string(n)), "v" + std::to_string(n));
    }
}

#ifndef NDEBUG
TEST(KeyValueStoreDeathTest, MisuseAbortsInDebugBuilds) {
    // Runs each death check in a freshly started copy of the test program, which doesn't depend on
    // the state of other threads as a plain fork does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log), other(std::nullopt, log);
    const engine::StoreKey mine = store.key("turnFor");
    // Both stores now hold this text at the same position, so an index alone couldn't tell their
    // handles apart: the handle must also know its store.
    other.key("turnFor");  // the same index in the other store
    EXPECT_DEATH(other.getString(mine), "StoreKey used on a store that did not make it");
    EXPECT_DEATH(other.setInt(mine, 1), "StoreKey used on a store that did not make it");
    EXPECT_DEATH(store.hasKey(engine::StoreKey()), "StoreKey used on a store that did not make it");

    store.setString(mine, "user2");
    struct Case {
        const char* write;
        std::function<void()> act;
    };
    // A view goes stale with a write to its key even if the text is the same, the type changes, or
    // the write names the key by text and the view came from a handle.
    const Case cases[] = {
        {"the same text again", [&] { store.setString("turnFor", "user2"); }},
        {"other text", [&] { store.setString(mine, "user3"); }},
        {"an int", [&] { store.setInt("turnFor", 3); }},
        {"deleteKey", [&] { store.deleteKey(mine); }},
        {"deleteAll", [&] { store.deleteAll(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        // Each round needs text in the key again, since the writes inside EXPECT_DEATH happen in a
        // child process and leave this store as it was.
        store.setString(mine, "user2");
        const engine::StoreText text = store.view(mine);
        store.setString("gameType", "OMP");  // another key: the text is still good
        EXPECT_EQ(text, "user2");
        // The action writes the key, and turning the old text into a string_view afterwards is the
        // use that has to abort.
        EXPECT_DEATH(
            {
                c.act();
                [[maybe_unused]] const std::string_view stale = text;
            },
            "used after its key was written or deleted");
    }
    const engine::StoreText never = store.view("never");
    // Runs in this process, not in a child, so an abort here would end the test program.
    store.setString("never", "now");
    EXPECT_EQ(never, "") << "text of a key never written is not in the store";
}
#endif

}  // namespace
