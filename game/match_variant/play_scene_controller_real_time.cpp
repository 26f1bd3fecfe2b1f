/*
 * Runs an offline match as a cycle of callbacks. updateTurn enables the die of the seat in
 * turnFor[0] and clicks it for a computer seat; rollEnded then offers or chooses tokens through
 * ActivatePlayers, and moveEnded passes the turn and starts the cycle again. When no token may
 * move, passTurn closes the cycle without a move. Turn, score and game type live in the key-value
 * store, so order matters: changeTurn must write the next seat before updateTurn reads it.
 * matchEnded sets matchOver_, which stops the cycle.
 */
#include "game/match_variant/play_scene_controller_real_time.hpp"

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "game/match/game_controller.hpp"
#include "game/match/match_die.hpp"
#include "game/match/match_token_mover.hpp"
#include "game/match/move_rules.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "game/shared/seats.hpp"

namespace game {

namespace {

// A disabled token's tint by colour: red, blue (cyan), green, yellow.
constexpr std::array<engine::Color, 4> kDisabledTints = {
    engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 1, 1}, engine::Color{0, 1, 0, 1},
    engine::Color{1, 0.9215686f, 0.01568628f, 1}};

}  // namespace

// Looked up on first use and then kept, which is why keys_ is mutable. The MatchKeys object has to
// outlive this controller.
const MatchKeys& PlaySceneControllerRealTime::keys() const {
    if (!keys_) keys_ = &MatchKeys::of(app());
    return *keys_;
}

// ---------------------------------------------------------------- set-up

void PlaySceneControllerRealTime::start() {
    auto& s = store();
    // The match starts with no last mover; passTurn stores the same value when a turn ends without
    // a move.
    s.setString(keys().lastMovedPlayerName, "none");
    makeTokenRecords();
    setTeams();
    gameController = scene().findObjectOfType<GameController>();
    updateTurn();
    disableAllPlayers();
    layOutSeats(s.getInt(keys().numOfPlayers), s.getString(keys().gameType), false);
    // Without the start panel there is no board to measure or colour; the first turn has been set
    // up above all the same.
    if (!q1StartPointPanel) return;
    measureBoard();
    colourQuadrants(app().resources(), s.getString("playingUserColor"), s.getString(keys().gameType),
                    {kWhite255, false, kDisabledTints});
}

void PlaySceneControllerRealTime::setTeams() { assignTeams(store().getString(keys().singleOrTeamGameType)); }

void PlaySceneControllerRealTime::setColors() { (void)store().getString("playingUserColor"); }

void PlaySceneControllerRealTime::loadMainScene() {
    CustomSceneManager::Load(app(), "MainScene", CustomSceneManager::Parameters{});
}

// ---------------------------------------------------------------- turn cycle

void PlaySceneControllerRealTime::updateTurn() {
    // A move that finishes after matchEnded must not enable a die again.
    if (matchOver_) return;
    // 0 means that turnFor[0] names no seat; dice and markers then stay as they are.
    const int s = Seats::number(store().view(keys().turnFor[0]));
    if (s != 0) {
        // One die at most can be pressed: with s = 2, die 2 becomes interactable and dice 1, 3 and
        // 4 do not.
        for (int n = 1; n <= 4; ++n)
            if (auto* d = dice(n)) d->interactable = n == s;
        showTurnMarkers(s, kWhite255);
    }
    // Comes last, so that the computer's die is already enabled when it is clicked.
    if (store().is(keys().gameType, "vsComp")) checkAutoMovementForComp();
}

void PlaySceneControllerRealTime::checkAutoMovementForComp() {
    if (!store().is(keys().gameType, "vsComp")) return;
    const int players = store().getInt(keys().numOfPlayers);
    if (players < 2 || players > 4) return;
    const int s = Seats::number(store().view(keys().turnFor[0]));
    // Seat 1 is the local player and 0 is no seat, so the computer rolls for seats 2 to 4 only.
    if (s < 2) return;
    if (auto* d = dice(s)) d->click();
}

// Does more than switch the dice off: it goes on to the token choice. The new roll must be in
// diceScore[0] by then, because ActivatePlayers reads it from the store.
void PlaySceneControllerRealTime::disableAllDices() {
    disableOnlyAllDices();
    showTurnMarkers(0, kWhite255);
    ActivatePlayers();
}

// Only writes the next seat to turnFor[0]; the dice and markers follow when the caller runs
// updateTurn. The turn stays where it is for another game type, for a player count outside 2 to 4,
// or when nextTurn returns 0.
void PlaySceneControllerRealTime::changeTurn() {
    auto& s = store();
    const MatchKeys& k = keys();
    if (!s.is(k.gameType, "vsUser") && !s.is(k.gameType, "vsComp")) return;
    const int players = s.getInt(k.numOfPlayers);
    if (players < 2 || players > 4) return;
    if (const int next = MoveRules::nextTurn(s, k, *this, players)) s.setString(k.turnFor[0], Seats::name(next));
}

void PlaySceneControllerRealTime::setPrevTurnAndScores() {
    auto& s = store();
    const MatchKeys& k = keys();
    // The seat names are copied into strings because a view refers to the store's own text, which
    // a write to the same store could replace.
    MoveRules::shiftHistory(s, k, std::string(s.view(k.turnFor[0])), std::string(s.view(k.turnFor[1])),
                            s.getInt(k.diceScore[0]), s.getInt(k.diceScore[1]));
}

// ---------------------------------------------------------------- the back key

void PlaySceneControllerRealTime::update() { BackButtonPressed(); }

void PlaySceneControllerRealTime::BackButtonPressed() {
    if (app().input().backKeyUp()) handleQuitGamePanel();
}

// The panel opener is looked up at each press; without one in the scene, only isBackClicked is
// reset.
void PlaySceneControllerRealTime::handleQuitGamePanel() {
    panelOpener2 = scene().findObjectOfType<PanelOpener2>();
    if (panelOpener2) panelOpener2->OpenPanel();
    isBackClicked = false;
}

// ---------------------------------------------------------------- the die and the token mover

void PlaySceneControllerRealTime::enterRoll(int seat, Origin origin) {
    if (matchOver_ || seat < 1 || seat > 4) return;
    engine::Button* button = dice(seat);
    if (MatchDie* die = button ? button->gameObject().get<MatchDie>() : nullptr) startRoll(*die, seat, origin);
}

// Seat and origin are ignored: ActivatePlayers takes the seat from turnFor[0].
void PlaySceneControllerRealTime::rollEnded(int, Origin) { disableAllDices(); }

void PlaySceneControllerRealTime::enterMove(MatchTokenMover& mover, engine::Button& token, TokenMove move,
                                            Origin origin) {
    startMove(mover, token, move, origin);
}

// changeTurn has to run first, since updateTurn enables the die of whichever seat the store names
// at that moment.
void PlaySceneControllerRealTime::moveEnded(Origin) {
    if (matchOver_) return;
    changeTurn();
    updateTurn();
}

// The flag is set before the clean-up, so that enterRoll, updateTurn and moveEnded already refuse
// to go on while dice, tokens and markers are switched off.
void PlaySceneControllerRealTime::matchEnded() {
    matchOver_ = true;
    disableOnlyAllDices();
    disableAllPlayers();
    showTurnMarkers(0, kWhite255);
    log().write("PlaySceneControllerRealTime: the match is over");
}

// ---------------------------------------------------------------- move choice

void PlaySceneControllerRealTime::passTurn() {
    // Stored before changeTurn, because nextTurn is given the store to decide from.
    store().setString(keys().lastMovedPlayerName, "none");
    disableAllPlayers();
    changeTurn();
    updateTurn();
}

// The roll decides what is offered. A 6 tries all four tokens, running or not. A lower roll tries
// running tokens only: two or more are offered, a single one is moved at once, and none passes the
// turn. After an offer the method returns and a person presses a token, while for the computer
// choose() picks one and moves it.
void PlaySceneControllerRealTime::ActivatePlayers() {
    const int seat = Seats::number(store().view(keys().turnFor[0]));
    if (seat == 0) return;
    const auto gameType = store().view(keys().gameType);
    bool computer = false;
    // Seat 1 is a person in either game type; the other seats are the computer's in "vsComp" and
    // people's in "vsUser".
    if (seat >= 2) {
        if (gameType == "vsComp") computer = true;
        else if (gameType != "vsUser") return;
    }
    const int d = store().getInt(keys().diceScore[0]);
    auto point = [&](int m) { return engine::Vec3{record(seat, m).currentPositionX, record(seat, m).currentPositionY, 0}; };
    std::array<int, 4> running{}, enabled{};
    size_t runningCount = 0, enabledCount = 0;
    for (int m = 1; m <= 4; ++m)
        if (record(seat, m).isRunning) running[runningCount++] = m;
    auto choose = [&](int score) {
        auto* pc = scene().findObjectOfType<MatchTokenMover>();
        // Only the first enabledCount entries are candidates; the rest of the array is still zero,
        // which is no token.
        const int token = MoveRules::chooseToken(*this, seat, {enabled.data(), enabledCount}, score,
                                                 store().view(keys().turnFor[0]), random());
        moveToken(seat, token, pc);
    };

    if (d == 6) {
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(seat, m); b && checkAndActivateNonEntryLinePlayers(point(m), d, *b, record(seat, m)))
                enabled[enabledCount++] = m;
        if (enabledCount == 0) return passTurn();
        if (computer) choose(6);
        return;
    }
    if (d > 6) return;

    if (runningCount >= 2) {
        // With tokens 1 and 3 running and a roll of 4, running holds 1 and 3; if only token 3 may
        // move, enabled holds just 3, and the computer chooses from that.
        for (size_t i = 0; i < runningCount; ++i) {
            const int m = running[i];
            if (auto* b = tokenButton(seat, m); b && checkAndActivateEntryLinePlayer(point(m), d, *b, record(seat, m)))
                enabled[enabledCount++] = m;
        }
        if (enabledCount == 0) return passTurn();
        if (computer) choose(d);
    } else if (runningCount == 1) {
        // A single running token leaves nothing to choose, so it moves without a press, for a
        // person too. The call passes the turn itself when the token may not move.
        if (auto* b = tokenButton(seat, running[0]))
            checkAndActivateAndMoveEntryLinePlayer(point(running[0]), d, *b, scene().findObjectOfType<MatchTokenMover>(),
                                                   record(seat, running[0]));
    } else {
        passTurn();
    }
}

void PlaySceneControllerRealTime::moveToken(int seat, int token, MatchTokenMover* pc) {
    Player& p = record(seat, token);
    if (auto* b = tokenButton(seat, token))
        checkActivateMoveNonEntryLineComp({p.currentPositionX, p.currentPositionY, 0}, store().getInt(keys().diceScore[0]),
                                          *b, p, pc);
}

bool PlaySceneControllerRealTime::checkAndActivateNonEntryLinePlayers(engine::Vec3 point, int, engine::Button& button,
        Player& player) {
    // The score argument is not read: ActivatePlayers comes here only on a 6, so 6 is what the
    // rules are asked about.
    return MoveRules::activateIfMayMove(*this, point.x, point.y, 6, button, player);
}

bool PlaySceneControllerRealTime::checkAndActivateEntryLinePlayer(engine::Vec3 point, int d, engine::Button& button, Player& player) {
    return MoveRules::activateIfMayMove(*this, point.x, point.y, d, button, player);
}

void PlaySceneControllerRealTime::checkAndActivateAndMoveEntryLinePlayer(engine::Vec3 point, int d,
                                                                         engine::Button& button, MatchTokenMover* pc,
                                                                         Player& player) {
    if (player.isCompeleted) return;
    const int q = Seats::seatOfToken(player.name);
    const bool mayMove = MoveRules::mayMoveBelowSix(*this, point.x, point.y, d, q);
    if (mayMove) {
        button.interactable = true;
        if (pc) pc->moveByRoll(button, Origin::LocalUser);
    } else if (q != 0) {
        // The caller gets no result back, so the turn has to be passed here when the move is not
        // allowed.
        passTurn();
    }
}

// Point and score are not read, because ActivatePlayers enabled the token only after the rules
// allowed the move. Just a completed token or a name without a seat is refused here.
void PlaySceneControllerRealTime::checkActivateMoveNonEntryLineComp(engine::Vec3, int, engine::Button& button,
                                                                    Player& player, MatchTokenMover* pc) {
    if (player.isCompeleted || Seats::seatOfToken(player.name) == 0) return;
    button.interactable = true;
    if (pc) pc->moveByRoll(button, Origin::Computer);
}

std::string PlaySceneControllerRealTime::getAfterMovePositionAndLogicForComp(const Player& p, int score) {
    return MoveRules::kindName(MoveRules::rateMove(*this, p, score, store().view(keys().turnFor[0])));
}

}  // namespace game
