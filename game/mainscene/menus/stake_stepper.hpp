#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
class KeyValueStore;
}  // namespace engine

namespace game {

// The steps every stake panel shares: the ladder walk of its minus and plus buttons, the
// reset to the first stake, and the winner's prize shown next to the stake. The texts are
// objects holding a Text; a missing one is left alone.
struct StakeStepper {
    engine::GameObject* entryText = nullptr;   // the stake
    engine::GameObject* winnerText = nullptr;  // the prize
    int32_t deduction2P = 0;
    int32_t deduction3P = 0;
    int32_t deduction4P = 0;

    // "betAmount" = 100 and "betAmountNumber" = 0; the prize, then the stake shown.
    void reset(engine::KeyValueStore& store) const;
    // One ladder position down for `minusTag`, up for `plusTag`, from "betAmountNumber";
    // nothing at either end of the ladder or for any other tag.
    void step(engine::KeyValueStore& store, std::string_view tag, std::string_view minusTag,
              std::string_view plusTag) const;

    // The first winner's prize for `stake` at the stored "numOfPlayers" with these deductions.
    int32_t prize(const engine::KeyValueStore& store, int32_t stake) const;
    // The copies of "betAmountDeduction2P", "betAmountDeduction3P" and "betAmountDeduction4P".
    static void copyDeductions(const engine::KeyValueStore& store, int32_t& d2, int32_t& d3, int32_t& d4);
};

}  // namespace game
