/*
 * Loads the match scene under many settings and checks the state it is in before play: the token
 * table, the stored keys, teams, seats, colours, board measurements and the waiting state of an
 * online match. Settings go in through the fixture, or straight into the store where old values
 * must be there before loading, and results are read back from the controller, the scene objects
 * and the store. Expected positions come from the board layout, so a measured coordinate is
 * compared with its source and not with a copied number. Table-driven tests build a new match for
 * each row, which keeps one row's settings from leaking into the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/key_value_store.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/panel_opener2.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;

// Reads the object's own active flag, the one that hiding a seat is expected to clear.
bool active(Match& m, const std::string& name) { return m.game.object(name).activeSelf(); }
std::string sprite(Match& m, const std::string& name) { return m.game.component<engine::Image>(name).sprite; }

// Slot 0 holds a placeholder, so token indexes start at 1 and run to 16. Code that looks a token
// up by index relies on this offset.
TEST(TokenTable, SixteenRecordsInTheirBasesBehindThePlaceholder) {
    Match m;
    auto& c = m.controller();
    ASSERT_TRUE(c.allPlayers[0]);
    EXPECT_EQ(c.allPlayers[0]->name, "dummyPlayer");
    // The named field and the table slot must be the same record, not two equal ones, or a change
    // made through one would not show through the other.
    EXPECT_EQ(c.allPlayers[0], c.dummyPlayer);
    EXPECT_EQ(c.allPlayers[0]->initialPositionX, 0);
    for (int q = 1; q <= 4; ++q)
        for (int t = 1; t <= 4; ++t) {
            // Four slots per quadrant after the placeholder: quadrant 2, token 3 is 4 * 1 + 3 = 7,
            // and quadrant 4, token 4 is 4 * 3 + 4 = 16. The named fields are checked against
            // these same two slots below.
            const auto& p = c.allPlayers[4 * (q - 1) + t];
            // Stops the test on an empty slot, since the lines below dereference the record.
            ASSERT_TRUE(p);
            EXPECT_EQ(p->name, "q" + std::to_string(q) + "player" + std::to_string(t));
            const auto base = game::BoardLayout::baseCircle(q, t);
            EXPECT_EQ(p->initialPositionX, base.x);
            EXPECT_EQ(p->initialPositionY, base.y);
            // The button itself must stand on the base circle as well, so that the record and the
            // visible token agree from the start.
            EXPECT_EQ(m.button(q, t).transform().position.x, base.x);
            // One sum covers three fields: with none of them negative, it is 0 only if all three
            // are. A quadrant of 0 is how a token still in its base is recognised.
            EXPECT_EQ(p->quadrant + p->quadrantLineNumber + p->quadrantLinePosition, 0);
            EXPECT_EQ(p->currentPositionX, 0);
            EXPECT_FALSE(p->isRunning || p->isCompeleted || p->isAtSafePoint || p->isAtStartPoint || p->hasActiveTurn);
            EXPECT_EQ(p->shiftDirection, "none");
            EXPECT_FALSE(m.button(q, t).interactable);
        }
    EXPECT_EQ(c.q2player3, c.allPlayers[7]);
    EXPECT_EQ(c.q4player4, c.allPlayers[16]);
    EXPECT_EQ(c.q3player1InitialPositionX, game::BoardLayout::baseCircle(3, 1).x);
    EXPECT_EQ(m.game.store().getString("lastMovedPlayerName"), "none");
    EXPECT_TRUE(m.game.application().keepScreenOn());
}

// Uses the bare harness instead of the match fixture because the old values have to be in the
// store before the scene loads. They differ from the expected ones, so a key the reset skipped
// would show up as "stale" or as a leftover number.
TEST(MatchReset, EveryLoadResetsTheMatchKeys) {
    testing_support::GameHarness game;
    auto& s = game.store();
    for (const char* k : {"turnFor", "turnForPrev", "turnForPrevToPrev", "diceType", "winningUser", "winningUser2",
                          "isWinnerCreditUpdated", "winner_credit_game_type", "winner_credit_winnerType"})
        s.setString(k, "stale");
    for (int n = 1; n <= 4; ++n) s.setString("isFirstTurnUser" + std::to_string(n), "no");
    s.setInt("diceScore", 5), s.setInt("diceScorePrev", 6), s.setInt("diceScorePrevToPrev", 6);
    s.setInt("autoMoveAttempts", 4);
    s.setString("isLastPlayerDied", "true");
    // The match settings are written before loading too; the reset is expected to work around
    // them, not to supply them.
    s.setString("gameType", "vsUser");
    s.setInt("numOfPlayers", 4);
    game.load("PlayScene");
    game.runFrames(1);

    EXPECT_EQ(s.getString("turnFor"), "user1");
    EXPECT_EQ(s.getString("turnForPrev"), "none");
    EXPECT_EQ(s.getString("turnForPrevToPrev"), "none");
    EXPECT_EQ(s.getInt("diceScore"), 0);
    EXPECT_EQ(s.getInt("diceScorePrev"), 0);
    EXPECT_EQ(s.getInt("diceScorePrevToPrev"), 0);
    EXPECT_EQ(s.getString("diceType"), "DiceUser1");
    // Both arrays are indexed by n - 2, as sharing a square starts at two tokens: n = 2 reads 0.7
    // and 6, n = 6 reads 0.4 and 10. The comparison has no tolerance, so the stored floats must
    // match these literals exactly.
    const float scales[] = {0.7f, 0.7f, 0.6f, 0.5f, 0.4f}, shifts[] = {6, 6, 8, 9, 10};
    for (int n = 2; n <= 6; ++n) {
        EXPECT_EQ(s.getFloat("scaleSize" + std::to_string(n) + "players"), scales[n - 2]);
        EXPECT_EQ(s.getFloat("shiftSizeDivision" + std::to_string(n) + "players"), shifts[n - 2]);
    }
    EXPECT_EQ(s.getInt("autoMoveAttempts"), 0);
    EXPECT_EQ(s.getInt("winsVsComp"), 0);
    EXPECT_EQ(s.getInt("lossesVsComp"), 0);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(s.getString("isFirstTurnUser" + std::to_string(n)), "yes");
    EXPECT_EQ(s.getString("isWinnerCreditUpdated"), "no");
    EXPECT_EQ(s.getString("winner_credit_coins_amount"), "0");
    EXPECT_EQ(s.getString("winner_credit_game_type"), "none");
    EXPECT_EQ(s.getString("winner_credit_numofplayers"), "0");
    EXPECT_EQ(s.getString("winner_credit_winnerType"), "none");
    EXPECT_EQ(s.getString("winningUser"), "none");
    EXPECT_EQ(s.getString("winningUser2"), "none");
    EXPECT_EQ(s.getString("winningUserPlayer"), "none");
    EXPECT_EQ(s.getString("isUpdateTurnCalledFromTurnChange"), "false");
    // Written before every walk, not by the reset.
    EXPECT_EQ(s.getString("isLastPlayerDied"), "true");
}

// The team number is stored on every token record, so all four tokens of a quadrant must carry the
// same one. The placeholder stays at 0 whatever the choice is.
TEST(MatchSetup, TeamsFollowTheTeamChoice) {
    struct Case {
        std::string choice;
        int teams[4];
    };
    // With "team", opposite quadrants play together: 1 and 3 form team 1, 2 and 4 form team 2. The
    // choice is matched by exact spelling, so "Team" is no known choice and leaves everyone at 0.
    const Case cases[] = {
        {"single", {1, 2, 3, 4}}, {"none", {1, 2, 3, 4}}, {"team", {1, 2, 1, 2}}, {"", {0, 0, 0, 0}}, {"Team", {0, 0, 0, 0}}};
    for (const auto& k : cases) {
        Match m({.gameType = "vsUser", .players = 4, .colour = "red", .teams = k.choice});
        for (int q = 1; q <= 4; ++q)
            for (int t = 1; t <= 4; ++t) EXPECT_EQ(m.record(q, t).team, k.teams[q - 1]) << k.choice << " q" << q;
        EXPECT_EQ(m.controller().dummyPlayer->team, 0);
    }
}

// Two players sit opposite each other in seats 1 and 3, not in 1 and 2, while three players fill
// seats 1 to 3. A player count of 0 or an unknown match kind hides nothing and writes no labels.
TEST(MatchSetup, SeatsShownAndLabelledByPlayerCountAndMatchKind) {
    struct Case {
        int players;
        std::string gameType;
        bool seats[4];                 // die area and token buttons shown
        bool labels[4];                // label shown
        std::vector<std::string> texts;  // label texts of seats 1..4 ("-" untouched)
    };
    // The second seat of a two-player match is seat 3, so its label is "Player2" or plain
    // "Computer", not a name taken from the seat number. The "PWF" row with three players keeps
    // all four seats shown, unlike the offline rows with three.
    const Case cases[] = {
        {4, "vsComp", {1, 1, 1, 1}, {1, 1, 1, 1}, {"You", "Computer1", "Computer2", "Computer3"}},
        {4, "vsUser", {1, 1, 1, 1}, {1, 1, 1, 1}, {"Player1", "Player2", "Player3", "Player4"}},
        {4, "OMP", {1, 1, 1, 1}, {1, 1, 1, 1}, {"Player1", "Player2", "Player3", "Player4"}},
        {3, "vsComp", {1, 1, 1, 0}, {1, 1, 1, 0}, {"You", "Computer1", "Computer2", "-"}},
        {3, "vsUser", {1, 1, 1, 0}, {1, 1, 1, 0}, {"Player1", "Player2", "Player3", "-"}},
        {3, "PWF", {1, 1, 1, 1}, {1, 1, 1, 1}, {"", "", "", ""}},
        {2, "vsComp", {1, 0, 1, 0}, {1, 0, 1, 0}, {"You", "-", "Computer", "-"}},
        {2, "vsUser", {1, 0, 1, 0}, {1, 0, 1, 0}, {"Player1", "-", "Player2", "-"}},
        {2, "OMP", {1, 0, 1, 0}, {1, 0, 1, 0}, {"Player1", "-", "Player2", "-"}},
        {0, "vsComp", {1, 1, 1, 1}, {1, 1, 1, 1}, {"-", "-", "-", "-"}},
        {4, "arcade", {1, 1, 1, 1}, {1, 1, 1, 1}, {"-", "-", "-", "-"}},
    };
    for (const auto& k : cases) {
        Match m({.gameType = k.gameType, .players = k.players});
        for (int seat = 1; seat <= 4; ++seat) {
            const std::string n = std::to_string(seat);
            // Names the row and seat in a failure message, which would otherwise give only the
            // values, as the same lines run for every row.
            const std::string where = k.gameType + " " + std::to_string(k.players) + " seat " + n;
            EXPECT_EQ(active(m, "User" + n + "DiceContainer"), k.seats[seat - 1]) << where;
            for (int t = 1; t <= 4; ++t)
                EXPECT_EQ(active(m, "q" + n + "player" + std::to_string(t)), k.seats[seat - 1]) << where;
            EXPECT_EQ(active(m, "headingPlayer" + n), k.labels[seat - 1]) << where;
            EXPECT_EQ(m.text("headingPlayer" + n), k.texts[seat - 1] == "-" ? "" : k.texts[seat - 1]) << where;
        }
    }
}

// The colours keep one cyclic order, red, blue, green, yellow, and the chosen colour only decides
// where quadrant 1 enters it. Choosing green gives green, yellow, red, blue.
TEST(MatchSetup, QuadrantsColouredFromTheChosenColour) {
    struct Case {
        std::string colour;
        std::string arms[4];
    };
    const Case cases[] = {{"red", {"red", "blue", "green", "yellow"}},
                          {"blue", {"blue", "green", "yellow", "red"}},
                          {"green", {"green", "yellow", "red", "blue"}},
                          {"yellow", {"yellow", "red", "blue", "green"}}};
    // Arrow directions belong to the quadrant and not to the colour. With blue chosen, quadrant 2
    // is green and its arrow sprite is "Sprites/greenarrowright".
    const std::string directions[4] = {"up", "right", "down", "left"};
    // Blue is tinted cyan, not pure blue; a colour name that is not one of the first three falls
    // through to yellow.
    auto tint = [](const std::string& c) {
        return c == "red" ? engine::Color::red() : c == "blue" ? engine::Color::cyan() : c == "green" ? engine::Color::green()
                                                                                                     : engine::Color::yellow();
    };
    for (const auto& k : cases) {
        // Only seats 1 and 3 are shown with two players, yet the loop below expects all four
        // quadrants to be coloured: the board is painted whole, whoever is playing.
        Match m({.gameType = "vsComp", .players = 2, .colour = k.colour});
        auto& c = m.controller();
        for (int q = 1; q <= 4; ++q) {
            const std::string n = std::to_string(q), col = k.arms[q - 1], sp = "Sprites/" + col;
            const std::string where = k.colour + " q" + n;
            // The subscript binds before the member access, so the table first yields a pointer to
            // the quadrant's field, which is then read from this controller.
            EXPECT_EQ(c.*game::fields::kSelectedSprites[q - 1], sp + "1") << where;
            EXPECT_EQ(c.*game::fields::kDisabledColors[q - 1], tint(col)) << where;
            for (int t = 1; t <= 4; ++t) {
                EXPECT_EQ(sprite(m, "q" + n + "Player" + std::to_string(t) + "CircleImage"), sp + "circle") << where;
                auto& b = m.button(q, t);
                EXPECT_EQ(b.gameObject().get<engine::Image>()->sprite, sp + "1") << where;
                // Compares addresses: the controller must hold the button's own image component,
                // so that later changes through the field reach the visible token.
                EXPECT_EQ(c.*game::fields::kTokenImages[q - 1][t - 1], b.gameObject().get<engine::Image>());
                EXPECT_EQ(b.colors.normalColor, engine::Color::white());
                // The buttons start disabled, so this tint is what they show at first; the white
                // normal colour leaves the sprite unchanged once they are enabled.
                EXPECT_EQ(b.colors.disabledColor, tint(col)) << where;
                EXPECT_EQ(b.gameObject().get<engine::Animator>()->controller,
                          "Animations/" + col + "Player" + std::to_string(t));
            }
            EXPECT_EQ(sprite(m, "Panel" + n), sp + "_square") << where;
            EXPECT_EQ(m.game.component<engine::Animator>("Panel" + n).controller, "Animations/" + col + "Panel");
            EXPECT_EQ(sprite(m, "user" + n + "EntryArrowImage"), sp + "arrow" + directions[q - 1]) << where;
            EXPECT_EQ(sprite(m, "panelCenterUser" + n), sp + "center") << where;
            for (const char* marker : {"StartPoint", "EntrySecondPoint", "EntryThirdPoint", "EntryFourthPoint",
                                       "EntryFifthPoint", "EntryCornerPoint"})
                EXPECT_EQ(sprite(m, "q" + n + marker + "Panel"), sp + "_square") << where << marker;
            EXPECT_EQ(sprite(m, "q" + n + "SafePointPanel"), "") << where;
            // Against the computer only seat 1 gets the profile picture. This covers the hidden
            // seats 2 and 4 as well.
            EXPECT_EQ(m.game.component<engine::RawImage>("diceProfleImageUser" + n).texture,
                      sp + (q == 1 ? "_profile" : "_comp"))
                << where;
        }
    }
}

// On a shared device every seat has a person, so each gets a profile picture; online, only seat 1
// has one at load.
TEST(MatchSetup, SeatPicturesByMatchKindAndUnknownColoursColourNothing) {
    Match user({.gameType = "vsUser", .players = 4, .colour = "green"});
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(user.game.component<engine::RawImage>("diceProfleImageUser" + std::to_string(q)).texture.find("_profile") !=
                      std::string::npos,
                  true);
    Match online({.gameType = "OMP", .players = 4, .colour = "red"});
    EXPECT_EQ(online.game.component<engine::RawImage>("diceProfleImageUser1").texture, "Sprites/red_profile");
    EXPECT_EQ(online.game.component<engine::RawImage>("diceProfleImageUser2").texture, "");

    // Colour names are matched exactly, so "Red" with a capital is as unknown as no name at all,
    // and no quadrant is painted.
    for (const char* colour : {"Red", ""}) {
        Match m({.gameType = "vsComp", .players = 4, .colour = colour});
        EXPECT_EQ(sprite(m, "Panel1"), "");
        EXPECT_EQ(sprite(m, "q2Player1CircleImage"), "");
        EXPECT_EQ(m.controller().selectedSprite1, "");
        // The token buttons still take their quadrant's (unset) face and tint.
        EXPECT_EQ(m.button(1, 1).gameObject().get<engine::Image>()->sprite, "");
        EXPECT_EQ(m.button(3, 2).colors.disabledColor, engine::Color::white());
    }
}

// Compares the coordinates held by the controller with the layout for eleven marker kinds in all
// four quadrants, then pins some of them to plain numbers so that an error in the layout itself
// would also show.
TEST(MatchSetup, BoardMeasuredFromItsMarkers) {
    Match m;
    auto& c = m.controller();
    // Links a marker kind to the line and position of the square it stands on.
    struct Case {
        game::fields::Marker kind;
        int line, position;
    };
    using namespace game::fields;
    const Case cases[] = {{StartPoint, 1, 2},       {StartToNextPoint, 1, 3}, {SafePoint, 3, 3},
                          {EntryArrowPoint, 2, 1},  {EntryCornerPoint, 2, 6}, {Line1TopPoint, 1, 1},
                          {Line1BottomPoint, 1, 6}, {Line3TopPoint, 3, 1},    {Line3BottomPoint, 3, 6},
                          {EntrySecondPoint, 2, 2}, {EntryFifthPoint, 2, 5}};
    for (const auto& k : cases)
        for (int q = 1; q <= 4; ++q) {
            const auto at = game::BoardLayout::square(q, k.line, k.position);
            // The table entry holds two member pointers, one for x and one for y, and each is
            // applied to the controller after the lookup.
            EXPECT_EQ(c.*kMarkers[k.kind][q - 1].x, at.x) << k.kind << " q" << q;
            EXPECT_EQ(c.*kMarkers[k.kind][q - 1].y, at.y) << k.kind << " q" << q;
        }
    // Arm 1 at the bottom running up, arm 2 left, arm 3 top, arm 4 right.
    EXPECT_EQ(c.q1StartPointX, -1);
    EXPECT_EQ(c.q1StartPointY, -6);
    // Play leaves the start square upwards on arm 1: the next square is one unit higher.
    EXPECT_EQ(c.q1StartToNextPointY - c.q1StartPointY, 1);
    // Each arm is the one before turned a quarter clockwise, so (x, y) becomes (y, -x): (-1, -6)
    // gives (-6, 1), then (1, 6), then (6, -1).
    EXPECT_EQ(c.q2StartPointX, -6);
    EXPECT_EQ(c.q2StartPointY, 1);
    EXPECT_EQ(c.q3StartPointX, 1);
    EXPECT_EQ(c.q3StartPointY, 6);
    EXPECT_EQ(c.q4StartPointX, 6);
    EXPECT_EQ(c.q4StartPointY, -1);

    // Hit squares: lower-left corner half a diagonal below and left of the point, one square wide.
    const float h = 0.5f * std::sqrt(2.0f);
    const auto& r = c.q2EntrySecondPointRect;
    // The half diagonal is irrational and gets rounded, so the corner is compared with a small
    // tolerance, while the width of 1 is compared exactly.
    EXPECT_FLOAT_EQ(r.xMin, c.q2EntrySecondPointX - h);
    EXPECT_FLOAT_EQ(r.yMin, c.q2EntrySecondPointY - h);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    // The square is not centred on its point. It begins about 0.7071 to the left and is 1 wide, so
    // it ends about 0.2929 to the right: 0.29 is still inside and 0.3 is outside.
    EXPECT_TRUE(r.contains(c.q2EntrySecondPointX + 0.29f, c.q2EntrySecondPointY));
    EXPECT_FALSE(r.contains(c.q2EntrySecondPointX + 0.3f, c.q2EntrySecondPointY));
    EXPECT_FLOAT_EQ(c.q3EntryArrowPointRect.xMin, c.q3EntryArrowPointX - h);
    EXPECT_EQ(c.q1StartPointRect.width, 0);

    // Every home-column square holds its own point, none holds the base point (0, 0) nor a
    // neighbouring square's point.
    for (int q = 1; q <= 4; ++q) {
        // Five rectangles cover positions 2 to 6 of the middle line, hence the offset of 2 between
        // the index k and the position.
        const auto rects = c.homeColumnRects(q);
        for (int k = 0; k < 5; ++k) {
            const auto at = game::BoardLayout::square(q, 2, k + 2);
            EXPECT_TRUE(rects[k].contains(at.x, at.y));
            // Token records start with a current position of zero, so a rectangle reaching the
            // origin would take tokens in their bases for tokens in the home column.
            EXPECT_FALSE(rects[k].contains(0, 0));
            for (int other = 1; other <= 6; ++other)
                if (other != k + 2) {
                    const auto o = game::BoardLayout::square(q, 2, other);
                    EXPECT_FALSE(rects[k].contains(o.x, o.y));
                }
        }
    }
}

// Loading an online match must not begin play: no die, arrow, panel animation or timer bar may be
// on while the connecting panel is up.
TEST(MatchSetup, OnlineMatchesWaitForTheRoomWithEveryControlOff) {
    Match m({.gameType = "OMP", .players = 4});
    auto& c = m.controller();
    ASSERT_NE(c.panelOpener2, nullptr);
    EXPECT_TRUE(c.panelOpener2->ConnectingToServerPanel->activeSelf());
    // One second is well past the 0.4 s after which a match against the computer shows its first
    // turn, so a turn shown by mistake would be visible by now.
    m.game.runFor(1.0);
    EXPECT_TRUE(c.autoMoveTimerIE);
    EXPECT_TRUE(c.delayBeforePlayingGameIE);
    EXPECT_EQ(m.game.store().getInt("autoMoveAttempts"), 0);
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_FALSE(c.dice(seat)->interactable);
        EXPECT_FALSE(c.turnArrow(seat)->activeSelf());
        EXPECT_FALSE(c.panel(seat)->get<engine::Animator>()->enabled);
        EXPECT_FALSE(c.autoMoveBar(seat)->activeSelf());
    }
    // Still the value from the reset, so nothing has started the turn timer yet.
    EXPECT_EQ(m.game.store().getString("isUpdateTurnCalledFromTurnChange"), "false");
    ASSERT_NE(c.m_orlaxo, nullptr);  // the scene's room client
    EXPECT_EQ(c.m_orlaxo, m.game.scene().findObjectOfType<game::MatchRoomClient>());
}

}  // namespace
