/*
 * Drives the profile screen, reached through the statistics panel, from opening and name checking
 * to saving and closing. A save passes through a connection probe, a second check of the name and
 * the account, the post, and then the answer, whose user record goes to the store unless the
 * account has changed or a newer record has arrived. Many tests hold one of these steps back, by a
 * delay or a gate, and act in between. The store, the message and the recorded posts then show
 * which answer won.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/resources.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/guest_login_controller.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace {

using mainscene_testing::Menus;
using mainscene_testing::reply;

// The profile screen, opened from the statistics panel, for a stored "Ravi" with `avatar`.
void openProfile(Menus& m, const std::string& avatar = "3") {
    // The store is filled before the taps because the screen takes its name and picture from it on
    // opening. The 0.2 seconds after each tap let that panel finish opening.
    m.store().setString("u_f_name", "Ravi");
    m.store().setString("profile_picture", avatar);
    m.tap("StatisticsButton");
    m.game.runFor(0.2);
    m.tap("EditProfileButton");
    m.game.runFor(0.2);
}

// Tests read the Save button and the hint straight after this, with no frame run in between, so
// the name rule has to react to the text change itself.
void typeName(Menus& m, const std::string& name) { m.game.component<engine::InputField>("profileNameEdit").setText(name); }

bool saveEnabled(Menus& m) { return m.game.component<engine::Button>("SaveProfileButton").interactable; }

std::string picture(Menus& m) { return m.game.component<engine::RawImage>("profilePic").texture; }

TEST(Profile, OpeningShowsTheStoredNameAndPicture) {
    Menus m;
    openProfile(m);
    EXPECT_TRUE(m.shown("UpdateProfilePanel"));
    EXPECT_EQ(m.game.component<engine::InputField>("profileNameEdit").text(), "Ravi");
    EXPECT_EQ(picture(m), "Avatars/3");
    EXPECT_FALSE(m.shown("profileImageLoader"));
    EXPECT_TRUE(saveEnabled(m));
    // The opening animation is over by now, and the animator is switched off with it.
    EXPECT_FALSE(m.game.component<engine::Animator>("UpdateProfilePanel").enabled);
}

TEST(Profile, TheNameRuleNeedsThreeUtf16UnitsAndTrimsNothing) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {{"abc", true},     {"ab", false},   {"", false},         {"   ", true},
                          {"\u00e9\u00e9", false}, {"\U0001F600\U0001F600", true}, {"\U0001F600", false},
                          {"A very long display name indeed, with no maximum at all", true}};
    Menus m;
    openProfile(m);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeName(m, c.name);
        EXPECT_EQ(saveEnabled(m), c.valid);
        // The hint and the Save button are always opposites: whichever way the name changes,
        // exactly one of them is on.
        EXPECT_EQ(m.shown("ProfileNameTextError"), !c.valid);
    }
    typeName(m, "abc");
    typeName(m, "ab");
    EXPECT_FALSE(saveEnabled(m)) << "deleting one of three disables Save";
}

// The field starts empty, so an empty stored name changes no text on the first opening: the
// rule still runs.
TEST(Profile, AStoredNameTooShortOpensTheScreenWithTheHintAndSaveOff) {
    // The screen is opened by hand here because openProfile would store "Ravi" over the name under
    // test.
    for (const char* stored : {"", "ab"}) {
        SCOPED_TRACE(stored);
        Menus m;
        m.store().setString("u_f_name", stored);
        m.tap("StatisticsButton");
        m.game.runFor(0.2);
        m.tap("EditProfileButton");
        m.game.runFor(0.2);
        EXPECT_EQ(m.game.component<engine::InputField>("profileNameEdit").text(), stored);
        EXPECT_FALSE(saveEnabled(m));
        EXPECT_TRUE(m.shown("ProfileNameTextError"));
    }
}

TEST(Profile, TheGridOffersEveryAvatarSpriteAndAChoiceIsWhatSaveSends) {
    Menus m;
    // Adds a sprite that is not one of the accepted picture ids, before the screen opens, so that
    // the grid includes it.
    m.game.app().resources().add("Avatars/zeta");
    // A refused save leaves the stored picture at "3", which the reopening at the end relies on.
    m.server.reply("update_profile.php", {200, reply("failure", "no")});
    openProfile(m);
    auto& cells = m.game.object("AvatarGridContent").children();
    std::vector<std::string> names;
    for (auto* cell : cells) names.push_back(cell->name());
    // The expected names come from the resources in their own order, so the grid must match that
    // order as well as the set. The total of 22 includes the added "zeta".
    std::vector<std::string> expected;
    for (const auto* r : m.game.app().resources().loadAll("Avatars/")) expected.push_back(r->name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 22u);
    for (auto* cell : cells) {
        SCOPED_TRACE(cell->name());
        EXPECT_EQ(cell->get<engine::Image>()->sprite, "Sprites/squaregoldborder1");
        EXPECT_TRUE(cell->get<engine::Button>()->interactable);
        EXPECT_EQ(cell->transform().localScale, (engine::Vec3{0.9f, 0.9f, 0.9f}));
        engine::GameObject* image = cell->child(cell->name() + "_image");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->get<engine::Image>()->sprite, "Avatars/" + cell->name());
        EXPECT_EQ(image->transform().localScale, (engine::Vec3{0.75f, 0.75f, 0.75f}));
        EXPECT_TRUE(image->activeInHierarchy());
    }

    struct Case {
        std::string cell, texture, sent;
    };
    // "zeta" can be tapped, but as it is not an accepted id it is both shown and sent as
    // default_user.
    const Case choices[] = {{"7", "Avatars/7", "7"}, {"zeta", "Avatars/default_user", "default_user"},
                            {"default_user", "Avatars/default_user", "default_user"}, {"20", "Avatars/20", "20"}};
    for (const Case& c : choices) {
        SCOPED_TRACE(c.cell);
        m.tap(c.cell);
        EXPECT_EQ(picture(m), c.texture);
        m.tap("SaveProfileButton");
        m.answered();
        const auto posts = m.server.requestsTo("update_profile.php");
        ASSERT_FALSE(posts.empty());
        // The requests pile up over the loop, so the latest one belongs to this choice.
        EXPECT_EQ(posts.back().field("profile_picture"), c.sent);
        // Dismisses the refusal's message and lets it close before the next cell is tapped.
        m.tap("CancelNoInternetButton");
        m.game.runFor(0.2);
    }

    // Reopening the screen drops the unsaved choice; the cells stay.
    m.tap("CancelUpdateProfileButton");
    m.game.runFor(0.2);
    m.tap("EditProfileButton");
    EXPECT_EQ(picture(m), "Avatars/3");
    // Still 22, so opening the screen a second time does not add a second set of cells.
    EXPECT_EQ(m.game.object("AvatarGridContent").children().size(), 22u);
}

TEST(Profile, SaveSendsTheFormAndEachOutcomeLeavesTheStoreAsItShould) {
    struct Case {
        std::string what;
        int probe;
        testing_support::Reply answer;
        size_t posts;
        std::string message, name, pictureId;
        const char* error;  // expected error line
    };
    // The successful answer names "Asha" with picture "7" although the form sends "Ravi K" and
    // "3". The store must therefore take the account from the answer, not from what was typed. In
    // the other cases the stored "Ravi" and "3" stay, and the two broken answers show no message.
    const Case cases[] = {
        {"success", 200, {200, reply("success", "Profile Updated")}, 1, "Profile Updated", "Asha", "7", nullptr},
        {"refused", 200, {200, R"({"res":"failure","message":"Name taken"})"}, 1, "Name taken", "Ravi", "3", nullptr},
        {"request fails", 200, {500, "down"}, 1, "", "Ravi", "3", nullptr},
        {"not a reply record", 200, {200, "<html>"}, 1, "", "Ravi", "3", "the reply is not a JSON object"},
        {"no connection", 503, {200, reply("success", "x")}, 0, "Oops, no Internet Connection!", "Ravi", "3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menus m;
        if (c.error) m.game.expectErrors(c.error);
        m.store().setString("online_login_type", "guest");
        m.server.reply("update_profile.php", c.answer);
        openProfile(m);
        typeName(m, "Ravi K");
        // The short delay keeps the save under way long enough for the loading modal to be seen.
        m.server.reply("probe", {c.probe, "", 0.05});
        m.tap("SaveProfileButton");
        EXPECT_TRUE(m.shown("loadingModal"));
        EXPECT_EQ(m.text("loadingheading"), "Updating Profile..");
        m.answered();
        EXPECT_FALSE(m.shown("loadingModal"));
        EXPECT_EQ(m.message(), c.message);
        EXPECT_EQ(m.store().getString("u_f_name"), c.name);
        EXPECT_EQ(m.store().getString("profile_picture"), c.pictureId);
        const auto posts = m.server.requestsTo("update_profile.php");
        // Fatal, as posts[0] is read below. Without a connection nothing is posted and the form
        // checks are skipped.
        ASSERT_EQ(posts.size(), c.posts);
        if (c.posts) {
            EXPECT_EQ(posts[0].fieldNames(), (std::vector<std::string>{"device_unique_id", "u_id", "u_f_name",
                                                                        "profile_picture", "online_login_type"}));
            // 77 is the account the fixture starts with; the later tests rely on the same id.
            EXPECT_EQ(posts[0].field("u_id"), "77");
            EXPECT_EQ(posts[0].field("u_f_name"), "Ravi K");
            EXPECT_EQ(posts[0].field("profile_picture"), "3");
            EXPECT_EQ(posts[0].field("online_login_type"), "guest");
        }
        // The screen stays open after every outcome, successful or not, so the player can go on
        // editing.
        EXPECT_TRUE(m.shown("UpdateProfilePanel"));
    }
}

TEST(Profile, ASaveTappedAgainWhileOneIsUnderWayPostsOnce) {
    struct Case {
        const char* when;
        const char* held;  // the request answered late, the second tap coming once it has arrived
        testing_support::Reply probe, post;
    };
    // The held request is the one given 0.4 seconds, so the second tap falls inside that step. The
    // last case ends in a failure, to show that a failed save also lets Save work again.
    const Case cases[] = {
        {"during the probe", "probe", {200, "ok", 0.4}, {200, reply("success", "Profile Updated")}},
        {"during the post", "update_profile.php", {200, "ok"}, {200, reply("success", "Profile Updated"), 0.4}},
        {"before the post fails", "update_profile.php", {200, "ok"}, {500, "down", 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Menus m;
        m.server.reply("probe", c.probe);
        m.server.reply("update_profile.php", c.post);
        openProfile(m);
        // Forgets earlier requests, so that the count awaited below can only be this save's.
        m.server.clearRequests();
        m.tap("SaveProfileButton");
        ASSERT_TRUE(m.until([&] { return m.posts(c.held) == 1; }));
        m.tap("SaveProfileButton");
        m.answered();
        EXPECT_EQ(m.posts("update_profile.php"), 1u);
        EXPECT_FALSE(m.shown("loadingModal"));
        // The outcomes with a message leave its panel open, whereas the failed post shows none,
        // hence the condition.
        if (m.shown("NoInternetPanel")) m.tap("CancelNoInternetButton");
        m.game.runFor(0.3);

        // Once the save has ended, Save posts again.
        m.server.reply("probe", {200, "ok"});
        m.server.reply("update_profile.php", {200, reply("success", "Profile Updated")});
        m.tap("SaveProfileButton");
        m.answered();
        // One post from the first save and one from this: the ignored tap was not queued for
        // later.
        EXPECT_EQ(m.posts("update_profile.php"), 2u);
        EXPECT_EQ(m.message(), "Profile Updated");
    }
}

// The name is edited while the save's connection check runs: what is posted then is the field
// as it is, so the name rule holds it back again.
TEST(Profile, ANameEditedWhileTheSaveChecksIsCheckedAgainBeforeThePost) {
    struct Case {
        const char* changedTo;
        bool posted;
    };
    const Case cases[] = {{"ab", false}, {"", false}, {"Ravi Kumar", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changedTo);
        Menus m;
        m.server.reply("update_profile.php", {200, reply("success", "Profile Updated")});
        openProfile(m);
        // Save needs a valid name to be tapped at all, so the test starts from one and changes it
        // only once the probe is on its way.
        typeName(m, "Ravi K");
        m.server.reply("probe", {200, "ok", 0.3});
        m.tap("SaveProfileButton");
        typeName(m, c.changedTo);
        m.answered();
        m.game.runFor(0.3);
        EXPECT_FALSE(m.shown("loadingModal"));
        const auto posts = m.server.requestsTo("update_profile.php");
        if (c.posted) {
            ASSERT_EQ(posts.size(), 1u);
            // The post carries the field's latest text, "Ravi Kumar", not the "Ravi K" it held
            // when Save was tapped.
            EXPECT_EQ(posts[0].field("u_f_name"), c.changedTo);
            continue;
        }
        EXPECT_TRUE(posts.empty());
        // A name that has become too short ends the save before the post: the modal goes, the hint
        // shows and the stored name is untouched.
        EXPECT_TRUE(m.shown("ProfileNameTextError"));
        EXPECT_EQ(m.store().getString("u_f_name"), "Ravi");
    }
}

TEST(Profile, ClosingTheScreenWhileSavingStillEndsTheSave) {
    Menus m;
    // Half a second outlasts the 0.2 second closing, so the answer finds the screen already
    // hidden.
    m.server.reply("update_profile.php", {200, reply("success", "Profile Updated"), 0.5});
    openProfile(m);
    m.tap("SaveProfileButton");
    ASSERT_TRUE(m.until([&] { return m.posts("update_profile.php") == 1; }));
    m.tap("CancelUpdateProfileButton");
    m.game.runFor(0.2);
    EXPECT_FALSE(m.shown("UpdateProfilePanel"));
    m.answered();
    EXPECT_FALSE(m.shown("loadingModal"));
    // The answer's account is stored even though the screen that asked for it is gone.
    EXPECT_EQ(m.store().getString("u_f_name"), "Asha");
    EXPECT_EQ(m.message(), "Profile Updated");
}

// The player logs out once `held`, answered late, has reached the backend.
TEST(Profile, ASaveUnderWayAtALogoutLogsNobodyBackIn) {
    struct Case {
        const char* when;
        const char* held;
        size_t posted;
    };
    const Case cases[] = {{"during its probe", "probe", 0}, {"during its post", "update_profile.php", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Menus m;
        const bool probeHeld = std::string(c.held) == "probe";
        // Only the held step is slow. With the probe held, the logout comes before anything is
        // posted; with the post held, the request is already out and only its answer can be
        // dropped.
        m.server.reply("probe", {200, "ok", probeHeld ? 0.5 : 0.0});
        m.server.reply("update_profile.php", {200, reply("success", "Profile Updated"), probeHeld ? 0.0 : 0.5});
        openProfile(m);
        typeName(m, "Ravi K");
        m.server.clearRequests();
        m.tap("SaveProfileButton");
        ASSERT_TRUE(m.until([&] { return m.posts(c.held) == 1; }));
        // The settings panel is switched on directly and the button clicked through the game, so
        // the logout comes while the save is still waiting, without walking through the menus
        // first.
        m.game.object("settingsPanel").setActive(true);
        ASSERT_TRUE(m.game.click("LogoutButton"));
        m.answered();
        m.game.runFor(0.3);
        EXPECT_EQ(m.canvas(), "LoginCanvas");
        EXPECT_EQ(m.store().getString("isLoggedIn"), "false");
        // The post's answer would have stored "Asha", so finding "Ravi" shows that it was not
        // applied.
        EXPECT_EQ(m.store().getString("u_f_name"), "Ravi") << "the logged-out account's keys stay as they were";
        EXPECT_FALSE(m.shown("loadingModal"));
        EXPECT_EQ(m.posts("update_profile.php"), c.posted) << "nothing is saved for an account logged out meanwhile";
    }
}

// Account 77's save is still unanswered when it logs out and account 88 logs in; 88 then
// saves its own name, or does nothing, before 77's answer comes.
TEST(Profile, ASaveOfAnAccountLoggedOutSinceNeitherHoldsUpNorAnswersTheNextAccount) {
    for (const bool nextSaves : {true, false}) {
        SCOPED_TRACE(nextSaves ? "the next account saves" : "the next account does nothing");
        Menus m;
        testing_support::ReplyGate gate;
        // Only account 77's request waits at the gate; 88's is answered at once. The answer
        // repeats the id and the name it was sent, so "saved 77" or "saved 88" tells whose save a
        // message belongs to.
        m.server.handle("update_profile.php", [wait = gate.waiter()](const testing_support::ReceivedRequest& r) {
            const std::string id = r.field("u_id");
            if (id == "77") wait();
            return testing_support::Reply{200, R"({"res":"success","message":"saved )" + id +
                                                   R"(","user_info":{"u_id":")" + id + R"(","u_f_name":")" +
                                                   r.field("u_f_name") + R"("}})"};
        });
        openProfile(m);
        typeName(m, "Ravi K");
        m.tap("SaveProfileButton");
        ASSERT_TRUE(m.until([&] { return m.posts("update_profile.php") == 1; }));
        // A fatal check inside a helper ends only the helper, so the macro is needed to stop the
        // test here as well.
        ASSERT_NO_FATAL_FAILURE(m.logOut());
        ASSERT_NO_FATAL_FAILURE(m.logInAsMira());
        // Panels the first account left open may still show after the login; they are closed so
        // that both variants go on from the menu.
        if (m.shown("UpdateProfilePanel")) m.tap("CancelUpdateProfileButton");
        m.game.runFor(0.3);
        if (m.shown("StatisticsPanel")) m.tap("CancelStatisticsButton");
        m.game.runFor(0.3);

        if (nextSaves) {
            m.tap("StatisticsButton");
            m.game.runFor(0.2);
            m.tap("EditProfileButton");
            m.game.runFor(0.2);
            typeName(m, "Mira S");
            m.tap("SaveProfileButton");
            // Waits for 88's own message instead of for every answer, since 77's is still held at
            // the gate.
            ASSERT_TRUE(m.until([&] { m.game.runFrames(1); return m.message() == "saved 88"; }))
                << "the next account's save is posted and answered; posts: " << m.posts("update_profile.php");
            EXPECT_EQ(m.store().getString("u_f_name"), "Mira S");
            // With this message dismissed, any message at the end could only come from 77's late
            // answer.
            m.tap("CancelNoInternetButton");
            m.game.runFor(0.3);
        }
        // Only now may 77's answer arrive, after 88 has logged in and, in the first variant,
        // saved.
        gate.open();
        m.answered();
        m.game.runFor(0.3);
        EXPECT_EQ(m.posts("update_profile.php"), nextSaves ? 2u : 1u);
        EXPECT_EQ(m.message(), "") << "the logged-out account's answer is not reported to the next one";
        EXPECT_FALSE(m.shown("loadingModal"));
        EXPECT_EQ(m.store().getString("u_id"), "88");
        EXPECT_EQ(m.store().getString("u_f_name"), nextSaves ? "Mira S" : "Mira");
    }
}

// Back from a won match on a slow network: the prize's credit is posted while the save's own
// check still runs, so the save reaches the backend last and its answer is the newest account.
TEST(Profile, ASavePostedAfterACreditThatWentOutDuringItsCheckKeepsTheSavedName) {
    Menus m;
    auto& s = m.store();
    // Leaves a prize of account 77 in the store, marked as not yet credited, for the scene to pick
    // up when it loads.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"isWinnerCreditUpdated", "no"}, {"winner_credit_coins_amount", "1800"},
             {"winner_credit_game_type", "OMP"}, {"winner_credit_numofplayers", "2"},
             {"winner_credit_winnerType", "winner1"}, {"winner_credit_record", "5"}, {"winner_credit_u_id", "77"}})
        s.setString(key, value);

    // The credit's check answers once Save is tapped, the save's once the credit is posted.
    auto saveTapped = std::make_shared<std::atomic<bool>>(false);
    auto credited = std::make_shared<std::atomic<bool>>(false);
    auto probes = std::make_shared<std::atomic<int>>(0);
    m.server.handle("probe", [=](const testing_support::ReceivedRequest&) {
        // The first probe belongs to the credit and waits for the Save tap; the next is the save's
        // and waits for the credit's post. Together they force the order: credit's check, Save,
        // credit, save.
        const auto& gate = ++*probes == 1 ? saveTapped : credited;
        // Waits at most 500 times 10 ms, about 5 seconds, so a signal that never comes makes the
        // test fail rather than hang.
        for (int i = 0; i < 500 && !*gate; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return testing_support::Reply{200, "ok"};
    });
    m.server.handle("update_coins_new.php", [=](const testing_support::ReceivedRequest&) {
        *credited = true;
        // The credit's answer still carries the old name and picture. Applied after the save's
        // answer, it would undo the rename.
        return testing_support::Reply{
            200, R"({"res":"success","message":"credited","user_info":{"u_id":"77","u_f_name":"Ravi",)"
                 R"("profile_picture":"3","coins":"2300"}})"};
    });
    m.server.reply("update_profile.php",
                   {200, R"({"res":"success","message":"Profile Updated","user_info":{"u_id":"77","u_f_name":"Asha",)"
                         R"("profile_picture":"7","coins":"2300"}})"});
    // The start-up requests would otherwise appear in the order checked at the end.
    m.server.clearRequests();
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    m.game.runFrames(2);
    // The credit's probe must have arrived before Save is tapped, or the handler would take the
    // save's probe for the first one.
    ASSERT_TRUE(m.until([&] { return *probes == 1; }));

    openProfile(m);
    typeName(m, "Asha");
    m.tap("SaveProfileButton");
    *saveTapped = true;
    m.answered();

    const auto posts = m.server.requests();
    std::vector<std::string> order;
    // Keeps the posts only, each cut down to its script name. In a path without a slash, rfind
    // gives npos and adding 1 wraps to 0, so the whole path is kept.
    for (const auto& r : posts)
        if (r.method == "POST") order.push_back(r.path.substr(r.path.rfind('/') + 1));
    ASSERT_EQ(order, (std::vector<std::string>{"update_coins_new.php", "update_profile.php"}));
    EXPECT_EQ(m.message(), "Profile Updated");
    EXPECT_EQ(s.getString("u_f_name"), "Asha");
    EXPECT_EQ(s.getString("profile_picture"), "7");
    EXPECT_EQ(s.getString("coins"), "2300");
}

// A silent refresh sent while the save's post is unanswered is answered first: the save's
// older record does not replace the newer one.
TEST(Profile, ASaveAnsweredAfterANewerRefreshLeavesTheRefreshedAccount) {
    Menus m;
    auto& s = m.store();
    testing_support::ReplyGate gate;
    // Both answers name "Asha", so the coins tell them apart: 100 in the save's older record, 900
    // in the refresh's newer one.
    m.server.handle("update_profile.php", [wait = gate.waiter()](const testing_support::ReceivedRequest&) {
        wait();
        return testing_support::Reply{
            200, R"({"res":"success","message":"Profile Updated","user_info":{"u_id":"77","u_f_name":"Asha",)"
                 R"("coins":"100"}})"};
    });
    m.server.reply("guest_login_new.php",
                   {200, R"({"res":"success","message":"refreshed","user_info":{"u_id":"77","u_f_name":"Asha",)"
                         R"("coins":"900"}})"});
    openProfile(m);
    typeName(m, "Asha");
    m.tap("SaveProfileButton");
    ASSERT_TRUE(m.until([&] { return m.posts("update_profile.php") == 1; }));

    m.game.component<game::GuestLoginController>("GuestLoginController").DoGuestLoginMethodNew(false);
    // The refreshed record has to be in the store before the gate opens; otherwise the two answers
    // could arrive in either order.
    ASSERT_TRUE(m.until([&] { m.game.runFrames(1); return s.getString("coins") == "900"; }));
    gate.open();
    // The save still reports its success, although its record is not the one kept.
    ASSERT_TRUE(m.until([&] { m.game.runFrames(1); return m.message() == "Profile Updated"; }));
    m.answered();
    EXPECT_EQ(s.getString("coins"), "900");
    EXPECT_EQ(s.getString("u_f_name"), "Asha");
    EXPECT_FALSE(m.shown("loadingModal"));
}

// The first online entry's account refresh is refused while a save's check runs: the login
// canvas shows and another account logs in before the check answers. The save was typed for
// the account that left; it renames nobody and its answer shows no account over the new one.
TEST(Profile, ASaveWhoseCheckOutlastsALoginOfAnotherAccountRenamesNobody) {
    // The two variants differ in when the save's check is released: while the login is still
    // unanswered, or after the new account has been stored.
    for (const bool postedBeforeTheLoginIsStored : {false, true}) {
        SCOPED_TRACE(postedBeforeTheLoginIsStored ? "posted while the login is answered" : "posted after the login");
        Menus m;
        auto& s = m.store();
        // The save's check answers once released; every other check at once.
        testing_support::ReplyGate gate;
        auto probes = std::make_shared<std::atomic<int>>(0);
        m.server.handle("probe", [probes, wait = gate.waiter()](const testing_support::ReceivedRequest&) {
            if (++*probes == 1) wait();
            return testing_support::Reply{200, "ok"};
        });
        // Refusing the refresh is what sends the player to the login canvas.
        m.server.reply("guest_login_new.php", {200, R"({"res":"failed","message":"Session Expired"})"});
        m.server.reply("login.php", {200, R"({"res":"success","message":"welcome","user_info":{"u_id":"88",)"
                                          R"("u_f_name":"Bala","profile_picture":"2","coins":"900"}})",
                                     postedBeforeTheLoginIsStored ? 0.6 : 0.0});
        // Answered after the login, whichever was posted first.
        const double saveDelay = postedBeforeTheLoginIsStored ? 1.2 : 0.0;
        // Repeats the account id and name it was sent, so a wrongly applied answer would put
        // "Asha" where "Bala" is expected.
        m.server.handle("update_profile.php", [saveDelay](const testing_support::ReceivedRequest& r) {
            return testing_support::Reply{
                200,
                R"({"res":"success","message":"Profile Updated","user_info":{"u_id":")" + r.field("u_id") +
                    R"(","u_f_name":")" + r.field("u_f_name") + R"(","profile_picture":"7","coins":"120"}})",
                saveDelay};
        });
        openProfile(m);
        typeName(m, "Asha");
        m.server.clearRequests();
        m.tap("SaveProfileButton");
        // The save has to be waiting at its check before the account changes, or the case under
        // test does not arise.
        ASSERT_TRUE(m.until([&] { return *probes == 1; }));

        m.game.component<game::GuestLoginController>("GuestLoginController").DoGuestLoginMethodNew(false);
        ASSERT_TRUE(m.until([&] { return m.canvas() == "LoginCanvas"; }));
        m.game.component<engine::InputField>("loginMobileNumber").setText("9876543210");
        m.game.component<engine::InputField>("loginPassword").setText("secret1");
        ASSERT_TRUE(m.game.click("LoginButton"));
        ASSERT_TRUE(m.until([&] { return m.posts("login.php") == 1; }));
        // In this variant the store must already hold account 88 when the check is released, so
        // the save resumes under another account than it began with.
        if (!postedBeforeTheLoginIsStored) {
            ASSERT_TRUE(m.until([&] { return s.is("u_id", "88"); }));
        }
        gate.open();
        m.answered();
        m.game.runFor(0.3);

        // Whether a post goes out at all is left open; what matters is that none carries the new
        // account's id.
        for (const auto& r : m.server.requestsTo("update_profile.php"))
            EXPECT_NE(r.field("u_id"), "88") << "the name typed for the account that left went to the new one";
        EXPECT_EQ(s.getString("u_id"), "88");
        EXPECT_EQ(s.getString("u_f_name"), "Bala");
        EXPECT_EQ(s.getString("coins"), "900");
        EXPECT_EQ(m.canvas(), "MainCanvas");
        // The menu's header is checked too, since a late answer could leave the store alone and
        // still show the wrong name.
        EXPECT_EQ(m.text("username"), "Bala");
        EXPECT_FALSE(m.shown("loadingModal"));
    }
}

TEST(Profile, AStoredPictureOutsideTheIdsShowsAndSavesTheDefault) {
    Menus m;
    m.server.reply("update_profile.php", {200, R"({"res":"failure","message":"no"})"});
    // "Avatars/7" is the path of a real picture but not an id, so it is not accepted as picture
    // "7".
    openProfile(m, "Avatars/7");
    EXPECT_EQ(picture(m), "Avatars/default_user");
    m.tap("SaveProfileButton");
    m.answered();
    ASSERT_EQ(m.posts("update_profile.php"), 1u);
    EXPECT_EQ(m.server.requestsTo("update_profile.php")[0].field("profile_picture"), "default_user");
}

TEST(Profile, ClosingClicksTwiceRefreshesTheStatisticsHeaderTwiceAndReturnsAfter02Seconds) {
    Menus m;
    openProfile(m);
    // The clicks made while opening the screen are left out of the counts.
    const int before = m.clicks();
    // The store is changed behind the open screen, so the header can show "Kiran" and picture 9
    // only if closing reads the store again.
    m.store().setString("u_f_name", "Kiran");
    m.store().setString("profile_picture", "9");
    m.tap("CancelUpdateProfileButton");
    EXPECT_EQ(m.clicks(), before + 1);
    EXPECT_EQ(m.text("statisticsUsername"), "Kiran");
    EXPECT_EQ(m.game.component<engine::RawImage>("statisticsProfilePic").texture, "Avatars/9");
    EXPECT_TRUE(m.game.component<engine::Animator>("UpdateProfilePanel").enabled);
    // A second change, made after the first refresh, shows whether the header is read once more
    // when the statistics return.
    m.store().setString("u_f_name", "Kiran S");
    // Together with the 0.02 seconds below this makes 0.2: the screen is still up shortly before
    // and hidden once the time is reached.
    m.game.runFor(0.18);
    EXPECT_TRUE(m.shown("UpdateProfilePanel"));
    m.game.runFor(0.02);
    EXPECT_FALSE(m.shown("UpdateProfilePanel"));
    EXPECT_FALSE(m.game.component<engine::Animator>("UpdateProfilePanel").enabled);
    EXPECT_TRUE(m.shown("StatisticsPanel"));
    // The first click sounds at the tap, the second when the closing ends.
    EXPECT_EQ(m.clicks(), before + 2);
    EXPECT_EQ(m.text("statisticsUsername"), "Kiran S") << "refreshed again when the statistics show";
}

TEST(Profile, TheScreenOpenedAgainWhileItClosesStaysOpenAndClosesLater) {
    Menus m;
    openProfile(m);
    m.tap("CancelUpdateProfileButton");
    // Halfway through the 0.2 second closing.
    m.game.runFor(0.1);
    m.tap("EditProfileButton");
    // Brings the time since the first Cancel to 0.4 seconds, well past the moment the earlier
    // closing would have hidden the screen.
    m.game.runFor(0.3);
    EXPECT_TRUE(m.shown("UpdateProfilePanel")) << "the earlier closing does not hide it";
    EXPECT_FALSE(m.game.component<engine::Animator>("UpdateProfilePanel").enabled);
    // The cancelled closing must not block a later one: this tap hides the screen after the usual
    // 0.2 seconds.
    m.tap("CancelUpdateProfileButton");
    m.game.runFor(0.2);
    EXPECT_FALSE(m.shown("UpdateProfilePanel"));
    EXPECT_TRUE(m.shown("StatisticsPanel"));
}

}  // namespace
