#pragma once
#include <span>
#include <string_view>

namespace engine {
class Button;
class KeyValueStore;
class Random;
}  // namespace engine

namespace game {

class Player;
struct BoardFields;
struct MatchKeys;

// The rules both match controllers play by: which tokens may move after a roll, how the
// computer rates and picks a move, and who plays next.
namespace MoveRules {

// A token of quadrant q (0: no quadrant) at (x, y) may move six squares: anywhere but on
// squares 2 to 6 of its own home column.
bool mayMoveSix(const BoardFields& board, float x, float y, int q);
// A token of quadrant q at (x, y) may move d (< 6) squares: anywhere off the home columns,
// or in its own home column when the roll does not overshoot home.
bool mayMoveBelowSix(const BoardFields& board, float x, float y, int d, int q);
// Makes the token's button interactable when the unfinished token at (x, y) may move d
// squares (six, or fewer); returns whether it did.
bool activateIfMayMove(const BoardFields& board, float x, float y, int d, engine::Button& button, const Player& token);

// What moving a token `score` squares does for the seat in "turnFor".
enum class MoveKind { Random, CanDieOther, CanComplete };
MoveKind rateMove(const BoardFields& board, const Player& token, int score, std::string_view turnFor);
// "random", "can_die_other" or "can_complete".
const char* kindName(MoveKind kind);

// The computer's pick among the enabled tokens of `seat` (token numbers in ascending order):
// token 1 when all four wait in the base, else the first that captures, else the first
// that reaches home, else one drawn at random.
int chooseToken(const BoardFields& board, int seat, std::span<const int> enabled, int score,
                std::string_view turnFor, engine::Random& random);

// The seat that plays after the turn of "turnFor" ends, by the roll history, the move and
// the ring of `players` (2, 3 or 4); 0 when "turnFor" is not on the ring. When it decides,
// the history is shifted.
int nextTurn(engine::KeyValueStore& store, const MatchKeys& keys, const BoardFields& board, int players);
// "turnForPrev" := `turnFor`, "turnForPrevToPrev" := `prev`, "diceScorePrev" := `score`,
// "diceScorePrevToPrev" := `scorePrev`.
void shiftHistory(engine::KeyValueStore& store, const MatchKeys& keys, std::string_view turnFor, std::string_view prev,
                  int score, int scorePrev);

}  // namespace MoveRules

}  // namespace game
