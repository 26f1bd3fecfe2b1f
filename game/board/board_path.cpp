/*
 * Picks a token's next step by testing its position and address against each arm in turn. The
 * first test that holds decides, so the order of arms and of tests within an arm is part of the
 * rule.
 */
#include "game/board/board_path.hpp"

#include "game/board/arm_directions.hpp"

namespace game {

std::optional<BoardPath::Step> BoardPath::decide(float px, float py, const BoardAddress& a, int tokenQuadrant,
                                                 const std::array<HitRect, 4>& entrySecond) const {
    for (int n = 1; n <= 4; ++n) {
        const Arm& arm = arms_[n - 1];
        // The step vectors are worked out only for the step taken.
        auto forward = [&] { return ArmDirections::forward(n, d_); };
        auto turn = [&] { return ArmDirections::turn(n, d_); };
        const bool ownArm = a.quadrant == n;
        auto inside = [&](const HitRect& r) { return r.contains(px, py); };

        // Between marker squares the address alone carries the token along its line, until it
        // stands on line1Bottom.
        if (inside(arm.start) || (ownArm && a.line != 2 && a.line != 3 && !inside(arm.line1Bottom)))
            return Step{forward(), {n, 1, a.position + 1}};
        if (inside(arm.line3Bottom) || (ownArm && a.line != 1 && a.line != 2 && !inside(arm.line3Top)))
            return Step{forward() * -1.0f, {n, 3, a.position - 1}};
        if (inside(arm.line3Top)) return Step{turn(), {n, 2, 1}};
        if (inside(arm.entryArrow)) {
            if (tokenQuadrant == n) return Step{forward(), {n, 2, 2}};
            return Step{turn(), {n, 1, 1}};
        }
        if (inside(entrySecond[n - 1]) || (ownArm && a.line == 2 && !inside(arm.entryCorner)))
            return Step{forward(), {n, 2, a.position + 1}};
        if (inside(arm.entryCorner)) return Step{forward(), {5, 0, 0}, true};
        if (inside(arm.line1Top)) return Step{forward(), {n, 1, a.position + 1}};
        if (inside(arm.line1Bottom)) return Step{ArmDirections::diagonal(n, d_), {ArmDirections::nextQuadrant(n), 3, 6}};
    }
    return std::nullopt;
}

}  // namespace game
