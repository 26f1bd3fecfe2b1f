#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"
#include "game/match/match_commands.hpp"
#include "game/match/match_keys.hpp"
#include "game/match/match_token_mover.hpp"
#include "game/shared/player.hpp"

namespace game {

struct BoardFields;
class MatchBoard;

// The token mover: leaves the base, walks a token along its path, captures and stacks,
// finds the winners. Any mover can move any token: a routine carries what it needs.
class PlayerController : public engine::Behaviour, public MatchTokenMover {
public:
    // A tap on the token button this mover serves (the one on `rigidbody2D`).
    void MovePlayer();
    // The local user's move of the token behind `button` (bound to the token buttons).
    void MovePlayerWithoutClick(engine::Button& button);
    void moveByRoll(engine::Button& button, Origin origin) override;
    const Player* tokenRecord(const BoardFields& board, const engine::Button& button) override;
    // Ends a move: the record back into the table, then MatchCommands::moveEnded.
    void updatePlayerAndChangeTurn(const std::shared_ptr<Player>& currentPlayer, Origin origin);
    // Sends a captured token back to its base circle `end`.
    engine::Routine DiedPlayerMovement(engine::Button* button, engine::Vec3 end, MatchBoard* playSceneController,
                                       std::shared_ptr<Player> currentPlayer);

    // Settles a square: toDieOrNot true for the square just reached, false for the one being left.
    void CheckAndScaleAndDiePlayer(const std::shared_ptr<Player>& currentPlayer, MatchBoard* playSceneController,
                                   engine::GameObject* rigidbody2D, bool toDieOrNot, bool toUpdatePlayerOrNot,
                                   Origin origin);
    // The tokens on the square of `currentPlayer`, in table order, itself included / left out.
    std::vector<std::string> getCurrentPositionPlayers(const BoardFields& playSceneController,
                                                       const Player& currentPlayer) const;
    std::vector<std::string> getCurrentPositionPlayersForAdjustScaling(const BoardFields& playSceneController,
                                                                       const Player& currentPlayer) const;
    // Draws the named tokens scaled down and fanned out on their squares.
    void reAdjustPlayersCommonLogic(const std::vector<std::string>& mergedPositionPlayers,
                                    BoardFields& playSceneController, float stepSize);

    // Marks the first winner's seat on the board (online matches of three or four).
    void setWinningUser1Crown();
    // Credits the local player's prize of "winner1" or "winner2" through the backend.
    void creditCoinsMethod(const std::string& winnerType);

    engine::GameObject* rigidbody2D = nullptr;
    MatchBoard* playSceneController = nullptr;
    std::shared_ptr<Player> currentPlayer;
    engine::RoutineHandle initialMovement, stepMovement, diedPlayerMovementIEnumerator;
    float speed = 5000;

private:
    void startInitialMovement(engine::Button& button, Origin origin) override;
    void startStepMovement(engine::Button& button, int steps, Origin origin) override;

    engine::Routine MoveOverSpeedStartingMovement(engine::Button* button, engine::Vec3 target,
                                                  MatchBoard* controller, std::shared_ptr<Player> record,
                                                  Origin origin);
    engine::Routine MoveOverSpeedBySteps(engine::Button* button, float speed, int steps, MatchBoard* controller,
                                         std::shared_ptr<Player> record, Origin origin);
    MatchBoard* findController();
    void findRecord(const BoardFields& board, const engine::Button& button);
    engine::Button* tokenButtonFor(const BoardFields& controller, engine::Button& button);
    void stopMoves();
    void landOnSquare(engine::Button* button, MatchBoard* controller, const std::shared_ptr<Player>& record,
                      Origin origin, const std::string& gameType, int numOfPlayers);
    void startReturnToBase(MatchBoard& controller, const std::shared_ptr<Player>& record);
    // reAdjustPlayersCommonLogic by token index (1..16; 0 holds a slot but draws nothing).
    void reAdjustTokens(std::span<const int> indexes, BoardFields& board, float stepSize);
    bool soundOn() const;
    const MatchKeys& keys() const;
    // The three keys a move clears before it starts.
    void clearLastCapture();

    mutable const MatchKeys* keys_ = nullptr;  // resolved on first use
};

}  // namespace game
