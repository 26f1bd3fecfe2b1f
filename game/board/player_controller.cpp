/*
 * Moves tokens out of the base and along the board, then settles captures, stacks, winners and the
 * turn. A click or a command finds the token's record and passes a TokenMove to
 * MatchBoard::enterMove; startInitialMovement and startStepMovement then run the move as a
 * routine. On landing, the record is updated first, winner keys next, and captures and stacking
 * last, before moveEnded passes the turn on. Records keep the true square while transforms may be
 * drawn shifted in a stack, so square tests use the records.
 */
#include "game/board/player_controller.hpp"

#include <cmath>
#include <span>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "game/board/board_path.hpp"
#include "game/board/stack_layout.hpp"
#include "game/board/winner_credit.hpp"
#include "game/shared/winner_prizes.hpp"
#include "game/board/winner_rules.hpp"
#include "game/match/board_fields_tables.hpp"
#include "game/match/match_board.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/seats.hpp"

namespace game {

namespace {

using fields::kMarkers;
using fields::Marker;

// Token indexes run seat by seat, four to a seat: index 7 gives (7 - 1) / 4 + 1 = seat 2 and (7 -
// 1) % 4 + 1 = token 3. Index 0, used for a name that is no token, gives null.
engine::Button* buttonOf(const BoardFields& c, int index) {
    if (index < 1 || index > 16) return nullptr;
    return c.tokenButton((index - 1) / 4 + 1, (index - 1) % 4 + 1);
}

// The table holds pointers to members, so the coordinates are read from the board at each call.
// The quadrant must be 1 to 4.
engine::Vec2 marker(const BoardFields& c, Marker kind, int quadrant) {
    const auto& f = kMarkers[kind][quadrant - 1];
    return {c.*f.x, c.*f.y};
}

// The size of every square: the width and height of the quadrant-1 start marker.
struct SquareSize {
    float w = 0, h = 0, halfDiagonal = 0;
};

SquareSize squareSize(const BoardFields& c) {
    SquareSize s;
    if (c.q1StartPointPanel) {
        const auto size = c.q1StartPointPanel->rect().size();
        s.w = size.x;
        s.h = size.y;
    }
    // Half the diagonal of the marker, so a 6 by 8 marker gives 5. Without the panel all sizes
    // stay 0.
    s.halfDiagonal = 0.5f * std::sqrt(s.w * s.w + s.h * s.h);
    return s;
}

// Signed distance between the first two squares of arm 1; its sign sets the direction of every
// step vector. A start at y = -4 and a next square at y = -3 give 1.
float stepLength(const BoardFields& c) { return c.q1StartToNextPointY - c.q1StartPointY; }

HitRect squareOf(const BoardFields& c, Marker kind, int quadrant, const SquareSize& s) {
    const auto p = marker(c, kind, quadrant);
    return HitRect::ofPoint(p.x, p.y, s.w, s.w, s.halfDiagonal);
}

// Any quadrant's start square and the four safe squares are safe for every token.
bool onSafeSquare(const BoardFields& c, float x, float y) {
    const SquareSize s = squareSize(c);
    for (int q = 1; q <= 4; ++q)
        if (squareOf(c, fields::SafePoint, q, s).contains(x, y) || squareOf(c, fields::StartPoint, q, s).contains(x, y))
            return true;
    return false;
}

BoardPath buildPath(const BoardFields& c) {
    const SquareSize s = squareSize(c);
    std::array<BoardPath::Arm, 4> arms{};
    for (int q = 1; q <= 4; ++q) {
        // The values must follow the field order of BoardPath::Arm. All are HitRects, so swapped
        // entries would still compile and send tokens the wrong way.
        arms[q - 1] = {squareOf(c, fields::StartPoint, q, s),      squareOf(c, fields::Line1TopPoint, q, s),
                       squareOf(c, fields::Line1BottomPoint, q, s), squareOf(c, fields::Line3TopPoint, q, s),
                       squareOf(c, fields::Line3BottomPoint, q, s), squareOf(c, fields::EntryArrowPoint, q, s),
                       squareOf(c, fields::EntryCornerPoint, q, s)};
    }
    return BoardPath(arms, stepLength(c));
}

std::array<HitRect, 4> entrySecondRects(const BoardFields& c) {
    return {c.q1EntrySecondPointRect, c.q2EntrySecondPointRect, c.q3EntrySecondPointRect, c.q4EntrySecondPointRect};
}

engine::AudioSource* soundOf(engine::Button* button) {
    return button ? button->gameObject().get<engine::AudioSource>() : nullptr;
}

std::string seatOf(const Player& p) { return std::string(Seats::name(Seats::seatOfToken(p.name))); }

// Token indexes 1..16 in table order.
struct TokenSet {
    // Sixteen slots are enough without a bounds check in add, since the loop that fills a set
    // visits each token index once.
    std::array<int, 16> index{};
    int size = 0;
    void add(int i) { index[size++] = i; }
};

// The tokens whose positions lie on the square of `current`, itself included.
TokenSet tokensOnSquareOf(const BoardFields& c, const Player& current) {
    const SquareSize s = squareSize(c);
    // The box comes from the recorded position, not the transform, so tokens drawn aside in a
    // stack still count as standing on the same square.
    const HitRect box = HitRect::ofPoint(current.currentPositionX, current.currentPositionY, s.w, s.w, s.halfDiagonal);
    TokenSet out;
    for (int i = 1; i <= 16; ++i) {
        const Player& p = *c.allPlayers[i];
        if (box.contains(p.currentPositionX, p.currentPositionY)) out.add(i);
    }
    return out;
}

}  // namespace

const MatchKeys& PlayerController::keys() const {
    if (!keys_) keys_ = &MatchKeys::of(app());
    return *keys_;
}

bool PlayerController::soundOn() const { return store().is(keys().soundMuted, "false"); }

// Both movement routines begin with this, so that the capture keys tell about the current move and
// not an earlier one.
void PlayerController::clearLastCapture() {
    const MatchKeys& k = keys();
    store().setString(k.lastPlayerDiedByUser, "none");
    store().setString(k.lastDiedPlayerUser, "none");
    store().setString(k.isLastPlayerDied, "false");
}

MatchBoard* PlayerController::findController() {
    // Looked up again for every move and kept for updatePlayerAndChangeTurn, which uses the stored
    // pointer first.
    playSceneController = scene().findObjectOfType<MatchBoard>();
    return playSceneController;
}

void PlayerController::findRecord(const BoardFields& c, const engine::Button& button) {
    const int index = Seats::tokenIndex(button.gameObject().name());
    // A name that gives no index leaves currentPlayer alone, so it still refers to the token found
    // last.
    if (index != 0) currentPlayer = c.allPlayers[index];
}

engine::Button* PlayerController::tokenButtonFor(const BoardFields& c, engine::Button& button) {
    findRecord(c, button);
    if (!currentPlayer) return nullptr;
    // A button that is no token moves the token moved last, drawn on that token's own button.
    if (Seats::tokenIndex(button.gameObject().name()) != 0) return &button;
    return buttonOf(c, Seats::tokenIndex(currentPlayer->name));
}

// Ends whichever movement routines are held, so that an old walk cannot go on writing positions
// while a new one runs.
void PlayerController::stopMoves() {
    if (initialMovement) stopRoutine(initialMovement);
    if (diedPlayerMovementIEnumerator) stopRoutine(diedPlayerMovementIEnumerator);
    if (stepMovement) stopRoutine(stepMovement);
}

void PlayerController::MovePlayer() {
    if (!rigidbody2D) return;
    if (auto* button = rigidbody2D->get<engine::Button>()) MovePlayerWithoutClick(*button);
}

void PlayerController::MovePlayerWithoutClick(engine::Button& button) { moveByRoll(button, Origin::LocalUser); }

void PlayerController::moveByRoll(engine::Button& button, Origin origin) {
    MatchBoard* c = findController();
    if (!c) return;
    BoardFields& b = c->board();
    // Tokens are disabled before any other check, so a second click cannot start another move
    // while this one is being entered.
    b.disableAllPlayers();
    findRecord(b, button);
    if (!currentPlayer || currentPlayer->isCompeleted) return;
    // A token in its base leaves by one fixed move; the stored score is not read on this branch.
    if (currentPlayer->quadrant == 0) return c->enterMove(*this, button, TokenMove::outOfBase(), origin);
    stopMoves();
    button.interactable = false;
    // The step count is the score the die stored at the end of its roll. The board receives the
    // move first and starts the routine through startStepMovement.
    c->enterMove(*this, button, TokenMove::walk(store().getInt(keys().diceScore[0])), origin);
}

const Player* PlayerController::tokenRecord(const BoardFields& c, const engine::Button& button) {
    // The lookup also makes this token the current one, and a button that is no token yields the
    // previous record, or null if there has been none.
    findRecord(c, button);
    return currentPlayer.get();
}

void PlayerController::startInitialMovement(engine::Button& button, Origin origin) {
    MatchBoard* c = findController();
    if (!c) return;
    engine::Button* token = tokenButtonFor(c->board(), button);
    if (!token) return;
    // currentPlayer is set here, because tokenButtonFor returns null without a record.
    const int q = Seats::seatOfToken(currentPlayer->name);
    const auto start = marker(c->board(), fields::StartPoint, q);
    if (initialMovement) stopRoutine(initialMovement);
    if (diedPlayerMovementIEnumerator) stopRoutine(diedPlayerMovementIEnumerator);
    if (stepMovement) stopRoutine(stepMovement);
    // The routine gets its own shared pointer to the record, so a later lookup that changes
    // currentPlayer does not redirect a move under way.
    initialMovement = engine::makeRoutine(
        MoveOverSpeedStartingMovement(token, {start.x, start.y, 0}, c, currentPlayer, origin),
        "MoveOverSpeedStartingMovement");
    startRoutine(initialMovement);
}

void PlayerController::startStepMovement(engine::Button& button, int steps, Origin origin) {
    MatchBoard* c = findController();
    if (!c) return;
    engine::Button* token = tokenButtonFor(c->board(), button);
    if (!token) return;
    // Earlier moves are stopped before the new handle is stored; afterwards the old walk's handle
    // would be lost.
    stopMoves();
    stepMovement = engine::makeRoutine(MoveOverSpeedBySteps(token, speed, steps, c, currentPlayer, origin),
                                       "MoveOverSpeedBySteps");
    startRoutine(stepMovement);
}

engine::Routine PlayerController::MoveOverSpeedStartingMovement(engine::Button* button, engine::Vec3 target,
                                                                MatchBoard* c, std::shared_ptr<Player> record,
                                                                Origin origin) {
    clearLastCapture();
    auto& tr = button->transform();
    // The token jumps straight to its start square; there is no walk out of the base.
    tr.position = {target.x, target.y, 0};
    record->quadrant = Seats::seatOfToken(record->name);
    record->quadrantLineNumber = 1;
    record->quadrantLinePosition = 2;
    record->isRunning = true;
    co_await engine::endOfFrame();

    // Until this point the record still holds the old position. Captures and stacking search by
    // recorded position, so it must be set before the check below.
    record->currentPositionX = tr.position.x;
    record->currentPositionY = tr.position.y;
    record->isAtSafePoint = onSafeSquare(c->board(), tr.position.x, tr.position.y);
    store().setString(keys().lastMovedPlayerName, record->name);
    log().write("PlayerController: " + record->name + " left its base");
    CheckAndScaleAndDiePlayer(record, c, &button->gameObject(), true, true, origin);
}

engine::Routine PlayerController::MoveOverSpeedBySteps(engine::Button* button, float /*speed*/, int steps,
                                                       MatchBoard* c, std::shared_ptr<Player> record,
                                                       Origin origin) {
    clearLastCapture();
    // Player count and game type are copied before the first wait, so the landing uses the values
    // the walk began with.
    const int numOfPlayers = store().getInt(keys().numOfPlayers);
    const std::string gameType(store().view(keys().gameType));

    auto& tr = button->transform();
    // A token leaving a stack may be drawn small and shifted. It goes back to full size and to its
    // recorded square, because the path tests need the true position.
    tr.localScale = {1, 1, 0};
    tr.position = {record->currentPositionX, record->currentPositionY, 0};
    engine::Vec3 prevPosition = tr.position;
    engine::Vec3 stepSize{};

    // Settles the square being left while the record still points to it. The moving token is not
    // counted, and the turn does not change yet.
    CheckAndScaleAndDiePlayer(record, c, &button->gameObject(), false, false, origin);

    const BoardFields& board = c->board();
    // Built once for the whole walk, as the markers are taken as fixed; the second home-column
    // squares are read again at each step.
    const BoardPath path = buildPath(board);
    const int tokenQuadrant = Seats::seatOfToken(record->name);
    engine::AudioSource* sound = soundOf(button);

    // Steps left over once the token is home are dropped.
    for (int i = 1; i <= steps && !record->isCompeleted; ++i) {
        if (sound) sound->clip = "Audio/Shoot2";
        const BoardAddress at{record->quadrant, record->quadrantLineNumber, record->quadrantLinePosition};
        // Every step is decided from, and lands on, its square: no drift whatever the frame time.
        if (auto step = path.decide(prevPosition.x, prevPosition.y, at, tokenQuadrant, entrySecondRects(board))) {
            // When no test holds, the address stays as it was and the previous step vector is used
            // again; on the first step that vector is zero.
            stepSize = step->stepSize;
            record->quadrant = step->address.quadrant;
            record->quadrantLineNumber = step->address.line;
            record->quadrantLinePosition = step->address.position;
            if (step->home) {
                record->isCompeleted = true;
                record->isRunning = false;
                // Replaces the step sound before play is called, so the step that brings the token
                // home is heard differently.
                if (sound) sound->clip = "Audio/BloopDownPitch1";
            }
        }
        if (sound && soundOn()) sound->play();
        const engine::Vec3 next{prevPosition.x + stepSize.x, prevPosition.y + stepSize.y, 0};
        tr.position = next;
        prevPosition = next;
        // Each step lasts 0.4 seconds, so a score of 6 takes about 2.4 seconds.
        co_await engine::wait(0.4f);
        if (sound && soundOn()) sound->stop();
    }

    tr.localScale = {1, 1, 0};
    // landOnSquare reads the position from the transform, so the last square is set once more in
    // case the token was redrawn during a wait.
    tr.position = prevPosition;
    landOnSquare(button, c, record, origin, gameType, numOfPlayers);
}

// Finishes a walk in a fixed order: position, winner, end of match, then captures and turn. The
// winner is looked for first because a finished match must not pass the turn on.
void PlayerController::landOnSquare(engine::Button* button, MatchBoard* c,
                                    const std::shared_ptr<Player>& record, Origin origin,
                                    const std::string& gameType, int numOfPlayers) {
    auto& tr = button->transform();
    record->currentPositionX = tr.position.x;
    record->currentPositionY = tr.position.y;
    const BoardFields& board = c->board();
    record->isAtSafePoint = onSafeSquare(board, tr.position.x, tr.position.y);

    // Winner rule: only for a token that has just come home.
    std::string seat = "none", displayName = "none";
    if (record->isCompeleted) {
        const auto teamType = store().view(keys().singleOrTeamGameType);
        const int q = Seats::seatOfToken(record->name);
        auto allHome = [&](int quadrant) {
            // Tokens of quadrant 3 are table entries 9 to 12, since 4 * (3 - 1) + m runs from 9 to
            // 12.
            for (int m = 1; m <= 4; ++m)
                if (!board.allPlayers[4 * (quadrant - 1) + m]->isCompeleted) return false;
            return true;
        };
        if (q >= 1 && q <= 4) {
            if (teamType == "single" || teamType == "none") {
                if (allHome(q)) {
                    seat = Seats::name(q);
                    displayName = WinnerRules::displayName(seat, numOfPlayers, gameType);
                }
            } else if (teamType == "team") {
                // Partners sit opposite each other: 1 with 3 and 2 with 4. The team wins only when
                // all eight tokens are home.
                const int mate = q > 2 ? q - 2 : q + 2;
                if (allHome(q) && allHome(mate)) {
                    seat = Seats::name(q);
                    displayName = WinnerRules::teamName(q);
                }
            }
        }
    }

    const MatchKeys& k = keys();
    store().setString(k.lastMovedPlayerName, record->name);

    // Winner keys, and the local first winner's prize online at once.
    if (store().is(k.winningUser, "none")) {
        // Written even when nobody has won; storing "none" leaves the place open for a later
        // landing. The second place is looked at only when the first was already taken before this
        // landing.
        store().setString(k.winningUser, seat);
        store().setString(k.winningUserPlayer, displayName);
        if (seat != "none") log().write("PlayerController: first winner " + seat + " (" + displayName + ")");
        const bool online = GameType::isOnline(gameType);
        if (seat == "user1" && online && (numOfPlayers == 3 || numOfPlayers == 4)) {
            // Set before the credit is started, so it tells that the prize was attended to here,
            // not that the credit succeeded.
            app().state<AppState>().isFirstWinnerCredited = true;
            creditCoinsMethod("winner1");
        }
    } else if (store().is(k.winningUser2, "none")) {
        store().setString(k.winningUser2, seat);
        store().setString(k.winningUserPlayer2, displayName);
        if (seat != "none") log().write("PlayerController: second winner " + seat + " (" + displayName + ")");
    }

    // Comes after the winner keys are written, because the rule reads both of them.
    if (WinnerRules::matchEnds(gameType, numOfPlayers, c->playersLeft(), store().view(k.winningUser),
                               store().view(k.winningUser2))) {
        log().write("PlayerController: the match is over");
        // Returning here skips the capture check and with it moveEnded, so no further turn begins.
        c->matchEnded();
        return;
    }
    CheckAndScaleAndDiePlayer(record, c, &button->gameObject(), true, true, origin);
    // Uses the first winner's key, which this landing may just have filled.
    setWinningUser1Crown();
}

engine::Routine PlayerController::DiedPlayerMovement(engine::Button* button, engine::Vec3 end,
                                                     MatchBoard* /*playSceneController*/,
                                                     std::shared_ptr<Player> record) {
    engine::AudioSource* sound = soundOf(button);
    // The captured token plays its own sound, while the routine runs on the controller that made
    // the capture.
    if (sound && soundOn()) sound->playClip("Audio/Crash2");
    record->realignedPositionX = 0;
    record->realignedPositionY = 0;
    auto& tr = button->transform();
    tr.localScale = {1, 1, 0};
    tr.position = {end.x, end.y, 0};
    // The recorded position becomes 0, 0 although the token is drawn at its base, which takes it
    // off the square where it was captured.
    record->currentPositionX = 0;
    record->currentPositionY = 0;
    record->isRunning = false;
    record->isCompeleted = false;
    record->isAtSafePoint = false;
    record->isAtStartPoint = false;
    record->quadrantLineNumber = 0;
    // Quadrant 0 marks a token in its base, so its next move goes through startInitialMovement.
    record->quadrant = 0;
    record->quadrantLinePosition = 0;
    store().setString(keys().lastMovedPlayerName, record->name);
    // The capture flag is set here and not where the capture is decided; a landing that shares its
    // square sets it back to "false".
    store().setString(keys().isLastPlayerDied, "true");
    log().write("PlayerController: " + record->name + " goes back to its base");
    // The record is fully reset before the wait, so a routine stopped during it leaves only the
    // sound unfinished.
    co_await engine::wait(0.4f);
    if (sound && soundOn()) sound->stop();
}

void PlayerController::updatePlayerAndChangeTurn(const std::shared_ptr<Player>& record, Origin origin) {
    MatchBoard* c = playSceneController ? playSceneController : findController();
    if (!c || !record) return;
    // Puts the moved record into the table under the index its name gives; a name without an index
    // is skipped, but the move still ends.
    if (const int index = Seats::tokenIndex(record->name)) c->board().allPlayers[index] = record;
    c->moveEnded(origin);
}

// --- squares, captures and the stack display ---

std::vector<std::string> PlayerController::getCurrentPositionPlayers(const BoardFields& c,
                                                                     const Player& current) const {
    const TokenSet on = tokensOnSquareOf(c, current);
    std::vector<std::string> names;
    for (int k = 0; k < on.size; ++k) names.push_back(c.allPlayers[on.index[k]]->name);
    return names;
}

std::vector<std::string> PlayerController::getCurrentPositionPlayersForAdjustScaling(const BoardFields& c,
                                                                                     const Player& current) const {
    auto names = getCurrentPositionPlayers(c, current);
    // Leaves only the other tokens on the square, without the one asked about.
    std::erase(names, current.name);
    return names;
}

void PlayerController::startReturnToBase(MatchBoard& c, const std::shared_ptr<Player>& record) {
    engine::Button* button = buttonOf(c.board(), Seats::tokenIndex(record->name));
    if (!button) return;
    // The target is the token's own initial position. The handle is kept so that stopMoves can end
    // the return; a second return replaces the handle.
    diedPlayerMovementIEnumerator = engine::makeRoutine(
        DiedPlayerMovement(button, {record->initialPositionX, record->initialPositionY, 0}, &c, record),
        "DiedPlayerMovement");
    startRoutine(diedPlayerMovementIEnumerator);
}

// Settles one square, for arrival when toDieOrNot is true and for departure when false. Only
// exactly two tokens of different seats can lead to a capture; any other group is just drawn as a
// stack. On departure the moving token is left out first, so the pair in question is the one it
// leaves behind.
void PlayerController::CheckAndScaleAndDiePlayer(const std::shared_ptr<Player>& record, MatchBoard* mc,
                                                 engine::GameObject* /*rigidbody2D*/, bool toDieOrNot,
                                                 bool toUpdatePlayerOrNot, Origin origin) {
    if (!mc || !record) return;
    BoardFields* c = &mc->board();
    const float d = stepLength(*c);
    // The tokens on the square, in table order, by the index their names give.
    TokenSet on = tokensOnSquareOf(*c, *record);
    // Removes the leaving token in place and keeps table order: entries 3, 7, 12 without 7 become
    // 3, 12.
    if (!toDieOrNot) {
        int kept = 0;
        for (int k = 0; k < on.size; ++k)
            if (c->allPlayers[on.index[k]]->name != record->name) on.index[kept++] = on.index[k];
        on.size = kept;
    }
    int perQuadrant[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < on.size; ++k) {
        const std::string& name = c->allPlayers[on.index[k]]->name;
        const int q = Seats::seatOfToken(name);
        if (q >= 1 && q <= 4) ++perQuadrant[q];
        on.index[k] = Seats::tokenIndex(name);
    }
    const std::span<const int> names(on.index.data(), static_cast<size_t>(on.size));
    // Counts the different seats present. Tokens 2 and 6 belong to seats 1 and 2, so they can
    // clash; tokens 2 and 3 both belong to seat 1 and simply stack.
    int quadrants = 0;
    for (int q = 1; q <= 4; ++q) quadrants += perQuadrant[q] > 0 ? 1 : 0;

    if (names.size() == 2 && quadrants == 2) {
        // names is in table order: P has the lower quadrant.
        std::shared_ptr<Player> p = c->allPlayers[names[0]];
        std::shared_ptr<Player> q = c->allPlayers[names[1]];
        if (toDieOrNot) {
            const std::shared_ptr<Player>& arriving = p->name == record->name ? p : q;
            const std::shared_ptr<Player>& other = p->name == record->name ? q : p;
            // Both seats are recorded even when the tokens end up sharing the square; whether a
            // capture took place is told by isLastPlayerDied alone.
            store().setString(keys().lastPlayerDiedByUser, seatOf(*arriving));
            store().setString(keys().lastDiedPlayerUser, seatOf(*other));
            // The arriving token's isAtSafePoint must already describe the new square, which is
            // why both movement routines set it before calling this.
            if (arriving->isAtSafePoint || arriving->team == other->team) {
                // No capture by this move: a token it lost when it left its square gives no extra turn.
                store().setString(keys().isLastPlayerDied, "false");
                log().write("PlayerController: " + arriving->name + " shares its square with " + other->name);
                reAdjustTokens(names, *c, d);
            } else {
                log().write("PlayerController: " + arriving->name + " captures " + other->name);
                // The capturing token needs no restacking, as it is alone on the square once the
                // other has gone.
                startReturnToBase(*mc, other);
            }
        } else {
            const auto teamType = store().view(keys().singleOrTeamGameType);
            const int leaving = Seats::seatOfToken(record->name);
            const int qp = Seats::seatOfToken(p->name), qq = Seats::seatOfToken(q->name);
            std::shared_ptr<Player> atRisk, stays;
            bool decided = true;
            // Without teams, the token at risk is the one of the seat that just moved away. If
            // seat 1 leaves a seat 1 and a seat 2 token, the seat 1 token goes back; if seats 2
            // and 3 remain, neither is at risk.
            if (teamType == "single" || teamType == "none") {
                if (qp == leaving) atRisk = p, stays = q;
                else if (qq == leaving) atRisk = q, stays = p;
            } else if (teamType == "team") {
                // Seats of one team are both odd or both even. A mixed pair puts the token on the
                // leaving side at risk: when seat 3 leaves seats 1 and 2 behind, it is seat 1's. A
                // pair from one team stays.
                if (qp % 2 != qq % 2) {
                    if (qp % 2 == leaving % 2) atRisk = p, stays = q;
                    else atRisk = q, stays = p;
                }
            } else {
                // With any other team type the pair is left as drawn.
                decided = false;
            }
            if (decided) {
                // With nobody at risk, a safe square or a shared team, both tokens stay and are
                // restacked.
                if (atRisk && !atRisk->isAtSafePoint && stays->team != atRisk->team) {
                    log().write("PlayerController: " + atRisk->name + " is left alone with " + stays->name);
                    const int staying = Seats::tokenIndex(stays->name);
                    // The remaining token is laid out as a stack of one, replacing the size and
                    // shift it had in the larger group.
                    reAdjustTokens({&staying, 1}, *c, d);
                    startReturnToBase(*mc, atRisk);
                } else {
                    reAdjustTokens(names, *c, d);
                }
            }
        }
    } else if (!names.empty()) {
        reAdjustTokens(names, *c, d);
    }

    // Last, because moveEnded lets the match go on and the square must be settled by then.
    if (toUpdatePlayerOrNot) updatePlayerAndChangeTurn(record, origin);
}

void PlayerController::reAdjustPlayersCommonLogic(const std::vector<std::string>& names, BoardFields& c,
                                                  float stepSize) {
    std::vector<int> indexes;
    // A name that is no token becomes index 0; it is not drawn but still takes a place in the
    // layout.
    for (const auto& name : names) indexes.push_back(Seats::tokenIndex(name));
    reAdjustTokens(indexes, c, stepSize);
}

void PlayerController::reAdjustTokens(std::span<const int> indexes, BoardFields& c, float stepSize) {
    const int n = static_cast<int>(indexes.size());
    // Scale and shift depend on how many tokens share the square, so the whole group is laid out
    // again whenever its size changes.
    const StackLayout::Sizing sizing = StackLayout::sizing(n, stepSize, store(), keys());
    for (int i = 1; i <= n; ++i) {
        const int index = indexes[i - 1];
        if (index == 0) continue;
        Player& p = *c.allPlayers[index];
        const StackLayout::Slot slot = StackLayout::slot(n, i);
        // Worked out from the recorded square and not from the last drawn place, so repeated
        // layouts do not add up their shifts. The recorded position itself is not changed.
        const engine::Vec2 drawn = StackLayout::drawnPosition(slot, p.currentPositionX, p.currentPositionY, sizing.shift);
        p.isScaledDown = true;
        p.isRealigned = true;
        p.shiftDirection = slot.direction;
        p.shiftDistance = sizing.shift;
        p.realignedPositionX = drawn.x;
        p.realignedPositionY = drawn.y;
        if (engine::Button* button = buttonOf(c, index)) {
            button->transform().localScale = {sizing.scale, sizing.scale, 0};
            button->transform().position = {drawn.x, drawn.y, 0};
        }
    }
}

// --- winners ---

void PlayerController::setWinningUser1Crown() {
    // Marks the first winner's seat in online matches of three or four players. It runs after each
    // landing that does not end the match, and repeating it sets the same state again.
    if (!GameType::isOnline(store().view(keys().gameType))) return;
    // Until there is a first winner there is nothing to mark.
    const int s = Seats::number(store().view(keys().winningUser));
    if (s == 0) return;
    // Online matches are played by the first controller only.
    PlaySceneController* c = scene().findObjectOfType<PlaySceneController>();
    if (!c) return;
    const int n = store().getInt(keys().numOfPlayers);
    if (n != 3 && n != 4) return;
    // The three arrays share the index s - 1, so the entries must stay in seat order.
    engine::GameObject* leftImage[4] = {c->User1LeftImage, c->User2LeftImage, c->User3LeftImage, c->User4LeftImage};
    engine::GameObject* winnerImage[4] = {c->User1WinnerImage, c->User2WinnerImage, c->User3WinnerImage, c->User4WinnerImage};
    engine::GameObject* winnerText[4] = {c->User1WinnerText, c->User2WinnerText, c->User3WinnerText, c->User4WinnerText};
    // Each object is tested separately, so a scene lacking one of them still shows the rest.
    if (leftImage[s - 1]) leftImage[s - 1]->setActive(false);
    if (winnerImage[s - 1]) winnerImage[s - 1]->setActive(true);
    if (winnerText[s - 1])
        if (auto* t = winnerText[s - 1]->get<engine::Text>()) t->text = "1";
}

void PlayerController::creditCoinsMethod(const std::string& winnerType) {
    // The prize goes through the match's one credit path, shared with the results screen.
    WinnerCredit* credit = scene().findObjectOfType<WinnerCredit>();
    if (!credit) {
        log().write("PlayerController: no credit path in this scene for " + winnerType);
        return;
    }
    // The amount is taken from the stored prizes at the time of the credit.
    const int amount = WinnerPrizes::fromStore(store()).forType(winnerType);
    log().write("PlayerController: crediting " + winnerType + " of " + std::to_string(amount));
    // winnerType is captured by copy, since the parameter is a reference that may no longer exist
    // when the outcome arrives. The callback only logs; the game does not wait for it.
    credit->credit(winnerType, amount, {}, [this, winnerType](WinnerCredit::Outcome outcome) {
        log().write("PlayerController: credit of " + winnerType +
                    (outcome == WinnerCredit::Outcome::Credited ? " done" : " not done"));
    });
}

}  // namespace game
