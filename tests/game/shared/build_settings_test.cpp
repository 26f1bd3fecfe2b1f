#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/shared/build_settings.hpp"
#include "tests/support/harness.hpp"

using game::BuildSettings;
using testing_support::Harness;
using testing_support::TempDir;

namespace game {
std::string_view builtInSettingsText();
std::string_view awkwardSettingsText();  // tests/game/shared/fixtures/awkward_settings.json
}  // namespace game

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BuildSettings, TheBuiltInValuesArePlaceholdersOverHttps) {
    Harness game;
    const BuildSettings& s = BuildSettings::of(game.app());
    EXPECT_TRUE(std::regex_match(s.apiPath(), std::regex(R"(https://[a-z0-9.-]+\.example\.com/[a-z0-9]{14}/[a-z0-9]{6}/)")))
        << s.apiPath();
    EXPECT_TRUE(std::regex_match(s.serverPath(), std::regex(R"(https://[a-z0-9.-]+/)"))) << s.serverPath();
    EXPECT_EQ(s.invitationBase(), s.serverPath() + "?invitedBy=");
    EXPECT_EQ(s.deepLinkPrefix().rfind("https://", 0), 0u);
    EXPECT_EQ(s.appPackage(), "com.tovin.pallamor");
    EXPECT_EQ(s.probeUrl().rfind("https://", 0), 0u);
    EXPECT_NE(s.probeUrl().back(), '/');
    EXPECT_EQ(s.probeUrlSite().rfind("https://", 0), 0u);
    EXPECT_EQ(s.probeUrlSite().back(), '/');
    EXPECT_EQ(s.caFile(), "");
}

TEST(BuildSettings, AFileAndTheEnvironmentOverrideTheBuiltInValues) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({"API_PATH":"http://127.0.0.1:9/x/","probeUrl":"https://file.example.com"})";
    ::setenv("LUDO_SETTINGS_FILE", file.c_str(), 1);
    ::setenv("LUDO_PROBEURL", "https://env.example.com", 1);
    Harness game;
    const BuildSettings& s = BuildSettings::of(game.app());
    ::unsetenv("LUDO_SETTINGS_FILE");
    ::unsetenv("LUDO_PROBEURL");
    EXPECT_EQ(s.apiPath(), "http://127.0.0.1:9/x/");
    EXPECT_EQ(s.probeUrl(), "https://env.example.com");
    EXPECT_EQ(s.appPackage(), "com.tovin.pallamor");

    // A file given later still sits below the environment.
    const auto later = dir.path() / "later.json";
    std::ofstream(later) << R"({"probeUrl":"https://later.example.com","app_package":"com.example.later"})";
    ::setenv("LUDO_PROBEURL", "https://env.example.com", 1);
    EXPECT_TRUE(game::BuildSettings::of(game.app()).loadFile(later, game.log()));
    ::unsetenv("LUDO_PROBEURL");
    EXPECT_EQ(s.probeUrl(), "https://env.example.com");
    EXPECT_EQ(s.appPackage(), "com.example.later");

    Harness other;  // each instance reads them when it first needs them
    EXPECT_NE(BuildSettings::of(other.app()).apiPath(), "http://127.0.0.1:9/x/");
}

TEST(BuildSettings, ABadFileIsLoggedAndChangesNothing) {
    TempDir dir;
    Harness game;
    game.expectErrors("settings file");
    BuildSettings& s = BuildSettings::of(game.app());
    const std::string before = s.apiPath();
    std::ofstream(dir.path() / "bad.json") << "[\"API_PATH\"]";
    EXPECT_FALSE(s.loadFile(dir.path() / "bad.json", game.log()));
    EXPECT_FALSE(s.loadFile(dir.path() / "missing.json", game.log()));
    EXPECT_EQ(s.apiPath(), before);
    EXPECT_TRUE(game.log().contains("settings file"));
    EXPECT_EQ(BuildSettings::environmentName("tarsel_baselink"), "LUDO_TARSEL_BASELINK");
}

TEST(BuildSettings, TheCompiledInTextIsTheFileUnchanged) {
    struct Case {
        std::string_view compiledIn;
        const char* file;
    };
    for (const Case& c : {Case{game::builtInSettingsText(), LUDO_BUILT_IN_SETTINGS_SOURCE},
                          Case{game::awkwardSettingsText(), LUDO_AWKWARD_SETTINGS_SOURCE}}) {
        SCOPED_TRACE(c.file);
        const std::string text = readFile(c.file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(c.compiledIn, text);

        // What the configure step accepted, the game reads in full.
        const auto json = nlohmann::json::parse(text);
        BuildSettings s;
        EXPECT_TRUE(s.mergeText(c.compiledIn));
        for (auto it = json.begin(); it != json.end(); ++it) EXPECT_EQ(s.get(it.key()), it.value()) << it.key();
    }
    Harness game;
    const BuildSettings& s = BuildSettings::of(game.app());
    const auto json = nlohmann::json::parse(readFile(LUDO_BUILT_IN_SETTINGS_SOURCE));
    for (auto it = json.begin(); it != json.end(); ++it) EXPECT_EQ(s.get(it.key()), it.value()) << it.key();
}

TEST(BuildSettings, FileMembersThatAreNotStringsOrNoSettingAreLogged) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({"API_PATH": 80, "probeUrl": "https://file.example.com", "ca_file": null,)"
                        << R"( "apiPath": "https://typo.example.com/", "SERVER_PATH": {"url": "x"}})";
    Harness game;
    game.expectErrors(", not a string; skipped");
    game.expectErrors("no setting is named apiPath");
    BuildSettings& s = BuildSettings::of(game.app());
    const std::string apiPath = s.apiPath();
    const std::string serverPath = s.serverPath();
    game.log().clear();
    EXPECT_TRUE(s.loadFile(file, game.log()));

    EXPECT_EQ(s.probeUrl(), "https://file.example.com");
    EXPECT_EQ(s.apiPath(), apiPath);
    EXPECT_EQ(s.serverPath(), serverPath);
    EXPECT_EQ(s.caFile(), "");
    const auto logged = [&](const std::string& text) { return game.log().contains(file.string() + ": " + text); };
    EXPECT_TRUE(logged("setting API_PATH is number, not a string")) << testing::PrintToString(game.log().lines());
    EXPECT_TRUE(logged("setting ca_file is null, not a string"));
    EXPECT_TRUE(logged("setting SERVER_PATH is object, not a string"));
    EXPECT_TRUE(logged("no setting is named apiPath"));
    EXPECT_FALSE(game.log().contains("probeUrl"));
    EXPECT_FALSE(logged("no setting is named API_PATH"));
}

TEST(BuildSettings, OnlyRegularFilesAreRead) {
    TempDir dir;
    const auto fifo = dir.path() / "settings.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("LUDO_SETTINGS_FILE", fifo.c_str(), 1);
    Harness game;
    game.expectErrors("is not a regular file; skipped");
    auto startUp = std::async(std::launch::async, [&] { return BuildSettings::of(game.app()).apiPath(); });
    if (startUp.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading the settings waits for a writer to the FIFO";
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // ends the reader's wait
        if (writer >= 0) ::close(writer);
    }
    const std::string apiPath = startUp.get();
    ::unsetenv("LUDO_SETTINGS_FILE");
    EXPECT_EQ(apiPath.rfind("https://", 0), 0u);
    EXPECT_TRUE(game.log().contains("settings file " + fifo.string() + " is not a regular file"));

    for (const std::filesystem::path& other : {dir.path(), std::filesystem::path("/dev/null")}) {
        EXPECT_FALSE(BuildSettings::of(game.app()).loadFile(other, game.log()));
        EXPECT_TRUE(game.log().contains("settings file " + other.string() + " is not a regular file")) << other;
    }
    EXPECT_EQ(BuildSettings::of(game.app()).apiPath(), apiPath);
}

}  // namespace
