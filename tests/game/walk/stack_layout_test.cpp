/*
 * Checks how tokens that share a square are fanned out around its point. StackLayout::slot picks a
 * place from the token count and an index that starts at 1, sizing reads the scale and shift for
 * that count from the key-value store, and drawnPosition turns place, point and shift into
 * coordinates. One to eight tokens are checked against a table, larger counts just for distinct
 * places.
 */
#include "game/board/stack_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

namespace {

using game::StackLayout;

struct Place {
    std::string direction;
    float dx, dy;  // drawn offset from the square's point, in units of the shift s
};

struct LayoutCase {
    int n;
    std::vector<Place> places;
};

// Up to four tokens form one row level with the point. From five on there are two rows, 2 shifts
// above and below it, with four tokens on top and the rest beneath.
const LayoutCase kLayouts[] = {
    {1, {{"none", 0, 0}}},
    {2, {{"left", -1, 0}, {"right", 1, 0}}},
    {3, {{"left", -1, 0}, {"none", 0, 0}, {"right", 1, 0}}},
    {4, {{"left", -2, 0}, {"left", -0.8f, 0}, {"right", 0.8f, 0}, {"right", 2, 0}}},
    {5, {{"top_left", -2, 2}, {"top_left", -0.8f, 2}, {"top_right", 0.8f, 2}, {"top_right", 2, 2}, {"bottom_none", 0, -2}}},
    {6, {{"top_left", -2, 2}, {"top_left", -0.8f, 2}, {"top_right", 0.8f, 2}, {"top_right", 2, 2},
         {"bottom_left", -1, -2}, {"bottom_right", 1, -2}}},
    {7, {{"top_left", -2, 2}, {"top_left", -0.8f, 2}, {"top_right", 0.8f, 2}, {"top_right", 2, 2},
         {"bottom_left", -1, -2}, {"bottom_none", 0, -2}, {"bottom_right", 1, -2}}},
    {8, {{"top_left", -2, 2}, {"top_left", -0.8f, 2}, {"top_right", 0.8f, 2}, {"top_right", 2, 2},
         {"bottom_left", -2, -2}, {"bottom_left", -0.8f, -2}, {"bottom_right", 0.8f, -2}, {"bottom_right", 2, -2}}},
};

TEST(StackLayout, PlacesEveryTokenOfOneToEightOnASquare) {
    // Different x and y make mixed-up axes show. For n = 4, i = 1 the token is drawn at x = 3 - 2
    // * 0.25 = 2.5 with y still -5; for n = 5, i = 5 y becomes -5 - 0.5 = -5.5.
    const float x = 3, y = -5, s = 0.25f;
    for (const auto& c : kLayouts) {
        ASSERT_EQ(static_cast<int>(c.places.size()), c.n);
        for (int i = 1; i <= c.n; ++i) {
            SCOPED_TRACE("n=" + std::to_string(c.n) + " i=" + std::to_string(i));
            const auto slot = StackLayout::slot(c.n, i);
            EXPECT_EQ(slot.direction, c.places[i - 1].direction);
            const auto p = StackLayout::drawnPosition(slot, x, y, s);
            EXPECT_FLOAT_EQ(p.x, x + c.places[i - 1].dx * s);
            EXPECT_FLOAT_EQ(p.y, y + c.places[i - 1].dy * s);
        }
    }
}

TEST(StackLayout, NineOrMoreTokensGetDistinctPlaces) {
    for (int n = 9; n <= 12; ++n) {
        std::vector<std::pair<float, float>> seen;
        for (int i = 1; i <= n; ++i) {
            const auto p = StackLayout::drawnPosition(StackLayout::slot(n, i), 0, 0, 1);
            // Tokens at exactly the same point would hide one another, so each place is compared
            // with those already given out for this n.
            for (const auto& q : seen) EXPECT_FALSE(q.first == p.x && q.second == p.y) << "n=" << n << " i=" << i;
            seen.emplace_back(p.x, p.y);
        }
    }
}

TEST(StackLayout, ScaleAndShiftComeFromTheStoreByTokenCount) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    const float d = 1.2f;
    // A lone token needs no keys in the store: it keeps its full size and stays on the point.
    EXPECT_FLOAT_EQ(StackLayout::sizing(1, d, store).scale, 1);
    EXPECT_FLOAT_EQ(StackLayout::sizing(1, d, store).shift, 0);
    // Never written: the tokens stay on the point instead of flying off to infinity.
    EXPECT_FLOAT_EQ(StackLayout::sizing(2, d, store).shift, 0);

    store.setFloat("scaleSize2players", 0.7f);
    store.setFloat("scaleSize3players", 0.65f);
    store.setFloat("scaleSize4players", 0.6f);
    store.setFloat("shiftSizeDivision2players", 6);
    store.setFloat("shiftSizeDivision3players", 5);
    store.setFloat("shiftSizeDivision4players", 8);
    struct Case { int n; float scale, shift; };
    // The shift is d divided by the stored division: 1.2 / 6 = 0.2 for two tokens, 1.2 / 5 = 0.24
    // for three and 1.2 / 8 = 0.15 for four. Five and eight tokens use the values for four.
    const Case cases[] = {{2, 0.7f, d / 6}, {3, 0.65f, d / 5}, {4, 0.6f, d / 8}, {5, 0.6f, d / 8}, {8, 0.6f, d / 8}};
    for (const auto& c : cases) {
        const auto sz = StackLayout::sizing(c.n, d, store);
        EXPECT_FLOAT_EQ(sz.scale, c.scale) << c.n;
        EXPECT_FLOAT_EQ(sz.shift, c.shift) << c.n;
    }
    // Read anew at every call.
    store.setFloat("scaleSize2players", 0.5f);
    EXPECT_FLOAT_EQ(StackLayout::sizing(2, d, store).scale, 0.5f);
}

}  // namespace
