/*
 * Checks where an app's settings come from: the text compiled into the program, a set assigned by
 * the caller, or the loader's mix of both. Settings belong to one app instance, so the tests build
 * a Harness and read them through BuildSettings::of. Whether the compiled text is used depends on
 * what the instance holds at its first read, so the order of assign and of matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/shared/build_settings.hpp"
#include "platform/settings/settings_loader.hpp"
#include "tests/support/harness.hpp"

using game::BuildSettings;
using testing_support::Harness;
using testing_support::TempDir;

namespace game {
std::string_view awkwardSettingsText();  // tests/game/shared/fixtures/awkward_settings.json
}  // namespace game

namespace {

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are on disk, since the result is compared byte for
    // byte with the compiled text. A file that cannot be opened gives an empty string.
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
    // With a start position of 0, rfind can match at index 0 only, so this is a prefix test.
    EXPECT_EQ(s.deepLinkPrefix().rfind("https://", 0), 0u);
    EXPECT_EQ(s.appPackage(), "com.tovin.pallamor");
    EXPECT_EQ(s.probeUrl().rfind("https://", 0), 0u);
    EXPECT_NE(s.probeUrl().back(), '/');
    EXPECT_EQ(s.probeUrlSite().rfind("https://", 0), 0u);
    EXPECT_EQ(s.probeUrlSite().back(), '/');
    EXPECT_EQ(s.caFile(), "");
}

TEST(BuildSettings, AnInstanceUsesTheSettingsItIsGivenAndReadsNoEnvironment) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({"API_PATH":"http://127.0.0.1:9/x/","probeUrl":"https://file.example.com"})";
    ::setenv("LUDO_SETTINGS_FILE", file.c_str(), 1);
    ::setenv("LUDO_PROBEURL", "https://env.example.com", 1);
    Harness given;
    // The loader runs while both variables are set, and the checks below show which source wins:
    // API_PATH comes from the file, probeUrl is in both and the environment wins, and appPackage
    // is in neither and keeps its compiled value.
    BuildSettings::of(given.app()).assign(platform::SettingsLoader(game::builtInSettingsText()).load(given.log()));
    // Built and first read before the variables are unset, so a lookup of the environment by the
    // instance itself would show in builtIn.
    Harness other;
    const BuildSettings& builtIn = BuildSettings::of(other.app());
    ::unsetenv("LUDO_SETTINGS_FILE");
    ::unsetenv("LUDO_PROBEURL");

    const BuildSettings& s = BuildSettings::of(given.app());
    EXPECT_EQ(s.apiPath(), "http://127.0.0.1:9/x/");
    EXPECT_EQ(s.probeUrl(), "https://env.example.com");
    EXPECT_EQ(s.appPackage(), "com.tovin.pallamor");

    // An instance given nothing has the built-in values, whatever the environment held.
    const auto json = nlohmann::json::parse(game::builtInSettingsText());
    for (auto it = json.begin(); it != json.end(); ++it) EXPECT_EQ(builtIn.get(it.key()), it.value()) << it.key();

    // Settings given before the instance first reads them (as the online simulator gives its
    // devices theirs) stay whole: the built-in text is never merged over them afterwards.
    Harness early;
    // Reaches the object through state, without calling of, so that assign comes first. The empty
    // appPackage below shows that nothing was filled in later.
    early.app().state<BuildSettings>().assign({{"API_PATH", "http://127.0.0.1:9/early/"}});
    const BuildSettings& e = BuildSettings::of(early.app());
    EXPECT_EQ(e.apiPath(), "http://127.0.0.1:9/early/");
    EXPECT_EQ(e.appPackage(), "");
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
        // Stops here when the path gave nothing, as an empty text would make the parse below
        // throw.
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

}  // namespace
