/*
 * Sets up a match and runs its turns: it offers the die to the seat on turn, finds the tokens that
 * a roll may move, and then requests a move or passes the turn. The turn and the score travel
 * through the key-value store, so steps that run later read them from there instead of taking
 * arguments. Rolls and turn changes go through the commands object, after which updateTurn has to
 * run for the new turn to be shown. Online, the local player sits at seat 1, the first turn waits
 * for the room to be seated, and one reusable countdown routine limits each turn.
 */
#include "game/match/play_scene_controller.hpp"

#include <cmath>
#include <limits>
#include <span>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "game/match/auto_move_countdown.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/game_controller.hpp"
#include "game/match/match_token_mover.hpp"
#include "game/match/move_rules.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/player_colors.hpp"
#include "game/shared/seats.hpp"

namespace game {

using namespace fields;

namespace {

// Null is accepted and ignored, so callers can pass a bar that the scene does not have.
void setActive(engine::GameObject* o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

// ---------------------------------------------------------------- family accessors

engine::GameObject* PlaySceneController::autoMoveBar(int seat) const { return this->*kAutoMoveBars[seat - 1]; }
// The seat indexes a table of member pointers from 0, so it must be 1..4; seat 0, used elsewhere
// for "no seat", would read before the table.
bool PlaySceneController::realUserLeft(int seat) const { return this->*kRealUserLeft[seat - 1]; }

int PlaySceneController::playersLeft() const {
    int left = 0;
    for (int s = 1; s <= 4; ++s) left += realUserLeft(s) ? 1 : 0;
    return left;
}

void PlaySceneController::rollStarted() {
    // Online the die can be tapped while an earlier turn display is still due; it must not
    // offer the die again during this roll.
    if (updateTurnIE && GameType::isOnline(store().view(keys().gameType))) stopRoutine(updateTurnIE);
    // Locking the dice and hiding the time bars here applies to local games too; only the
    // cancelled turn display above is limited to online play.
    disableOnlyAllDices();
    clearAutoMoveTimerBars();
}

const MatchKeys& PlaySceneController::keys() const {
    if (!keys_) keys_ = &MatchKeys::of(app());
    return *keys_;
}

// ---------------------------------------------------------------- set-up

void PlaySceneController::start() {
    auto& s = store();
    isTimerExpired = false;
    const MatchKeys& k = keys();
    // While this is "false", a turn display does not restart the countdown. The countdown sets it
    // to "true" on its first run, so the first turn shown online cannot start the timer before
    // play has begun.
    s.setString(k.isUpdateTurnCalledFromTurnChange, "false");

    m_orlaxo = scene().findObjectOfType<MatchRoomClient>();
    panelOpener2 = scene().findObjectOfType<PanelOpener2>();

    isUser2InitialDataSet = isUser3InitialDataSet = isUser4InitialDataSet = false;
    isOpenGamePlay = false;
    isGamePlayStarted = false;
    isMatchCalledOff = false;
    isRoomSeated = false;
    initialDataMessageConfirmed = false;
    registerMethod("hideTimeOutStripe", [this] { hideTimeOutStripe(); });
    isOnlineUser1Left = isOnlineUser2Left = isOnlineUser3Left = isOnlineUser4Left = false;
    // playersLeft counts these four flags, so clearing them makes a new match begin with nobody
    // gone.
    isRealUser1Left = isRealUser2Left = isRealUser3Left = isRealUser4Left = false;
    winner1 = "none";
    winner2 = "none";

    app().application().setKeepScreenOn(true);

    s.setString(k.lastMovedPlayerName, "none");
    makeTokenRecords();

    setTeams();

    s.setString(k.winningUser, "none");
    s.setString(k.winningUserPlayer, "none");
    s.setString(k.winningUser2, "none");
    s.setString(k.winningUserPlayer2, "none");

    layOutSeats(s.getInt("numOfPlayers"), s.getString("gameType"), true);

    gameController = scene().findObjectOfType<GameController>();

    // Only built here, not started: online play begins later, through startDelayBeforePlayingGame.
    delayBeforePlayingGameIE = engine::makeRoutine(delayBeforePlayingGame(), "delayBeforePlayingGame");

    const std::string gameType = s.getString("gameType");
    if (GameType::isOnline(gameType)) {
        // Both handles name the same routine. The countdown later compares autoMoveTimerIE with
        // itself to learn whether it is still the current timer, while autoMoveCountdown_ keeps
        // the original within reach.
        autoMoveTimerIE = autoMoveCountdown_ = engine::makeRoutine(autoMoveTimer([this] { onAutoMoveTimeOut(); }), "autoMoveTimer");
        s.setInt("autoMoveAttempts", 0);
        if (gameType == "OMP") CheckingKestovaOMP();
        else delayForCheckingKestovaPWF();
        // No turn is shown yet in online play: the room must connect and fill first, and
        // SetInitialTurnOrlaxo then stores the first turn and shows it.
        disableAllPlayers();
        disableAllAnimations();
    } else {
        updateTurn();
        disableAllPlayers();
    }

    if (q1StartPointPanel) {
        measureBoard();
        colourQuadrants(app().resources(), s.getString("playingUserColor"), s.getString("gameType"),
                        {engine::Color::white(), true,
                         {PlayerColors::tint(0), PlayerColors::tint(1), PlayerColors::tint(2), PlayerColors::tint(3)}});
    }
}

void PlaySceneController::setTeams() { assignTeams(store().getString("singleOrTeamGameType")); }

void PlaySceneController::setColors() { (void)store().getString("playingUserColor"); }

void PlaySceneController::disableAllAnimations() { disableDicesWithoutActivation(); }

// ---------------------------------------------------------------- turn cycle

void PlaySceneController::updateTurn() { updateTurnIE = startRoutine(delayForUpdatingTurn(), "delayForUpdatingTurn"); }

engine::Routine PlaySceneController::delayForUpdatingTurn() {
    // Against the computer each turn display waits 0.4 s, which also spaces out the computer's
    // rolls, since delayUpdateTurn makes them. Other game types ask for no delay.
    co_await engine::wait(store().is(keys().gameType, "vsComp") ? 0.4f : 0.0f);
    delayUpdateTurn();
}

// Offers the die to the seat stored as on turn and marks that seat. It reads the turn when it
// runs, not when it was scheduled, so the turn must be stored before the display comes due.
void PlaySceneController::delayUpdateTurn() {
    const MatchKeys& k = keys();
    const int s = Seats::number(store().view(k.turnFor[0]));
    const auto gameType = store().view(k.gameType);
    const bool vsComp = gameType == "vsComp";
    const bool online = GameType::isOnline(gameType);

    auto showTurn = [&] { showTurnMarkers(s, engine::Color::white()); };

    // The turn's seat and the game type stay as read above: nothing in between writes them.
    if (!online) {
        // Seat 0 means that no seat is on turn. The dice and markers stay as they are, and
        // rollForComputer turns seat 0 away as well, so no roll follows.
        if (s == 0) {
            if (vsComp) rollForComputer(s, true, store().getInt(k.numOfPlayers));
            return;
        }
        // Exactly one die is offered: with s = 3, die 3 becomes interactable and dice 1, 2 and 4
        // are locked.
        for (int n = 1; n <= 4; ++n)
            if (auto* d = dice(n)) d->interactable = n == s;
        showTurn();
        // Seats 2 to 4 roll at once here; seat 1 is refused inside rollForComputer, so the human
        // still has to tap the die.
        if (vsComp) rollForComputer(s, true, store().getInt(k.numOfPlayers));
        return;
    }

    if (s != 0) {
        // Only die 1 can be tapped online, because seat 1 is this device's own player. The other
        // seats' rolls arrive from their peers, so their dice stay locked even on their turns.
        if (auto* d = dice(1)) d->interactable = s == 1;
        for (int n = 2; n <= 4; ++n)
            if (auto* d = dice(n)) d->interactable = false;
        showTurn();
    }
    // This runs even when no seat is on turn; the countdown handles seat 0 itself.
    if (store().is(k.isUpdateTurnCalledFromTurnChange, "true")) restartAutoMoveTimer();
}

// Rolls for the seat on turn without a tap. Unlike in a game against the computer, seat 1 is
// included online, so the local player's own roll can be made this way too.
void PlaySceneController::checkAutoMovementForComp() {
    const MatchKeys& k = keys();
    const auto gameType = store().view(k.gameType);
    const bool vsComp = gameType == "vsComp";
    if (!vsComp && !GameType::isOnline(gameType)) return;
    const int players = store().getInt(k.numOfPlayers);
    rollForComputer(Seats::number(store().view(k.turnFor[0])), vsComp, players);
}

void PlaySceneController::rollForComputer(int s, bool vsComp, int players) {
    if (players < 2 || players > 4) return;
    // With s = 1 a game against the computer stops here, while an online game goes on to roll for
    // seat 1.
    if (s == 0 || (s == 1 && vsComp)) return;
    commands_.roll(s, Origin::Computer);
}

void PlaySceneController::disableDicesWithoutActivation() {
    disableOnlyAllDices();
    showTurnMarkers(0, engine::Color::white());
}

void PlaySceneController::disableAllDices() {
    stopAutoMoveTimer();
    disableDicesWithoutActivation();
    // This also cancels a turn display that is still due, so a new turn has to be shown after this
    // call, not before it.
    stopAllRoutines();
    // The time-out banner's closing belongs to no turn: cut short here, it would leave the
    // banner up, so it ends now.
    if (timeOutStripeClosing_ && !timeOutStripeClosing_->done()) startRoutine(timeOutStripeClosing_);
}

void PlaySceneController::changeTurn() { changeTurnMain(); }

void PlaySceneController::changeTurnMain() {
    auto& s = store();
    const MatchKeys& k = keys();
    const auto gameType = s.view(k.gameType);
    const bool online = GameType::isOnline(gameType);
    if (gameType != "vsUser" && gameType != "vsComp" && !online) return;
    const int players = s.getInt(k.numOfPlayers);
    if (players < 2 || players > 4) return;

    // A result of 0 means there is no seat to pass to, and the stored turn stays. The change is
    // only entered here; showing it is left to the caller, as passTurn does with updateTurn.
    if (const int next = MoveRules::nextTurn(s, k, *this, players)) commands_.changeTurn(next, Origin::Computer);
}

void PlaySceneController::setPrevTurnAndScores() {
    auto& s = store();
    const MatchKeys& k = keys();
    // The two turn texts are copied into strings first, because the views look into the same store
    // that shiftHistory is handed.
    MoveRules::shiftHistory(s, k, std::string(s.view(k.turnFor[0])), std::string(s.view(k.turnFor[1])),
                            s.getInt(k.diceScore[0]), s.getInt(k.diceScore[1]));
}

// ---------------------------------------------------------------- online seats

std::string PlaySceneController::getOnlineTurnForUser3Players(const std::string& turnForParticipantId) {
    return std::string(Seats::name(onlineSeatNumber(turnForParticipantId, 3)));
}

std::string PlaySceneController::getOnlineTurnForUser4Players(const std::string& turnForParticipantId) {
    return std::string(Seats::name(onlineSeatNumber(turnForParticipantId, 4)));
}

int PlaySceneController::onlineSeatNumber(const std::string& participantId, int players) {
    return onlineSeatNumber(app().state<AppState>().allUsers, participantId, players);
}

int PlaySceneController::onlineSeatNumber(const std::vector<std::string>& members, const std::string& participantId,
                                          int players) const {
    // Outside online play, or without a room client, there are no room places to go by, so every
    // participant maps to seat 1.
    if (!seatsByRoom()) return 1;
    return OnlineSeats::seatNumber(members, myId, participantId, players);
}

bool PlaySceneController::seatsByRoom() const { return GameType::isOnline(store().view(keys().gameType)) && m_orlaxo; }

// Both show the connecting overlay and ask the room client to connect a second later.
void PlaySceneController::CheckingKestovaOMP() {
    if (panelOpener2) panelOpener2->OpenConnectingToServerPanel();
    const std::string gameType = store().getString("gameType");
    if (GameType::isOnline(gameType)) startRoutine(delayForInitializingServer(), "delayForInitializingServer");
}

void PlaySceneController::delayForCheckingKestovaPWF() {
    if (panelOpener2) panelOpener2->OpenConnectingToServerPanel();
    startRoutine(delayForInitializingServer(), "delayForInitializingServer");
}

engine::Routine PlaySceneController::delayForInitializingServer() {
    co_await engine::wait(1.0f);
    // The room client is checked after the wait, when it is used, and a scene without one simply
    // never connects.
    if (m_orlaxo) m_orlaxo->startRetryConnect(false);
}

void PlaySceneController::setInitialTurn() {
    if (GameType::isOnline(store().view(keys().gameType))) SetInitialTurnOrlaxo();
}

// Stores which seat, as seen from this device, belongs to the room's first member, then shows that
// turn. Each device has its own player at seat 1, so the stored text differs between devices while
// naming the same person.
void PlaySceneController::SetInitialTurnOrlaxo() {
    const auto& members = app().state<AppState>().allUsers;
    const int players = store().getInt(keys().numOfPlayers);
    if (players >= 2 && players <= 4) {
        const std::string first = members.empty() ? std::string() : members[0];
        std::string seat;
        // Two players sit at seats 1 and 3. With members A and B, A's device stores "user1" and
        // B's stores "user3", and both mean that A begins. A device whose id matches neither
        // member stores an empty turn.
        if (players == 4) seat = getOnlineTurnForUser4Players(first);
        else if (players == 3) seat = getOnlineTurnForUser3Players(first);
        else if (!first.empty() && first == myId) seat = "user1";
        else if (members.size() > 1 && members[1] == myId) seat = "user3";
        store().setString(keys().turnFor[0], seat);
        updateTurn();
    }
    // The initial data goes out whatever the player count, even when no first turn was set.
    SendInitialDataMessage();
}

void PlaySceneController::leaveRoom() {
    if (m_orlaxo) m_orlaxo->leaveRoom();
}

void PlaySceneController::startGame() {
    if (m_orlaxo && store().is("gameType", "PWF")) m_orlaxo->SendStartGameMessage();
}

// ---------------------------------------------------------------- online turn timer

// One frame serves every turn: a restart resumes it at its wait, and it then runs the
// countdown again from the top.
engine::Routine PlaySceneController::autoMoveTimer(std::function<void()> onTimeOutRes) {
    // Used after the time-out to tell whether this routine is still the current timer, and to tie
    // the bar's fill to it.
    engine::RoutineState* const self = (co_await engine::thisRoutine()).get();
    for (;;) {
        // The restart count is noted at the top of each run. If it has changed after a wait, the
        // routine was woken by a restart and not by its tick, so it begins a new run instead of
        // counting on. Each wait below therefore needs this check before anything else happens.
        const unsigned restarts = autoMoveRestarts_;
        auto restarted = [&] { return autoMoveRestarts_ != restarts; };
        // From now on each online turn display restarts this countdown.
        store().setString(keys().isUpdateTurnCalledFromTurnChange, "true");
        isTimerExpired = false;
        autoMoveTimeLimit = AutoMoveCountdown::kTimeLimit;
        const int s = Seats::number(store().view(keys().turnFor[0]));
        engine::GameObject* bar = autoMoveBar(s == 0 ? 1 : s);
        if (s != 0)
            for (int n = 1; n <= 4; ++n) setActive(autoMoveBar(n), n == s);
        engine::Image* img = bar ? bar->get<engine::Image>() : nullptr;
        if (img) {
            img->color = {0, 1, 0, 1};
            img->setFillAmount(1);
        }
        const auto& fills = AutoMoveCountdown::fills();
        const std::size_t red = AutoMoveCountdown::firstRed();
        const engine::RoutineScheduler& routines = scene().routines();
        const double tick = AutoMoveCountdown::kTick;
        const engine::Clock& clock = app().clock();
        const uint64_t start = routines.frame();
        // The second argument is a time safely past the end of the countdown. A tick's wait may
        // overrun by up to one clock step, so n ticks take at most n * (tick + step), and one
        // second is added. For example, 100 ticks of 0.1 s with a step of 0.02 s give 100 * 0.12 +
        // 1 = 13 s ahead. A result of 0 selects the tick-by-tick path.
        const uint64_t framesPerTick = clock.framesOfWait(tick, routines.time() + static_cast<double>(fills.size()) * (tick + clock.step()) + 1);
        if (framesPerTick == 0) {
            // Frames come when they come: a wait per tick.
            for (std::size_t k = 0; k < fills.size() && !restarted(); ++k) {
                if (img) {
                    img->setFillAmount(fills[k]);
                    if (k >= red) img->color = {1, 0, 0, 1};
                }
                co_await engine::wait(AutoMoveCountdown::kTick);
            }
            // The loop also ends early on a restart, so this check keeps a restart from being
            // taken for a time-out.
            if (restarted()) continue;
        } else {
            // Tick k's step comes k * framesPerTick frames in: the bar follows them, and the
            // routine wakes only to turn it red and at the end.
            auto untilTick = [&](std::size_t k) {
                // Each wait is measured from the start frame, not from the previous wait, so
                // rounding cannot add up. With start 1000 and 5 frames per tick, tick 20 is due at
                // frame 1100.
                return engine::waitPrecisely(clock.timeOfFrame(start + k * framesPerTick) - routines.time());
            };
            if (img) {
                // The bar works out its own fill from the frame number, which spares the routine a
                // wake-up per tick. The image is remembered so that code outside this routine can
                // reach the bar being driven.
                img->setFillSteps(AutoMoveCountdown::fillSource(engine::RoutineHandle(self), start, framesPerTick));
                autoMoveFill_ = img;
            }
            if (red < fills.size()) {
                // If the first red tick is 0 there is nothing to wait for and the bar turns red at
                // once; if it lies past the last tick, the bar never turns red.
                if (red > 0) {
                    co_await untilTick(red);
                    if (restarted()) continue;
                }
                if (img) img->color = {1, 0, 0, 1};
            }
            co_await untilTick(fills.size());
            if (restarted()) continue;
            if (img) img->setFillAmount(fills.back());
        }
        // The callback may stop this timer, restart it or put another routine in its place, so the
        // state tested below has to be read after the call.
        onTimeOutRes();
        // Stopped by the time-out, it waits for the next restart; otherwise it ends, as it
        // does when the timer has moved on to another routine.
        if (autoMoveTimerIE.get() != self || self->isScheduled()) co_return;
        // An endless wait keeps the frame alive for reuse: a restart wakes it, and the loop then
        // starts a fresh countdown.
        co_await engine::waitPrecisely(std::numeric_limits<double>::infinity());
    }
}

void PlaySceneController::clearAutoMoveTimerBars() {
    for (int n = 1; n <= 4; ++n) setActive(autoMoveBar(n), false);
}

// ---------------------------------------------------------------- move choice

void PlaySceneController::ActivatePlayers() {
    const int s = Seats::number(store().view(keys().turnFor[0]));
    // Seat 1 chooses its own token unless the turn timer has run out, in which case the choice is
    // made for it.
    if (s == 1) return activateSeat(1, isTimerExpired);
    const auto gameType = store().view(keys().gameType);
    if (s >= 2 && gameType == "vsUser") return activateSeat(s, isTimerExpired);
    // Computer seats always choose automatically. An online game matches neither this case nor the
    // one above for seats 2 to 4, because those tokens are moved by their peers' messages.
    if (s >= 2 && gameType == "vsComp") return activateSeat(s, true);
}

// Ends a turn in which no token moves. The order matters: the old seat's tokens are locked first,
// and changeTurn must store the next turn before updateTurn schedules its display.
void PlaySceneController::passTurn() {
    store().setString(keys().lastMovedPlayerName, "none");
    disableAllPlayers();
    changeTurn();
    updateTurn();
}

// Sorts out what the stored score allows this seat: a six tries all four tokens, a lower score
// only those already running. If none may move, the turn passes; otherwise the movable tokens are
// enabled and, when `automatic` is set, one of them is chosen and moved.
void PlaySceneController::activateSeat(int seat, bool automatic) {
    const int d = store().getInt(keys().diceScore[0]);
    auto point = [&](int m) { return engine::Vec3{record(seat, m).currentPositionX, record(seat, m).currentPositionY, 0}; };
    std::array<int, 4> running{};
    size_t runningCount = 0;
    for (int m = 1; m <= 4; ++m)
        if (record(seat, m).isRunning) running[runningCount++] = m;
    std::array<int, 4> enabled{};
    size_t enabledCount = 0;

    if (d == 6) {
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(seat, m); b && checkAndActivateNonEntryLinePlayers(point(m), d, *b, record(seat, m)))
                enabled[enabledCount++] = m;
        // Both ways of playing pass the turn here, so chooseAutomatically is never given an empty
        // list.
        if (enabledCount == 0) return passTurn();
        auto* pc = scene().findObjectOfType<MatchTokenMover>();
        // Without `automatic` the method ends with the tokens enabled, and the move waits for the
        // player to press one.
        if (automatic) chooseAutomatically(seat, {enabled.data(), enabledCount}, 6, pc);
        return;
    }
    if (d >= 7) return;

    // With tokens 2 and 4 running and a score of 3, `running` starts {2, 4}. If only token 4 may
    // move, `enabled` starts {4} with a count of 1, and a player choosing by hand still has to
    // press it.
    if (runningCount >= 2) {
        for (size_t i = 0; i < runningCount; ++i) {
            const int m = running[i];
            if (auto* b = tokenButton(seat, m); b && checkAndActivateEntryLinePlayer(point(m), d, *b, record(seat, m)))
                enabled[enabledCount++] = m;
        }
        if (enabledCount == 0) return passTurn();
        if (automatic)
            chooseAutomatically(seat, {enabled.data(), enabledCount}, d, scene().findObjectOfType<MatchTokenMover>());
    } else if (runningCount == 1) {
        // A single running token leaves nothing to choose, so it moves by itself even for a human
        // player, or the turn passes if it cannot move.
        auto* pc = scene().findObjectOfType<MatchTokenMover>();
        if (auto* b = tokenButton(seat, running[0]))
            checkAndActivateAndMoveEntryLinePlayer(point(running[0]), d, *b, pc, record(seat, running[0]));
    } else {
        // With no token running and a score below six, nothing can move.
        passTurn();
    }
}

void PlaySceneController::chooseAutomatically(int seat, std::span<const int> enabled, int score, MatchTokenMover* pc) {
    // The choice is a token number of 1..4 taken from `enabled`, not an index into that list.
    moveToken(seat, MoveRules::chooseToken(*this, seat, enabled, score, store().view(keys().turnFor[0]), random()), pc);
}

void PlaySceneController::moveToken(int seat, int token, MatchTokenMover* pc) {
    Player& p = record(seat, token);
    if (auto* b = tokenButton(seat, token))
        checkActivateMoveNonEntryLineComp({p.currentPositionX, p.currentPositionY, 0}, store().getInt(keys().diceScore[0]), *b, p, pc);
}

void PlaySceneController::requestMove(MatchTokenMover* pc, engine::Button& button) {
    // A set moveRequest takes over the move completely and is called even with a null mover.
    // Without it, a null mover means that nothing moves.
    if (moveRequest) moveRequest(pc, button);
    else if (pc) pc->moveByRoll(button, Origin::Computer);
}

bool PlaySceneController::checkAndActivateNonEntryLinePlayers(engine::Vec3 point, int, engine::Button& button,
        Player& player) {
    // The score passed on is always 6, whatever the caller gives; activateSeat comes here only on
    // a six.
    return MoveRules::activateIfMayMove(*this, point.x, point.y, 6, button, player);
}

bool PlaySceneController::checkAndActivateEntryLinePlayer(engine::Vec3 point, int d, engine::Button& button, Player& player) {
    return MoveRules::activateIfMayMove(*this, point.x, point.y, d, button, player);
}

void PlaySceneController::checkAndActivateAndMoveEntryLinePlayer(engine::Vec3 point, int d, engine::Button& button,
                                                                 MatchTokenMover* pc, Player& player) {
    if (player.isCompeleted) return;
    // Tests and moves in one step, unlike the two methods above, which only enable the button. The
    // seat is derived from the token's name, so the record must carry its proper name.
    if (MoveRules::mayMoveBelowSix(*this, point.x, point.y, d, Seats::seatOfToken(player.name))) {
        button.interactable = true;
        requestMove(pc, button);
    } else {
        passTurn();
    }
}

void PlaySceneController::checkActivateMoveNonEntryLineComp(engine::Vec3, int, engine::Button& button, Player& player,
                                                            MatchTokenMover* pc) {
    // No check is made here that the score fits the token: moveToken passes one already picked
    // from the enabled tokens. A token that has finished is left alone.
    if (player.isCompeleted) return;
    button.interactable = true;
    requestMove(pc, button);
}

std::string PlaySceneController::getAfterMovePositionAndLogicForComp(const Player& p, int s) {
    // Only rates the move and returns the name of its kind; nothing is moved. The rating depends
    // on the stored turn as well as on the token and score.
    return MoveRules::kindName(MoveRules::rateMove(*this, p, s, store().view(keys().turnFor[0])));
}

}  // namespace game
