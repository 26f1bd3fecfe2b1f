/*
 * Checks how settings are merged from built-in defaults, a JSON file and environment variables,
 * and what is logged when a file is unusable. The tests write files into a temporary directory,
 * load them through a loader built on the same defaults, and compare the resulting values and log
 * lines. Environment variables are process-wide, so each test that needs them sets them in an
 * inner scope that ends before later checks.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "engine/log.hpp"
#include "platform/settings/settings_loader.hpp"
#include "tests/support/harness.hpp"

using platform::SettingsLoader;
using platform::SettingValues;
using testing_support::TempDir;

namespace {

// Adjacent literals join into one JSON object. The empty ca_file shows that an empty string is a
// valid default, distinct from a missing key.
constexpr std::string_view kDefaults =
    R"({"API_PATH":"https://api.example.com/","SERVER_PATH":"https://site.example.com/",)"
    R"("probeUrl":"https://probe.example.com","app_package":"com.example.app","ca_file":""})";

// Sets environment variables for one scope.
struct Environment {
    std::vector<std::string> names;
    void set(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        names.push_back(name);
    }
    // Unsets each name rather than putting back an earlier value; a name recorded twice is simply
    // unset twice.
    ~Environment() {
        for (const auto& name : names) ::unsetenv(name.c_str());
    }
};

// Each key shows one layer winning: API_PATH comes from the file, probeUrl from the environment
// although the file has it too, and app_package from the defaults.
TEST(SettingsLoader, AFileAndTheEnvironmentOverrideTheDefaults) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({"API_PATH":"http://127.0.0.1:9/x/","probeUrl":"https://file.example.com"})";
    const SettingsLoader loader(kDefaults);
    engine::Log log;
    SettingValues values;
    {
        Environment env;
        env.set("LUDO_SETTINGS_FILE", file.string());
        env.set("LUDO_PROBEURL", "https://env.example.com");
        values = loader.load(log);
    }
    EXPECT_EQ(values["API_PATH"], "http://127.0.0.1:9/x/");
    EXPECT_EQ(values["probeUrl"], "https://env.example.com");
    EXPECT_EQ(values["app_package"], "com.example.app");
    EXPECT_EQ(values["ca_file"], "");
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());

    // A file given later still sits below the environment.
    const auto later = dir.path() / "later.json";
    std::ofstream(later) << R"({"probeUrl":"https://later.example.com","app_package":"com.example.later"})";
    {
        // The variable has to be set while loadFile runs, because the file also names probeUrl and
        // would otherwise replace the value.
        Environment env;
        env.set("LUDO_PROBEURL", "https://env.example.com");
        EXPECT_TRUE(loader.loadFile(values, later, log));
    }
    EXPECT_EQ(values["probeUrl"], "https://env.example.com");
    EXPECT_EQ(values["app_package"], "com.example.later");

    // Without the environment, only the defaults.
    EXPECT_EQ(loader.load(log)["API_PATH"], "https://api.example.com/");

    // The environment alone overrides them too; an empty file name is no file.
    {
        Environment env;
        env.set("LUDO_SETTINGS_FILE", "");
        env.set("LUDO_API_PATH", "http://127.0.0.1:9/env/");
        // A fresh log limits the check to this load, proving that the empty file name is not
        // reported as a missing file.
        engine::Log quiet;
        EXPECT_EQ(loader.load(quiet)["API_PATH"], "http://127.0.0.1:9/env/");
        EXPECT_TRUE(quiet.lines().empty()) << testing::PrintToString(quiet.lines());
    }
}

// The key gets the LUDO_ prefix, and dashes and dots become underscores as existing underscores
// stay. A capital inside a key adds no separator, so probeUrl gives PROBEURL.
TEST(SettingsLoader, EnvironmentNamesAreTheKeyInUpperCase) {
    EXPECT_EQ(SettingsLoader::environmentName("tarsel_baselink"), "LUDO_TARSEL_BASELINK");
    EXPECT_EQ(SettingsLoader::environmentName("probeUrl"), "LUDO_PROBEURL");
    EXPECT_EQ(SettingsLoader::environmentName("a-b.c"), "LUDO_A_B_C");
}

TEST(SettingsLoader, ABadFileIsLoggedAndChangesNothing) {
    TempDir dir;
    const SettingsLoader loader(kDefaults);
    engine::Log log;
    SettingValues values = loader.load(log);
    const SettingValues before = values;
    // This is valid JSON, but its top level is an array, so it is refused for its shape and not
    // for its syntax.
    std::ofstream(dir.path() / "bad.json") << "[\"API_PATH\"]";
    EXPECT_FALSE(loader.loadFile(values, dir.path() / "bad.json", log));
    EXPECT_TRUE(log.contains("settings file " + (dir.path() / "bad.json").string() + " is not a JSON object"));
    EXPECT_FALSE(loader.loadFile(values, dir.path() / "missing.json", log));
    EXPECT_TRUE(log.contains("settings file " + (dir.path() / "missing.json").string() + " is missing or cannot be read"));
    EXPECT_EQ(values, before);
}

TEST(SettingsLoader, FileMembersThatAreNotStringsOrNoSettingAreLogged) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // One usable string sits among a number, a null, an object and an unknown key, so the test
    // shows that members are judged one by one.
    std::ofstream(file) << R"({"API_PATH": 80, "probeUrl": "https://file.example.com", "ca_file": null,)"
                        << R"( "apiPath": "https://typo.example.com/", "SERVER_PATH": {"url": "x"}})";
    const SettingsLoader loader(kDefaults);
    engine::Log log;
    SettingValues values = loader.load(log);
    const SettingValues before = values;
    // Bad members do not fail the load; the result is still true and the good member is applied.
    EXPECT_TRUE(loader.loadFile(values, file, log));

    EXPECT_EQ(values["probeUrl"], "https://file.example.com");
    EXPECT_EQ(values["API_PATH"], before.at("API_PATH"));
    EXPECT_EQ(values["SERVER_PATH"], before.at("SERVER_PATH"));
    EXPECT_EQ(values["ca_file"], "");
    EXPECT_EQ(values["apiPath"], "https://typo.example.com/");  // kept, though logged
    const auto logged = [&](const std::string& text) { return log.contains(file.string() + ": " + text); };
    EXPECT_TRUE(logged("setting API_PATH is number, not a string")) << testing::PrintToString(log.lines());
    EXPECT_TRUE(logged("setting ca_file is null, not a string"));
    EXPECT_TRUE(logged("setting SERVER_PATH is object, not a string"));
    EXPECT_TRUE(logged("no setting is named apiPath"));
    // An accepted member leaves no trace in the log.
    EXPECT_FALSE(log.contains("probeUrl"));
    // A known key with a wrong type is reported for its type alone, not also as unknown.
    EXPECT_FALSE(logged("no setting is named API_PATH"));
}

// Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened one
// blindly could hang at start-up.
TEST(SettingsLoader, OnlyRegularFilesAreRead) {
    TempDir dir;
    const auto fifo = dir.path() / "settings.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const SettingsLoader loader(kDefaults);
    engine::Log log;
    SettingValues values;
    {
        Environment env;
        env.set("LUDO_SETTINGS_FILE", fifo.string());
        // The load runs on its own thread so that a hang becomes a test failure after ten seconds.
        // The async policy matters: a deferred task would not start until get(), and wait_for
        // would never report a timeout.
        auto startUp = std::async(std::launch::async, [&] { return loader.load(log); });
        if (startUp.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "reading the settings waits for a writer to the FIFO";
            // Without a writer, get() below would block forever. Non-blocking mode makes this open
            // fail at once if no reader is there, hence the check before closing.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // ends the reader's wait
            if (writer >= 0) ::close(writer);
        }
        // Collected inside the scope, so the variable stays set until the other thread has
        // finished loading.
        values = startUp.get();
    }
    EXPECT_EQ(values["API_PATH"], "https://api.example.com/");
    EXPECT_TRUE(log.contains("settings file " + fifo.string() + " is not a regular file"));

    // A directory and a character device are refused in the same way as the FIFO.
    for (const std::filesystem::path& other : {dir.path(), std::filesystem::path("/dev/null")}) {
        EXPECT_FALSE(loader.loadFile(values, other, log));
        EXPECT_TRUE(log.contains("settings file " + other.string() + " is not a regular file")) << other;
    }
    EXPECT_EQ(values["API_PATH"], "https://api.example.com/");
}

// The refused texts are an empty one, an array, a bare string, a truncated object and an object
// followed by a second one. The starting value must survive each of them.
TEST(SettingsLoader, TextThatIsNotAJsonObjectMergesNothing) {
    for (std::string_view text : {"", "[]", "\"x\"", "{\"a\":", "{} {}"}) {
        SettingValues values{{"a", "1"}};
        EXPECT_FALSE(SettingsLoader::mergeText(values, text)) << text;
        EXPECT_EQ(values, (SettingValues{{"a", "1"}})) << text;
    }
    SettingValues values{{"a", "1"}};
    // The string a replaces "1", the number n is skipped without failing the merge, and b is added
    // although it is empty.
    EXPECT_TRUE(SettingsLoader::mergeText(values, R"({"a":"2","n":3,"b":""})"));
    EXPECT_EQ(values, (SettingValues{{"a", "2"}, {"b", ""}}));
}

}  // namespace
