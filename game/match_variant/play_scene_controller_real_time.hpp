#pragma once
#include <array>
#include <span>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/widgets.hpp"
#include "game/match/board_fields.hpp"
#include "game/match/match_board.hpp"
#include "game/match/match_keys.hpp"
#include "game/shared/player.hpp"

namespace game {

class MatchTokenMover;

// The play scene's offline match controller ("vsUser", "vsComp"): sets the board up, shows
// whose turn it is, rolls the computer's dice, offers or chooses the tokens that may move
// and decides who plays next. It has no online play, turn timer, stake or results screen;
// the match ends when the token mover says so, and its turn cycle stops there.
class PlaySceneControllerRealTime : public MatchBoard, public BoardFields {
public:
    void start() override;
    void update() override;

    // The end of a roll: dice and markers off, then the tokens that may move.
    void disableAllDices();
    // Loads "MainScene" with no scene parameter.
    void loadMainScene();
    void setColors();

    void setTeams();
    // Shows the seat in "turnFor" at once; a computer seat's die is pressed for it.
    void updateTurn();
    void checkAutoMovementForComp();
    void changeTurn();
    void setPrevTurnAndScores();
    void BackButtonPressed();
    void handleQuitGamePanel();

    void ActivatePlayers();
    bool checkAndActivateNonEntryLinePlayers(engine::Vec3 playerCurrentPosition, int diceScore,
                                             engine::Button& playerButton, Player& currentPlayer);
    bool checkAndActivateEntryLinePlayer(engine::Vec3 playerCurrentPosition, int diceScore,
                                         engine::Button& playerButton, Player& currentPlayer);
    void checkAndActivateAndMoveEntryLinePlayer(engine::Vec3 playerCurrentPosition, int diceScore,
                                                engine::Button& playerButton, MatchTokenMover* playerController,
                                                Player& currentPlayer);
    void checkActivateMoveNonEntryLineComp(engine::Vec3 playerCurrentPosition, int diceScore,
                                           engine::Button& playerButton, Player& currentPlayer,
                                           MatchTokenMover* playerController);
    std::string getAfterMovePositionAndLogicForComp(const Player& currentPlayerToCheck, int score);

    // --- the board as the die and the token mover reach it ---
    BoardFields& board() override { return *this; }
    void enterRoll(int seat, Origin origin) override;
    void rollStarted() override { disableOnlyAllDices(); }
    void rollEnded(int seat, Origin origin) override;
    void enterMove(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin) override;
    void moveEnded(Origin origin) override;
    int playersLeft() const override { return 0; }
    void matchEnded() override;

    // The match has ended: no die or token is offered any more.
    bool isMatchOver() const { return matchOver_; }

    // Board colours of the text's 0-to-255 white on the engine's 0-to-1 scale.
    static constexpr engine::Color kWhite255{255, 255, 255, 255};

private:
    void passTurn();
    void moveToken(int seat, int token, MatchTokenMover* pc);
    const MatchKeys& keys() const;

    bool matchOver_ = false;
    mutable const MatchKeys* keys_ = nullptr;
};

}  // namespace game
