#pragma once

namespace game {

// What the play scene's overlays need of the results screen.
class MatchResults {
public:
    virtual ~MatchResults() = default;
    // Shares a recommendation of the game.
    virtual void ShareText() = 0;
};

}  // namespace game
