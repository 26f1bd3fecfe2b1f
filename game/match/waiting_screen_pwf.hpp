#pragma once

namespace game {

// What the play scene's overlays need of the friends' waiting screen: the creator's play
// button and the share of the room code. The waiting screen's script implements it and
// PanelOpener2 finds it by type.
class WaitingScreenPWF {
public:
    virtual ~WaitingScreenPWF() = default;
    virtual void playGame() = 0;
    virtual void ShareText() = 0;
};

}  // namespace game
