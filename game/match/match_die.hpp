#pragma once
#include "game/match/match_commands.hpp"

namespace game {

// What the match needs of a seat's die. Only MatchCommands rolls it, so every roll,
// local or replayed, comes in the one way.
class MatchDie {
public:
    virtual ~MatchDie() = default;

private:
    friend class MatchCommands;
    friend class MatchBoard;
    // A local roll of seat 1..4 on this die.
    virtual void roll(int seat, Origin origin) = 0;
    // Replays a peer's roll of `score` on this die of seat 1..4.
    virtual void replay(int seat, int score) = 0;
};

}  // namespace game
