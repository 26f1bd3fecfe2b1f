/*
 * Checks the statistics panel: which stored values its figures come from, that viewing it leaves
 * the tallies alone, and how long it takes to open and close. The tests write to the store, tap
 * the panel open and compare its texts. Closing also refreshes the main menu's header, so the last
 * test changes the store while the panel is up.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

// Joins the five texts in a fixed order so that one comparison covers them. An empty text keeps
// its place between the bars, provided the first is not empty, which the cases ensure by storing 3
// wins.
std::string figures(Menus& m) {
    std::string out;
    for (const char* t : {"totalWinsVsCompText", "totalLossesVsCompText", "totalWinsVsOMPText", "totalLossesVsOMPText",
                          "CoinsMainText"})
        out += (out.empty() ? "" : "|") + m.text(t);
    return out;
}

TEST(Statistics, FiguresComeFromTheStoredValues) {
    struct Case {
        std::string played, won, shown;
        bool logged;  // a count that is no decimal integer
    };
    // Wins are shown as stored, and losses are played minus won: 12 - 5 = 7, also for "012" and
    // "005". A text that is no 32-bit decimal integer counts as 0 and is logged, so "1e3" with 4
    // won gives 0 - 4 = -4. The last case needs a difference wider than 32 bits.
    const Case cases[] = {
        {"12", "5", "3|1|5|7|0045", false},
        {"012", "005", "3|1|005|7|0045", false},
        {"5", "12", "3|1|12|-7|0045", false},
        {"", "", "3|1||0|0045", true},
        {"12", "five", "3|1|five|12|0045", true},
        {"1e3", "4", "3|1|4|-4|0045", true},
        {"2147483648", "1", "3|1|1|-1|0045", true},
        {"-2147483648", "2147483647", "3|1|2147483647|-4294967295|0045", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played + "/" + c.won);
        Menus m;
        m.store().setInt("totalWinsVsComp", 3);
        m.store().setInt("totalLossesVsComp", 1);
        m.store().setString("games_played", c.played);
        m.store().setString("games_won", c.won);
        m.store().setString("coins", "0045");
        m.store().setString("u_f_name", "Meera");
        m.store().setString("profile_picture", "7");
        // Drops messages from the setup, so the check below sees only what the opening logs.
        m.game.log().clear();
        m.tap("StatisticsButton");
        EXPECT_TRUE(m.shown("StatisticsPanel"));
        EXPECT_EQ(figures(m), c.shown);
        EXPECT_EQ(m.text("statisticsUsername"), "Meera");
        EXPECT_EQ(m.game.component<engine::RawImage>("statisticsProfilePic").texture, "Avatars/7");
        EXPECT_FALSE(m.shown("statisticsImageLoader"));
        EXPECT_EQ(m.game.log().contains("not a count"), c.logged);
    }
}

TEST(Statistics, OpeningAndClosingNeverChangeTheTalliesAcrossScenesLoads) {
    Menus m;
    auto& s = m.store();
    s.setInt("totalWinsVsComp", 4);
    s.setInt("totalLossesVsComp", 2);
    s.setInt("totalWinsVsOMP", 6);
    s.setInt("totalLossesVsOMP", 9);
    // The second round repeats the openings after a scene load, where a tally counted twice or
    // reset would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int opening = 0; opening < 2; ++opening) {
            m.tap("StatisticsButton");
            m.game.runFor(0.2);
            EXPECT_EQ(m.text("totalWinsVsCompText"), "4");
            EXPECT_EQ(m.text("totalLossesVsCompText"), "2");
            m.tap("CancelStatisticsButton");
            // Lets the closing finish before the next opening.
            m.game.runFor(0.25);
        }
        EXPECT_EQ(s.getInt("totalWinsVsComp"), 4);
        EXPECT_EQ(s.getInt("totalLossesVsComp"), 2);
        EXPECT_EQ(s.getInt("totalWinsVsOMP"), 6);
        EXPECT_EQ(s.getInt("totalLossesVsOMP"), 9);
        m.game.load("MainScene");
        m.game.runFrames(1);
        // Puts the main menu up by hand, so the next round's taps need not wait for the loading
        // canvas.
        m.game.object("LoadingCanvas").setActive(false);
        m.game.object("MainCanvas").setActive(true);
    }
}

TEST(Statistics, OpeningAnimatesFor02SecondsAndTheClosingRefreshesTheHeaderAndTakes025Seconds) {
    Menus m;
    m.tap("StatisticsButton");
    EXPECT_EQ(m.clicks(), 1);
    auto& animator = m.game.component<engine::Animator>("StatisticsPanel");
    EXPECT_TRUE(animator.enabled);
    m.game.runFor(0.2);
    EXPECT_FALSE(animator.enabled);

    // Changed while the panel is open, so the header can show the new values only if the cancel
    // tap reads the store again. It is checked before any time runs.
    m.store().setString("coins", "999");
    m.store().setString("u_f_name", "Kiran");
    m.tap("CancelStatisticsButton");
    EXPECT_EQ(m.clicks(), 2);
    EXPECT_EQ(m.text("CoinsAmount"), "999");
    EXPECT_EQ(m.text("username"), "Kiran");
    // 0.23 s is past the 0.2 s opening time, and 0.02 s more reaches 0.25 s.
    m.game.runFor(0.23);
    EXPECT_TRUE(m.shown("StatisticsPanel")) << "0.25 s, not 0.2";
    m.game.runFor(0.02);
    EXPECT_FALSE(m.shown("StatisticsPanel"));
}

}  // namespace
