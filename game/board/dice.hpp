#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/widgets.hpp"
#include "game/match/match_commands.hpp"
#include "game/match/match_die.hpp"
#include "game/match/match_keys.hpp"

namespace game {

class PlaySceneController;

// A seat's die: the local roll (twelve animated frames, then the result is stored and the
// match takes over) and the replay of a peer's roll. Rolls start from MatchCommands::roll.
class Dice : public engine::Behaviour, public MatchDie {
public:
    void start() override;

    // Click handler of the die's button, bound with the die's own object: the local user's
    // roll of the seat its tag names ("diceUser1".."diceUser4").
    void StartRoll(engine::GameObject& diceUser);

    std::vector<std::string> diceSides;   // rolling faces ("DiceSides/")
    std::vector<std::string> diceSides2;  // result faces 1..6 ("Numbers/")
    engine::Image* rend = nullptr;
    engine::Button* button1 = nullptr;

private:
    void roll(int seat, Origin origin) override;
    void replay(int seat, int score) override;

    engine::Routine RollTheDiceNew(int seat, Origin origin);
    // Frame k of a local roll: the die's scale, a drawn result and a shown rolling face.
    int rollFrame(int k);
    // The replay of a peer's roll; `controller` is the scene's match controller (may be null).
    engine::Routine RollTheDiceRealTimeNew(int realTimeScore, int seat, PlaySceneController* controller);
    // The active die of each seat ("diceUser1".."diceUser4"), null where none is active.
    std::array<engine::GameObject*, 4> findDice() const;
    // The same from the board of `controller`, whose dice are the tagged ones; by tag without one.
    std::array<engine::GameObject*, 4> boardDice(const PlaySceneController* controller) const;
    void stopDiceSounds(const std::array<engine::GameObject*, 4>& dice) const;
    void playRollSound();
    void setScale(engine::Button* button, float s);
    // Shows face `index` of `faces` on `image` (no face when out of range).
    static void showFace(engine::Image& image, const std::vector<std::string>& faces, int index);
    const MatchKeys& keys() const;

    mutable const MatchKeys* keys_ = nullptr;  // resolved on first use
};

}  // namespace game
