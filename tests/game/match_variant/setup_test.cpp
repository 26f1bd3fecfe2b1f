/*
 * Checks the state of a match scene right after its set-up: labels, sprites and colours, visible
 * seats, team numbers, the hit rectangles of the home columns and the first turn. Colour, game
 * kind, player count and team setting go in through the VariantMatch options. Set-up has run by
 * the time the constructor returns, so the tests read the controller's widgets and the token
 * records straight away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/match/board_fields_tables.hpp"
#include "game/match/game_controller.hpp"
#include "tests/game/match_variant/variant_fixture.hpp"

namespace {

using variant_testing::VariantMatch;

// Channels are 255 here while tint() uses 0 to 1. Both are compared as they stand, so neither may
// be rescaled on its own.
constexpr engine::Color k255{255, 255, 255, 255};
// The order is the ring in which seats get their colours, and tint() uses the same indices.
// kArrows goes by seat instead.
const char* const kColours[4] = {"red", "blue", "green", "yellow"};
const char* const kArrows[4] = {"up", "right", "down", "left"};

engine::Color tint(int colour) {
    const engine::Color tints[4] = {{1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 0.9215686f, 0.01568628f, 1}};
    return tints[colour];
}

// The object must have an Image component.
std::string sprite(engine::GameObject& o) { return o.get<engine::Image>()->sprite; }

TEST(VariantSetUp, LaysOutLabelsAndColoursEachChoice) {
    struct Case {
        std::string colour, mode;
        int players;
        std::vector<int> shown;
        std::vector<std::string> labels;  // seats 1..4, "-" for a hidden label
    };
    // Two players sit opposite each other on seats 1 and 3, so the second player's label stands at
    // seat 3. Three players leave out seat 4.
    const Case cases[] = {
        {"red", "vsComp", 4, {1, 2, 3, 4}, {"You", "Computer1", "Computer2", "Computer3"}},
        {"blue", "vsUser", 4, {1, 2, 3, 4}, {"Player1", "Player2", "Player3", "Player4"}},
        {"green", "vsUser", 3, {1, 2, 3}, {"Player1", "Player2", "Player3", "-"}},
        {"yellow", "vsComp", 3, {1, 2, 3}, {"You", "Computer1", "Computer2", "-"}},
        {"green", "vsComp", 2, {1, 3}, {"You", "-", "Computer", "-"}},
        {"yellow", "vsUser", 2, {1, 3}, {"Player1", "-", "Player2", "-"}},
    };
    for (const Case& k : cases) {
        VariantMatch m({.gameType = k.mode, .players = k.players, .colour = k.colour});
        auto& c = m.c();
        const std::string where = k.colour + " " + k.mode + " " + std::to_string(k.players);
        // The search ends only at a match, so a row may name no colour outside kColours.
        int first = 0;
        while (kColours[first] != k.colour) ++first;
        for (int q = 1; q <= 4; ++q) {
            const bool shown = std::find(k.shown.begin(), k.shown.end(), q) != k.shown.end();
            EXPECT_EQ(c.diceContainer(q)->activeSelf(), shown) << where << " seat " << q;
            EXPECT_EQ(m.button(q, 1).gameObject().activeSelf(), shown) << where << " seat " << q;
            if (k.labels[q - 1] == "-") EXPECT_FALSE(c.heading(q)->activeSelf()) << where << " seat " << q;
            else EXPECT_EQ(c.heading(q)->get<engine::Text>()->text, k.labels[q - 1]) << where << " seat " << q;

            // Hidden quadrants are coloured like the others.
            const int ci = (first + q - 1) % 4;
            // Seat 1 gets the chosen colour and the others follow round the ring: for green (2),
            // seat 3 gets (2 + 3 - 1) % 4 = 0, red.
            const std::string col = kColours[ci];
            EXPECT_EQ(sprite(*c.panel(q)), "Sprites/" + col + "_square") << where << " q" << q;
            EXPECT_EQ(c.panel(q)->get<engine::Animator>()->controller, "Animations/" + col + "Panel") << where;
            const engine::GameObject* arrows[4] = {c.user1EntryArrowImage, c.user2EntryArrowImage, c.user3EntryArrowImage,
                                                   c.user4EntryArrowImage};
            // The direction belongs to the seat, the colour to the choice: with green chosen, seat
            // 3 shows Sprites/redarrowdown.
            EXPECT_EQ(arrows[q - 1]->get<engine::Image>()->sprite, "Sprites/" + col + "arrow" + kArrows[q - 1]) << where;
            const engine::GameObject* pictures[4] = {c.diceProfleImageUser1, c.diceProfleImageUser2,
                                                     c.diceProfleImageUser3, c.diceProfleImageUser4};
            const std::string picture = q == 1 || k.mode == "vsUser" ? "_profile" : "_comp";
            EXPECT_EQ(pictures[q - 1]->get<engine::RawImage>()->texture, "Sprites/" + col + picture) << where << " q" << q;
            for (int t = 1; t <= 4; ++t) {
                engine::Button& b = m.button(q, t);
                EXPECT_EQ(sprite(b.gameObject()), "Sprites/" + col + "1") << where;
                // kCircles holds pointers to members, so the entry is applied to the controller
                // first and the object pointer it yields is then dereferenced.
                EXPECT_EQ(sprite(*(c.*game::fields::kCircles[q - 1][t - 1])), "Sprites/" + col + "circle") << where;
                EXPECT_EQ(b.colors.normalColor, k255) << where;
                EXPECT_EQ(b.colors.disabledColor, tint(ci)) << where << " q" << q;
                EXPECT_EQ(b.gameObject().get<engine::Animator>()->controller,
                          "Animations/" + col + "Player" + std::to_string(t)) << where;
                // Without teams each seat is a team of its own; quadrant 0 below is the base.
                EXPECT_EQ(m.record(q, t).team, q) << where;
                EXPECT_EQ(m.record(q, t).quadrant, 0) << where;
            }
        }
    }
}

// The chosen colour still reaches seat 1's picture, but no label is written and seat 2's picture
// stays empty.
TEST(VariantSetUp, AnOnlineKindKeepsTheScenesLabelsAndPicturesAndHidesSeatFour) {
    VariantMatch m({.gameType = "PWF", .players = 3, .colour = "blue"});
    auto& c = m.c();
    for (int q = 1; q <= 3; ++q) {
        EXPECT_TRUE(c.diceContainer(q)->activeSelf()) << q;
        EXPECT_EQ(c.heading(q)->get<engine::Text>()->text, "") << q;
    }
    EXPECT_FALSE(c.diceContainer(4)->activeSelf());
    EXPECT_FALSE(c.heading(4)->activeSelf());
    EXPECT_FALSE(m.button(4, 2).gameObject().activeSelf());
    EXPECT_EQ(c.diceProfleImageUser1->get<engine::RawImage>()->texture, "Sprites/blue_profile");
    EXPECT_EQ(c.diceProfleImageUser2->get<engine::RawImage>()->texture, "");
    // Not the online start: the turn shows as offline.
    EXPECT_TRUE(c.dice(1)->interactable);
}

TEST(VariantSetUp, TeamsPairTheOppositeQuadrants) {
    VariantMatch m({.gameType = "vsUser", .players = 4, .teams = "team"});
    for (int q = 1; q <= 4; ++q)
        for (int t = 1; t <= 4; ++t) EXPECT_EQ(m.record(q, t).team, q % 2 == 1 ? 1 : 2);
    // An unknown team setting neither pairs the seats nor numbers them one by one: the team stays
    // 0.
    VariantMatch other({.gameType = "vsUser", .players = 4, .teams = "pairs"});
    EXPECT_EQ(other.record(2, 1).team, 0);
}

TEST(VariantSetUp, AnUnknownColourLeavesTheSceneAsItIs) {
    VariantMatch m({.gameType = "vsUser", .players = 4, .colour = "purple"});
    // A default ColorBlock stands for a button that set-up has not touched.
    const engine::ColorBlock scene;
    EXPECT_EQ(m.button(1, 1).colors.normalColor, scene.normalColor);
    EXPECT_EQ(m.button(3, 2).colors.disabledColor, scene.disabledColor);
    EXPECT_EQ(sprite(m.button(2, 4).gameObject()), "");
    EXPECT_EQ(m.c().imageq1player1, nullptr);
    EXPECT_EQ(sprite(*m.c().panel(1)), "");
}

TEST(VariantSetUp, HomeColumnSquaresLieHalfADiagonalBelowAndLeftOfTheirPoints) {
    VariantMatch m;
    auto& c = m.c();
    // One start square gives the size for the home-column squares too. A 3 by 4 square has
    // diagonal 5, so d is 2.5 and the rectangle reaches from x - 2.5 to x + 0.5: it is not centred
    // on its point.
    const auto size = c.q1StartPointPanel->rect().size();
    const float d = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    const auto at = c.q2EntryThirdPointPanel->transform().position;
    // The coordinates are plain copies and compare exactly; the rectangle's edges are computed in
    // floats and get a tolerance.
    EXPECT_EQ(c.q2EntryThirdPointX, at.x);
    EXPECT_EQ(c.q2EntryThirdPointY, at.y);
    const game::HitRect r = c.q2EntryThirdPointRect;
    EXPECT_FLOAT_EQ(r.xMin, at.x - d);
    EXPECT_FLOAT_EQ(r.yMin, at.y - d);
    EXPECT_FLOAT_EQ(r.width, size.x);
    EXPECT_FLOAT_EQ(r.height, size.y);
    const auto corner = c.q4EntryCornerPointPanel->transform().position;
    EXPECT_FLOAT_EQ(c.q4EntryCornerPointRect.xMin, corner.x - d);
    EXPECT_EQ(c.q1StartPointRect.width, 0);  // never filled
    // A token in its base lies in no home-column square.
    EXPECT_FALSE(c.q1EntrySecondPointRect.contains(0, 0));
}

TEST(VariantSetUp, TheFirstTurnShowsAtOnceAfterThePerMatchReset) {
    // An earlier match left a computer seat on turn: the reset runs first, so seat 1 plays.
    VariantMatch m({.gameType = "vsComp", .players = 4}, "user3");
    auto& c = m.c();
    EXPECT_EQ(m.turn(), "user1");
    for (int n = 1; n <= 4; ++n) {
        // Comparing with n == 1 also proves that the other three seats are unmarked.
        EXPECT_EQ(c.dice(n)->interactable, n == 1) << n;
        EXPECT_EQ(c.turnArrow(n)->activeSelf(), n == 1) << n;
        EXPECT_EQ(c.panel(n)->get<engine::Animator>()->enabled, n == 1) << n;
        EXPECT_EQ(c.panel(n)->get<engine::Image>()->color, k255) << n;
        for (int t = 1; t <= 4; ++t) EXPECT_FALSE(m.button(n, t).interactable);
    }
    EXPECT_EQ(m.lastMoved(), "none");
    EXPECT_EQ(c.gameController, m.game.scene().findObjectOfType<game::GameController>());
    // Time enough for a computer's roll; seat 1 is a person, so no die is pressed for it.
    m.game.runFor(2);
    EXPECT_TRUE(m.rolls.empty());
}

}  // namespace
