/*
 * Drives the main menu's leaderboard against a scripted server: a test sets the replies, taps
 * buttons by object name, lets answers and game time pass, then reads the scene, the log and the
 * recorded requests. Opening sends a connection probe and shows the panel only if that succeeds;
 * the list is then fetched behind a probe of its own and becomes one row per user. Replies must be
 * set before the tap that leads to their request. Each test builds its own Menus, so no rows or
 * requests pass from one test to the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/widgets.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

// The caller joins the user records with commas; an empty string gives "users":[], a successful
// reply with no rows.
std::string usersReply(const std::string& users) { return R"({"res":"success","message":"ok","users":[)" + users + "]}"; }

// Numbers go out as quoted strings, which lets a test send counts such as "lots" or "12x". Nothing
// is escaped, so a value must not contain a quote or a backslash.
std::string user(const std::string& name, const std::string& picture, const std::string& coins,
                 const std::string& played, const std::string& won) {
    return R"({"u_f_name":")" + name + R"(","profile_picture":")" + picture + R"(","coins":")" + coins +
           R"(","games_played":")" + played + R"(","games_won":")" + won + R"("})";
}

// The vector is returned by value but its pointers still refer to the scene's own objects, so ask
// again after a scene load.
std::vector<engine::GameObject*> rows(Menus& m) { return m.game.object("LeaderboardContent").children(); }

std::string textOf(engine::GameObject& row, const std::string& child) {
    engine::GameObject* o = row.child(child);
    // The rank number sits inside the rank badge, one level deeper than the row's other texts.
    if (!o && child == "rank_object_text") o = row.child("rank_object")->child(child);
    return o && o->get<engine::Text>() ? o->get<engine::Text>()->text : "<none>";
}

// Opens the leaderboard from the main menu and lets the list's fetch finish.
void openLeaderboard(Menus& m) {
    // Two rounds of answers are needed: the first settles the probe that lets the panel open, the
    // second the list's own requests. The 0.2 seconds between them cover the opening animation.
    m.tap("LeaderboardButton");
    m.answered();
    m.game.runFor(0.2);
    m.answered();
}

TEST(Leaderboard, RowsFollowTheReplyOrderWithTheirTexts) {
    Menus m;
    // The users are sorted by neither coins nor wins, so ranks 1 to 6 can come only from their
    // place in the reply. The last entries mix unreadable, negative and very large counts.
    m.server.reply("leaderboard_users.php",
                   {200, usersReply(user("Zara", "7", "0", "3", "1") + "," + user("Omar", "2", "1234", "40", "12") + "," +
                                    user("Ines", "nobody", "1234567", "7", "7") + "," +
                                    user("Bad", "4", "lots", "12x", "99999999999") + "," +
                                    user("Neg", "5", "-1234", "0", "0") + "," + user("Last", "20", "5000000000", "2", "1"))});
    openLeaderboard(m);
    EXPECT_TRUE(m.shown("LeaderboardPanel"));
    struct Row {
        std::string name, rank, wins, coins;
    };
    // Coins of "0" and the unreadable "lots" both leave the text empty, while -1234 keeps its sign
    // and becomes "-1,234". The unreadable "12x" counts as 0 games played. 99999999999 and
    // 5000000000 do not fit in 32 bits and must come through whole.
    const Row expected[] = {
        {"Zara", "1", "Win: 1/3", ""},          {"Omar", "2", "Win: 12/40", "1,234"},
        {"Ines", "3", "Win: 7/7", "1,234,567"}, {"Bad", "4", "Win: 99999999999/0", ""},
        {"Neg", "5", "Win: 0/0", "-1,234"},     {"Last", "6", "Win: 1/2", "5,000,000,000"},
    };
    const auto built = rows(m);
    // Has to be fatal, since the loop below indexes expected by the number of rows built.
    ASSERT_EQ(built.size(), std::size(expected));
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        engine::GameObject& row = *built[i];
        EXPECT_EQ(row.name(), expected[i].name);
        EXPECT_TRUE(row.activeInHierarchy());
        EXPECT_EQ(textOf(row, "rank_object_text"), expected[i].rank);
        EXPECT_EQ(textOf(row, "username_text"), expected[i].name);
        EXPECT_EQ(textOf(row, "win_text"), expected[i].wins);
        EXPECT_EQ(textOf(row, "coins_text"), expected[i].coins);
    }
    EXPECT_EQ(built[0]->child("pic_object")->get<engine::RawImage>()->texture, "Avatars/7");
    // "nobody" is not a known picture id, so the row falls back to the default avatar.
    EXPECT_EQ(built[2]->child("pic_object")->get<engine::RawImage>()->texture, "Avatars/default_user");
    EXPECT_TRUE(m.game.log().contains("not a count")) << "bad counts are logged";
    EXPECT_FALSE(m.shown("LoadingContainer"));
    const auto posted = m.server.requestsTo("leaderboard_users.php");
    // Fatal, because posted[0] is read next. The form carries the device id and nothing else.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].fieldNames(), std::vector<std::string>{"device_unique_id"});
    EXPECT_EQ(posted[0].field("device_unique_id"), m.game.application().deviceId());
}

TEST(Leaderboard, ARowsLayout) {
    Menus m;
    m.server.reply("leaderboard_users.php", {200, usersReply(user("Zara", "7", "5", "3", "1"))});
    openLeaderboard(m);
    ASSERT_EQ(rows(m).size(), 1u);
    engine::GameObject& row = *rows(m)[0];
    EXPECT_EQ(row.transform().localScale, (engine::Vec3{0.9f, 0.9f, 0.9f}));
    const auto* stripe = row.get<engine::Image>();
    ASSERT_TRUE(stripe);
    EXPECT_EQ(stripe->sprite, "Sprites/rounded_stripe_long");
    // The colour is written as bytes over 255, so the red part is 150 / 255, about 0.588.
    EXPECT_EQ(stripe->color, (engine::Color{150.0f / 255, 95.0f / 255, 231.0f / 255, 1}));

    struct Child {
        std::string name;
        engine::Vec2 size, position;
        std::string sprite;  // images
        int fontSize;        // texts; 0: none
        engine::FontStyle style;
        engine::TextAnchor alignment;
        bool outline;
    };
    using engine::FontStyle;
    using engine::TextAnchor;
    // Taken from a fresh Text, so the entries using it expect an alignment the row builder left
    // alone.
    const TextAnchor def = engine::Text{}.alignment;
    const Child children[] = {
        {"rank_object", {32, 42}, {-170, 0}, "Sprites/rank", 0, FontStyle::Normal, def, false},
        {"rank_object_text", {20, 20}, {-170, 5}, "", 16, FontStyle::Bold, TextAnchor::MiddleCenter, false},
        {"pic_object", {40, 40}, {-125, 0}, "", 0, FontStyle::Normal, def, true},
        {"username_text", {180, 20}, {-6, 8}, "", 17, FontStyle::Bold, def, true},
        {"win_text", {160, 20}, {-16, -13}, "", 15, FontStyle::Normal, def, true},
        {"coins_image", {25, 30}, {130, 10}, "Sprites/co", 0, FontStyle::Normal, def, false},
        {"coins_text", {120, 20}, {130, -13}, "", 15, FontStyle::Bold, TextAnchor::MiddleCenter, true},
    };
    for (const Child& c : children) {
        SCOPED_TRACE(c.name);
        // Looks the rank text up under its badge, as textOf does.
        engine::GameObject* o = c.name == "rank_object_text" ? row.child("rank_object")->child(c.name) : row.child(c.name);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->rect().sizeDelta, c.size);
        EXPECT_EQ(o->rect().anchoredPosition, c.position);
        // pic_object has no sprite entry because it draws through a RawImage texture rather than
        // an Image.
        if (!c.sprite.empty()) { EXPECT_EQ(o->get<engine::Image>()->sprite, c.sprite); }
        // A text carries its outline as part of the Text itself, whereas the picture, which has no
        // text, has a separate Outline component. The two branches check the same 1 by 1 distance
        // in those two places.
        if (c.fontSize) {
            const auto* t = o->get<engine::Text>();
            ASSERT_TRUE(t);
            EXPECT_EQ(t->font, "Arial.ttf");
            EXPECT_EQ(t->fontSize, c.fontSize);
            EXPECT_EQ(t->fontStyle, c.style);
            EXPECT_EQ(t->alignment, c.alignment);
            EXPECT_EQ(t->color, engine::Color::white());
            EXPECT_EQ(t->outline.enabled, c.outline);
            if (c.outline) { EXPECT_EQ(t->outline.distance, (engine::Vec2{1, 1})); }
        } else if (c.outline) {
            const auto* outline = o->get<engine::Outline>();
            ASSERT_TRUE(outline);
            EXPECT_EQ(outline->effectDistance, (engine::Vec2{1, 1}));
        }
    }
}

TEST(Leaderboard, OpeningProbesClicksThroughItsButtonAndAnimatesThenCancelCloses) {
    Menus m;
    m.server.reply("leaderboard_users.php", {200, usersReply("")});
    // The 0.1 second delay leaves time to see the checking panel before the probe is answered.
    m.server.reply("probe", {200, "", 0.1});
    m.tap("LeaderboardButton");
    EXPECT_TRUE(m.shown("SharedCheckingConnectionPanel"));
    EXPECT_FALSE(m.shown("LeaderboardPanel"));
    ASSERT_TRUE(m.until([&] { return m.shown("LeaderboardPanel"); }));
    // Counts the sounds played from the button's own source; together with the total of one click
    // below, this shows that the click is not also played from somewhere else.
    int fromButton = 0;
    for (const auto& p : m.game.audio().played())
        if (p.source == "LeaderboardButton") ++fromButton;
    EXPECT_EQ(fromButton, 1);
    EXPECT_EQ(m.clicks(), 1);
    auto& animator = m.game.component<engine::Animator>("LeaderboardPanel");
    // The animator runs only while the panel opens: it is on when the panel first shows and off
    // 0.2 seconds later.
    EXPECT_TRUE(animator.enabled);
    m.game.runFor(0.2);
    EXPECT_FALSE(animator.enabled);
    EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
    m.answered();
    EXPECT_TRUE(rows(m).empty());
    EXPECT_FALSE(m.shown("LoadingContainer")) << "an empty list hides the indicator";

    m.tap("CancelLeaderboardButton");
    EXPECT_EQ(m.clicks(), 2);
    // 0.18 and 0.02 seconds bracket the closing time: the panel is still up just before 0.2
    // seconds and gone once they have passed.
    m.game.runFor(0.18);
    EXPECT_TRUE(m.shown("LeaderboardPanel"));
    m.game.runFor(0.02);
    EXPECT_FALSE(m.shown("LeaderboardPanel"));
}

TEST(Leaderboard, NoConnectionKeepsThePanelShutWithTheMessage) {
    Menus m;
    // Every probe fails here, so the list's request must never go out.
    m.server.reply("probe", {503, ""});
    m.tap("LeaderboardButton");
    m.answered();
    m.game.runFor(0.2);
    EXPECT_FALSE(m.shown("LeaderboardPanel"));
    EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
    EXPECT_EQ(m.message(), "Oops, no Internet Connection!");
    EXPECT_EQ(m.posts("leaderboard_users.php"), 0u);

    // Dismissed and tried again at once: the new message outlasts the old one's closing.
    m.tap("CancelNoInternetButton");
    m.tap("LeaderboardButton");
    m.answered();
    m.game.runFor(0.3);
    EXPECT_EQ(m.message(), "Oops, no Internet Connection!");
    EXPECT_FALSE(m.shown("LeaderboardPanel"));
}

TEST(Leaderboard, AScreenOpenedOrTheMenuLeftWhileTheProbeRunsKeepsItShut) {
    struct Case {
        std::string what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*meanwhile)(Menus&);
        std::string shownInstead;
    };
    const Case cases[] = {
        {"statistics opened", [](Menus& m) { m.tap("StatisticsButton"); }, "StatisticsPanel"},
        {"logged out",
         [](Menus& m) {
             m.tap("SettingsButton");
             m.tap("LogoutButton");
         },
         "LoginCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menus m;
        m.server.reply("leaderboard_users.php", {200, usersReply(user("Zara", "7", "5", "3", "1"))});
        // The 0.3 second delay makes sure the other action happens while the leaderboard's probe
        // is still unanswered.
        m.server.reply("probe", {200, "", 0.3});
        m.tap("LeaderboardButton");
        c.meanwhile(m);
        m.answered();
        m.game.runFor(0.3);
        m.answered();
        // Reads the panel's own flag rather than whether it is visible, so a hidden parent cannot
        // mask a panel that was switched on.
        EXPECT_FALSE(m.game.object("LeaderboardPanel").activeSelf());
        EXPECT_TRUE(m.shown(c.shownInstead));
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
        EXPECT_EQ(m.posts("leaderboard_users.php"), 0u);
        EXPECT_EQ(m.message(), "");
    }
}

// A screen the player has just gone back from is still closing when the probe answers: the
// menu shows again, so the leaderboard opens.
TEST(Leaderboard, AScreenClosingWhenTheProbeAnswersLeavesTheWayIn) {
    // Each pair is the button that opens a screen and the one that goes back from it.
    const char* screens[][2] = {{"SettingsButton", "CancelSettingsButton"},
                                {"StatisticsButton", "CancelStatisticsButton"},
                                {"menu1", "vsCompBackButton1"}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen[1]);
        Menus m;
        m.server.reply("leaderboard_users.php", {200, usersReply(user("Zara", "7", "5", "3", "1"))});
        m.tap(screen[0]);
        m.game.runFor(0.3);
        m.tap(screen[1]);
        // No time runs between the tap that goes back and this call, so the probe is sent while
        // the screen is still closing.
        openLeaderboard(m);
        // Gives the other screen's closing time to finish, to show that it does not take the
        // leaderboard down with it.
        m.game.runFor(0.3);
        EXPECT_TRUE(m.shown("LeaderboardPanel"));
        EXPECT_EQ(rows(m).size(), 1u);
    }
}

TEST(Leaderboard, TheListIsFetchedOncePerSceneLoad) {
    Menus m;
    m.server.reply("leaderboard_users.php", {200, usersReply(user("Zara", "7", "5", "3", "1"))});
    openLeaderboard(m);
    m.tap("CancelLeaderboardButton");
    m.game.runFor(0.2);
    openLeaderboard(m);
    EXPECT_EQ(m.posts("leaderboard_users.php"), 1u);
    EXPECT_EQ(rows(m).size(), 1u) << "the rows built stay";

    // A fresh scene starts with no rows and may fetch again. The canvases are switched by hand to
    // go straight to the menu; the server keeps its request list, so the count below becomes 2.
    m.game.load("MainScene");
    m.game.runFrames(1);
    m.game.object("LoadingCanvas").setActive(false);
    m.game.object("MainCanvas").setActive(true);
    openLeaderboard(m);
    EXPECT_EQ(m.posts("leaderboard_users.php"), 2u);
    EXPECT_EQ(rows(m).size(), 1u);
}

TEST(Leaderboard, ClosingThePanelWhileTheListIsFetchedStillBuildsIt) {
    Menus m;
    // The half second outlasts the 0.2 second closing, so the answer arrives with the panel
    // already hidden.
    m.server.reply("leaderboard_users.php", {200, usersReply(user("Zara", "7", "5", "3", "1")), 0.5});
    m.tap("LeaderboardButton");
    ASSERT_TRUE(m.until([&] { return m.shown("LoadingContainer"); }));
    m.tap("CancelLeaderboardButton");
    m.game.runFor(0.2);
    EXPECT_FALSE(m.shown("LeaderboardPanel"));
    m.answered();
    // The second opening finds the row already built and posts nothing, so the total stays at 1.
    openLeaderboard(m);
    EXPECT_EQ(rows(m).size(), 1u);
    EXPECT_FALSE(m.shown("LoadingContainer"));
    EXPECT_EQ(m.posts("leaderboard_users.php"), 1u);
}

TEST(Leaderboard, AFailedFetchLeavesTheListEmptyWithTheIndicatorHidden) {
    struct Case {
        std::string what;
        testing_support::Reply reply;  // of the list's request
        bool listProbeFails;
        // Stays 0 when the list's own probe fails, because the request is sent only after that
        // probe succeeds.
        size_t posts;
        bool serverDownLogged;
    };
    const Case cases[] = {
        {"error status", {500, "oops"}, false, 1, true},
        {"not a reply record", {200, "<html>"}, false, 1, true},
        {"not success", {200, R"({"res":"failure","message":"no"})"}, false, 1, false},
        {"the list's own probe fails", {200, usersReply(user("Zara", "7", "5", "3", "1"))}, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menus m;
        m.server.reply("leaderboard_users.php", c.reply);
        if (c.what == "not a reply record") m.game.expectErrors("the reply is not a JSON object");
        if (c.listProbeFails) {
            // The first probe, for opening the panel, succeeds and later ones fail. The handler
            // shares ownership of the counter, which therefore lives as long as the handler does.
            auto probes = std::make_shared<std::atomic<int>>(0);
            m.server.handle("probe", [probes](const auto&) {
                return testing_support::Reply{++*probes == 1 ? 200 : 503, ""};
            });
        }
        // Clears what start-up logged, so the search at the end sees only lines from this opening.
        m.game.log().clear();
        openLeaderboard(m);
        EXPECT_TRUE(m.shown("LeaderboardPanel"));
        EXPECT_TRUE(rows(m).empty());
        EXPECT_FALSE(m.shown("LoadingContainer"));
        EXPECT_EQ(m.message(), "") << "no message for the list";
        EXPECT_EQ(m.posts("leaderboard_users.php"), c.posts);
        EXPECT_EQ(m.game.log().contains("Server Down,Please Try After Sometime!"), c.serverDownLogged);
    }
}

}  // namespace
