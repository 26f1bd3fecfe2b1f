#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Harness;
using testing_support::TempDir;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What another instance starting now would read from the folder.
engine::KeyValueStore reread(const fs::path& folder, engine::Log& log) { return engine::KeyValueStore(folder, log); }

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
    store.setInt("s", 1);
    store.setString("s", "back");
    EXPECT_EQ(store.view("s"), "back");
    EXPECT_EQ(store.getInt("s"), 0);
}

TEST(KeyValueStore, HasDeleteAndDeleteAll) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    EXPECT_FALSE(store.hasKey("a"));
    store.setInt("a", 0);
    store.setString("b", "");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b")) << "an empty value is still a key";
    store.deleteKey("a");
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
}

TEST(KeyValueStore, EveryValueSurvivesARestart) {
    Harness game;
    const std::string unicode = "Ünïcødé \"quoted\" \\ 🎲\n";
    game.store().setString("text", unicode);
    game.store().setString("empty", "");
    game.store().setInt("max", std::numeric_limits<int>::max());
    game.store().setInt("min", std::numeric_limits<int>::min());
    game.store().setFloat("third", 1.0f / 3.0f);
    game.store().setFloat("nan", std::nanf(""));
    game.store().setFloat("inf", -std::numeric_limits<float>::infinity());
    game.store().setInt("gone", 1);
    game.store().deleteKey("gone");
    game.restart();
    EXPECT_EQ(game.store().getString("text"), unicode);
    EXPECT_TRUE(game.store().hasKey("empty"));
    EXPECT_EQ(game.store().getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(game.store().getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(game.store().getFloat("third"), 1.0f / 3.0f);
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
    p[0]->onUpdate = [&](engine_test::Probe& q) { q.store().setInt("counter", ++n); };
    const int before = game.store().writes();
    game.runFor(3.0);  // 600 busy frames
    const int periodic = game.store().writes() - before;
    EXPECT_GE(periodic, 3);
    EXPECT_LE(periodic, 4);
    EXPECT_GE(reread(game.dataFolder(), other).getInt("counter"), n - 200) << "a crash loses at most a second";

    p[0]->onUpdate = nullptr;
    struct Case {
        const char* when;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"save()", [&] { game.store().save(); }},
        {"quit", [&] { game.app().quit(); }},
        {"a scene load", [&] { game.app().scenes().load("S"); game.runFrames(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        game.runFor(1.1);
        game.store().setString("when", c.when);
        game.runFrames(1);  // the periodic write, so none is due during the case
        ASSERT_FALSE(game.store().dirty());
        game.store().setString("when", std::string("before ") + c.when);
        c.act();
        EXPECT_EQ(reread(game.dataFolder(), other).getString("when"), std::string("before ") + c.when);
        EXPECT_FALSE(game.store().dirty());
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "the temporary file is renamed over the store";
    EXPECT_TRUE(nlohmann::json::parse(readFile(file)).is_object());

    const int idle = game.store().writes();
    game.runFor(3.0);
    EXPECT_EQ(game.store().writes(), idle) << "nothing to write, nothing written";
}

TEST(KeyValueStore, ACorruptFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
    const std::string contents[] = {"{not json", "", "[1, 2, 3]", R"({"strings": {"a": 5}, "ints": {}, "floats": {}})",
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
        const fs::path aside = file.string() + ".corrupt-" + std::to_string(n);
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), text) << "the bad file is kept as it was";
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(log.contains(aside.string()));
        store.setString("a", "fresh");
        EXPECT_TRUE(store.save());
        EXPECT_EQ(reread(dir.path(), log).getString("a"), "fresh");
        fs::remove(file);
    }
}

TEST(KeyValueStore, AFailedWriteIsReportedAndKeepsTheChangesUnsaved) {
    TempDir dir;
    engine::Log log;
    engine::KeyValueStore store(dir.path(), log);
    fs::create_directory(dir.path() / "prefs.json");  // the rename cannot replace a folder
    store.setString("a", "b");
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(log.contains("could not be written"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
    EXPECT_EQ(store.getString("a"), "b");
}

TEST(KeyValueStore, WithoutADataFolderItLivesInMemoryOnly) {
    TempDir cwd;
    const auto old = fs::current_path();
    fs::current_path(cwd.path());
    {
        engine::App::Options o;
        engine::App app(o);
        app.store().setString("a", "b");
        EXPECT_TRUE(app.store().save());
        for (int i = 0; i < 300; ++i) app.runFrame();
        app.quit();
        EXPECT_EQ(app.store().getString("a"), "b");
        EXPECT_FALSE(app.store().file().has_value());
    }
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
    key.reserve(64);
    for (int n = 1; n <= 4; ++n) {
        key.assign("isFirstTurnUser").append(std::to_string(n));
        store.setString(key, n % 2 ? "yes" : "no");
    }
    for (int n = 1; n <= 4; ++n) {
        key.assign("isFirstTurnUser").append(std::to_string(n));
        EXPECT_EQ(store.getString(key), n % 2 ? "yes" : "no") << key;
    }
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
