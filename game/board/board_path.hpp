#pragma once
#include <array>
#include <optional>

#include "engine/math.hpp"
#include "game/match/hit_rect.hpp"

namespace game {

// Where a token stands on the board: quadrant 0 in its base, 1..4 on an arm, 5 at home.
struct BoardAddress {
    int quadrant = 0;
    int line = 0;
    int position = 0;
    friend bool operator==(const BoardAddress&, const BoardAddress&) = default;
};

// One step of a walk along the board path, decided from the token's world position
// (tested against the hit rectangles of the arms' marker squares) and its board address.
class BoardPath {
public:
    // Hit rectangles of one arm's marker squares.
    struct Arm {
        HitRect start, line1Top, line1Bottom, line3Top, line3Bottom, entryArrow, entryCorner;
    };
    struct Step {
        engine::Vec3 stepSize;
        BoardAddress address;
        bool home = false;  // the step goes home
    };

    BoardPath() = default;
    // arms[0..3] are quadrants 1..4; d is the signed step length.
    BoardPath(std::array<Arm, 4> arms, float d) : arms_(arms), d_(d) {}

    // The step of a token of `tokenQuadrant` standing at (px, py) with `address`;
    // entrySecond[0..3] are the arms' home-column second squares. Empty when no test holds.
    std::optional<Step> decide(float px, float py, const BoardAddress& address, int tokenQuadrant,
                               const std::array<HitRect, 4>& entrySecond) const;

    float stepLength() const { return d_; }
    const Arm& arm(int quadrant) const { return arms_[quadrant - 1]; }

private:
    std::array<Arm, 4> arms_{};
    float d_ = 0;
};

}  // namespace game
