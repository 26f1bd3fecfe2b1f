#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "game/shared/build_settings.hpp"
#include "tests/support/harness.hpp"

using game::BuildSettings;
using testing_support::Harness;
using testing_support::TempDir;

namespace {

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

}  // namespace
