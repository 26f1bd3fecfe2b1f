/*
 * Works out where and how large tokens are drawn when several share a square. A caller takes a
 * place from slot, a scale and shift from sizing, and passes the slot and shift to drawnPosition
 * for the final point. Nothing is kept between calls; the scale and the shift divisor come from
 * the key-value store.
 */
#include "game/board/stack_layout.hpp"

#include <array>
#include <string_view>

#include "engine/key_value_store.hpp"
#include "game/match/match_keys.hpp"

namespace game {

namespace {

// With a shift of 10 these factors put the four tokens at x offsets -20, -8, 8 and 20.
const StackLayout::Slot kTopRow[4] = {{"top_left", 2}, {"top_left", 0.8f}, {"top_right", 0.8f}, {"top_right", 2}};

// The place j counts from 1 within the row; in a row of three it must stay within 1 to 3, as it
// indexes the array directly.
StackLayout::Slot bottomRow(int count, int j) {
    switch (count) {
        case 1: return {"bottom_none", 0};
        case 2: return j == 1 ? StackLayout::Slot{"bottom_left", 1} : StackLayout::Slot{"bottom_right", 1};
        case 3: {
            const StackLayout::Slot row[3] = {{"bottom_left", 1}, {"bottom_none", 0}, {"bottom_right", 1}};
            return row[j - 1];
        }
        default: {
            const StackLayout::Slot row[4] = {{"bottom_left", 2}, {"bottom_left", 0.8f}, {"bottom_right", 0.8f}, {"bottom_right", 2}};
            return row[(j - 1) % 4];
        }
    }
}

}  // namespace

// For three or four tokens i must lie between 1 and n, because it indexes the row unchecked.
StackLayout::Slot StackLayout::slot(int n, int i) {
    switch (n) {
        case 1: return {"none", 0};
        case 2: return i == 1 ? Slot{"left", 1} : Slot{"right", 1};
        case 3: {
            const Slot row[3] = {{"left", 1}, {"none", 0}, {"right", 1}};
            return row[i - 1];
        }
        case 4: {
            const Slot row[4] = {{"left", 2}, {"left", 0.8f}, {"right", 0.8f}, {"right", 2}};
            return row[i - 1];
        }
        default:
            break;
    }
    // Five or more tokens fill the top row first.
    if (i <= 4) return kTopRow[i - 1];
    // The rest go below: token 6 of 7 is place 2 in a row of 3, centred under the point.
    if (n <= 8) return bottomRow(n - 4, i - 4);
    // Nine or more: two full rows, then a middle row on the square's line.
    if (i <= 8) return bottomRow(4, i - 4);
    const Slot middle[4] = {{"left", 2}, {"left", 0.8f}, {"right", 0.8f}, {"right", 2}};
    // Places repeat after twelve, so token 13 is drawn where token 9 is.
    return middle[(i - 9) % 4];
}

namespace {

// Keys of the constants for two, three and four or more tokens, by text or by handle.
template <class Key>
StackLayout::Sizing sizingBy(int n, float stepLength, const engine::KeyValueStore& store,
                             const std::array<Key, 3>& scaleKeys, const std::array<Key, 3>& shiftKeys) {
    // A lone token keeps full size without reading the store.
    if (n <= 1) return {1, 0};
    // Both key arrays must be ordered two, three, four or more.
    const int group = n == 2 ? 0 : n == 3 ? 1 : 2;
    const float divisor = store.getFloat(shiftKeys[group]);
    // A divisor never written would put the tokens at infinity: keep them on the point.
    return {store.getFloat(scaleKeys[group]), divisor != 0 ? stepLength / divisor : 0};
}

}  // namespace

StackLayout::Sizing StackLayout::sizing(int n, float stepLength, const engine::KeyValueStore& store) {
    static constexpr std::array<std::string_view, 3> kShiftKeys = {"shiftSizeDivision2players", "shiftSizeDivision3players",
                                                                   "shiftSizeDivision4players"};
    static constexpr std::array<std::string_view, 3> kScaleKeys = {"scaleSize2players", "scaleSize3players",
                                                                   "scaleSize4players"};
    return sizingBy(n, stepLength, store, kScaleKeys, kShiftKeys);
}

StackLayout::Sizing StackLayout::sizing(int n, float stepLength, const engine::KeyValueStore& store,
                                        const MatchKeys& keys) {
    return sizingBy(n, stepLength, store, keys.scaleSize, keys.shiftSizeDivision);
}

// Rows lie two shifts from the point, while the factor stretches x alone. A bottom_left slot with
// factor 0.8 at (100, 50) and shift 10 gives (92, 30).
engine::Vec2 StackLayout::drawnPosition(const Slot& slot, float x, float y, float s) {
    const float dx = s * slot.factor;
    const std::string_view dir = slot.direction;
    if (dir == "left") return {x - dx, y};
    if (dir == "right") return {x + dx, y};
    if (dir == "top_left") return {x - dx, y + 2 * s};
    if (dir == "top_right") return {x + dx, y + 2 * s};
    if (dir == "bottom_left") return {x - dx, y - 2 * s};
    if (dir == "bottom_none") return {x, y - 2 * s};
    if (dir == "bottom_right") return {x + dx, y - 2 * s};
    return {x, y};
}

}  // namespace game
