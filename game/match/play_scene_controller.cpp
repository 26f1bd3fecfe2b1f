#include "game/match/play_scene_controller.hpp"

#include <cmath>
#include <span>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/game_controller.hpp"
#include "game/match/match_token_mover.hpp"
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

const char* const kArrowDirections[4] = {"up", "right", "down", "left"};

void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = text;
}

void setActive(engine::GameObject* o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

// ---------------------------------------------------------------- family accessors

engine::Button* PlaySceneController::tokenButton(int q, int m) const { return this->*kTokenButtons[q - 1][m - 1]; }
engine::Button* PlaySceneController::dice(int seat) const { return this->*kDice[seat - 1]; }
engine::GameObject* PlaySceneController::turnArrow(int seat) const { return this->*kTurnArrows[seat - 1]; }
engine::GameObject* PlaySceneController::panel(int seat) const { return this->*kPanels[seat - 1]; }
engine::GameObject* PlaySceneController::diceContainer(int seat) const { return this->*kDiceContainers[seat - 1]; }
engine::GameObject* PlaySceneController::heading(int seat) const { return this->*kHeadings[seat - 1]; }
engine::GameObject* PlaySceneController::autoMoveBar(int seat) const { return this->*kAutoMoveBars[seat - 1]; }
bool PlaySceneController::realUserLeft(int seat) const { return this->*kRealUserLeft[seat - 1]; }

engine::Animator* PlaySceneController::panelAnimator(int seat) const {
    engine::GameObject* p = panel(seat);
    return p ? p->get<engine::Animator>() : nullptr;
}

engine::Image* PlaySceneController::panelImage(int seat) const {
    engine::GameObject* p = panel(seat);
    return p ? p->get<engine::Image>() : nullptr;
}

std::array<HitRect, 5> PlaySceneController::homeColumnRects(int q) const {
    std::array<HitRect, 5> out;
    for (int k = 0; k < 5; ++k) out[k] = this->*kHomeRects[q - 1][k];
    return out;
}

std::string PlaySceneController::spritePath(const std::string& path) const {
    const auto* r = app().resources().load(path);
    return r ? r->path : std::string();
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
    s.setString(k.isUpdateTurnCalledFromTurnChange, "false");

    m_orlaxo = scene().findObjectOfType<MatchRoomClient>();
    panelOpener2 = scene().findObjectOfType<PanelOpener2>();

    isUser2InitialDataSet = isUser3InitialDataSet = isUser4InitialDataSet = false;
    isOpenGamePlay = false;
    isGamePlayStarted = false;
    isRoomSeated = false;
    initialDataMessageConfirmed = false;
    registerMethod("hideTimeOutStripe", [this] { hideTimeOutStripe(); });
    isOnlineUser1Left = isOnlineUser2Left = isOnlineUser3Left = isOnlineUser4Left = false;
    isRealUser1Left = isRealUser2Left = isRealUser3Left = isRealUser4Left = false;
    winner1 = "none";
    winner2 = "none";

    app().application().setKeepScreenOn(true);

    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(q, m)) {
                this->*kInitialX[q - 1][m - 1] = b->transform().position.x;
                this->*kInitialY[q - 1][m - 1] = b->transform().position.y;
            }

    s.setString(k.lastMovedPlayerName, "none");

    dummyPlayer = std::make_shared<Player>("dummyPlayer", 0.f, 0.f, 0, 0, 0, false, false, false, false, 0.f, 0.f,
                                           false, false, 0.f, 0.f, 0.f, "none", 0);
    allPlayers[0] = dummyPlayer;
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m) {
            auto p = std::make_shared<Player>(Seats::tokenName(q, m), 0.f, 0.f, 0, 0, 0,
                                              false, false, false, false, this->*kInitialX[q - 1][m - 1],
                                              this->*kInitialY[q - 1][m - 1], false, false, 0.f, 0.f, 0.f, "none", 0);
            this->*kTokenRecords[q - 1][m - 1] = p;
            allPlayers[4 * (q - 1) + m] = p;
        }

    setTeams();

    s.setString(k.winningUser, "none");
    s.setString(k.winningUserPlayer, "none");
    s.setString(k.winningUser2, "none");
    s.setString(k.winningUserPlayer2, "none");

    layOutSeats();

    gameController = scene().findObjectOfType<GameController>();

    delayBeforePlayingGameIE = engine::makeRoutine(delayBeforePlayingGame(), "delayBeforePlayingGame");

    const std::string gameType = s.getString("gameType");
    if (GameType::isOnline(gameType)) {
        autoMoveTimerIE = engine::makeRoutine(autoMoveTimer([this] { onAutoMoveTimeOut(); }), "autoMoveTimer");
        s.setInt("autoMoveAttempts", 0);
        if (gameType == "OMP") CheckingKestovaOMP();
        else delayForCheckingKestovaPWF();
        disableAllPlayers();
        disableAllAnimations();
    } else {
        updateTurn();
        disableAllPlayers();
    }

    if (q1StartPointPanel) {
        measureBoard();
        colourQuadrants();
    }
}

void PlaySceneController::setTeams() {
    const std::string kind = store().getString("singleOrTeamGameType");
    int teams[4];
    if (kind == "single" || kind == "none") {
        teams[0] = 1, teams[1] = 2, teams[2] = 3, teams[3] = 4;
    } else if (kind == "team") {
        teams[0] = 1, teams[1] = 2, teams[2] = 1, teams[3] = 2;
    } else {
        return;
    }
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m)
            if (auto& p = this->*kTokenRecords[q - 1][m - 1]) p->team = teams[q - 1];
}

void PlaySceneController::layOutSeats() {
    const int players = store().getInt("numOfPlayers");
    const std::string gameType = store().getString("gameType");
    if (players < 2 || players > 4) return;

    auto showSeat = [&](int seat, bool shown) {
        setActive(diceContainer(seat), shown);
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(seat, m)) b->gameObject().setActive(shown);
    };
    auto label = [&](int seat, const std::string& text) { setText(heading(seat), text); };

    if (players == 4) {
        for (int n = 1; n <= 4; ++n) showSeat(n, true);
        if (gameType == "vsUser" || GameType::isOnline(gameType)) {
            for (int n = 1; n <= 4; ++n) label(n, "Player" + std::to_string(n));
        } else if (gameType == "vsComp") {
            label(1, "You"), label(2, "Computer1"), label(3, "Computer2"), label(4, "Computer3");
        }
    } else if (players == 3) {
        for (int n = 1; n <= 3; ++n) showSeat(n, true);
        showSeat(4, false);
        setActive(heading(4), false);
        if (gameType == "vsUser") {
            for (int n = 1; n <= 3; ++n) label(n, "Player" + std::to_string(n));
        } else if (gameType == "vsComp") {
            label(1, "You"), label(2, "Computer1"), label(3, "Computer2");
        } else if (GameType::isOnline(gameType)) {
            for (int n = 1; n <= 3; ++n) label(n, "");
            setActive(heading(4), true);
            label(4, "");
            showSeat(4, true);
        }
    } else {
        showSeat(1, true), showSeat(3, true);
        showSeat(2, false), showSeat(4, false);
        setActive(heading(2), false);
        setActive(heading(4), false);
        if (gameType == "vsUser" || GameType::isOnline(gameType)) {
            label(1, "Player1"), label(3, "Player2");
        } else if (gameType == "vsComp") {
            label(1, "You"), label(3, "Computer");
        }
    }
}

void PlaySceneController::measureBoard() {
    for (int k = 0; k < kMarkerKinds; ++k)
        for (int q = 0; q < 4; ++q) {
            const auto& f = kMarkers[k][q];
            if (auto* marker = this->*f.panel) {
                this->*f.x = marker->transform().position.x;
                this->*f.y = marker->transform().position.y;
            }
        }
    const engine::Vec2 size = q1StartPointPanel->rect().size();
    const float w = size.x, hgt = size.y;
    const float h = 0.5f * std::sqrt(w * w + hgt * hgt);
    const Marker homeKinds[5] = {EntrySecondPoint, EntryThirdPoint, EntryFourthPoint, EntryFifthPoint, EntryCornerPoint};
    for (int q = 0; q < 4; ++q) {
        const auto& arrow = kMarkers[EntryArrowPoint][q];
        this->*kArrowRects[q] = HitRect::ofPoint(this->*arrow.x, this->*arrow.y, w, hgt, h);
        for (int k = 0; k < 5; ++k) {
            const auto& f = kMarkers[homeKinds[k]][q];
            this->*kHomeRects[q][k] = HitRect::ofPoint(this->*f.x, this->*f.y, w, hgt, h);
        }
    }
}

void PlaySceneController::colourQuadrants() {
    const std::string first = store().getString("playingUserColor");
    const std::string gameType = store().getString("gameType");
    const int start = PlayerColors::indexOf(first);

    const std::string* faces[4] = {&red1, &blue1, &green1, &yellow1};
    const std::string* panelControllers[4] = {&redAnimatorController, &blueAnimatorController,
                                              &greenAnimatorController, &yellowAnimatorController};
    auto setSprite = [&](engine::GameObject* o, const std::string& path) {
        if (!o) return;
        if (auto* img = o->get<engine::Image>()) img->sprite = spritePath(path);
    };

    for (int q = 1; q <= 4; ++q) {
        bool complete = true;
        for (int m = 1; m <= 4; ++m) complete = complete && tokenButton(q, m);
        if (!complete) continue;

        if (start >= 0) {
            const int ci = PlayerColors::ofSeat(start, q);
            auto sprite = [ci](std::string_view suffix) { return PlayerColors::sprite(ci, suffix); };
            this->*kSelectedSprites[q - 1] = *faces[ci];
            this->*kDisabledColors[q - 1] = PlayerColors::tint(ci);
            for (int m = 1; m <= 4; ++m) setSprite(this->*kCircles[q - 1][m - 1], sprite("circle"));
            setSprite(panel(q), sprite("_square"));
            setSprite(this->*kEntryArrowImages[q - 1], sprite(std::string("arrow") + kArrowDirections[q - 1]));
            setSprite(this->*kCentres[q - 1], sprite("center"));
            for (Marker k : {StartPoint, EntrySecondPoint, EntryThirdPoint, EntryFourthPoint, EntryFifthPoint,
                             EntryCornerPoint})
                setSprite(this->*kMarkers[k][q - 1].panel, sprite("_square"));
            if (auto* picture = this->*kProfileImages[q - 1]) {
                if (auto* raw = picture->get<engine::RawImage>()) {
                    if (q == 1 || gameType == "vsUser") raw->texture = spritePath(sprite("_profile"));
                    else if (gameType == "vsComp") raw->texture = spritePath(sprite("_comp"));
                }
            }
            if (auto* p = panel(q))
                if (auto* a = p->get<engine::Animator>()) a->controller = *panelControllers[ci];
            for (int m = 1; m <= 4; ++m)
                if (auto* a = tokenButton(q, m)->gameObject().get<engine::Animator>())
                    a->controller = this->*kTokenAnimators[ci][m - 1];
        }
        for (int m = 1; m <= 4; ++m) {
            engine::Button* b = tokenButton(q, m);
            engine::Image* img = b->gameObject().get<engine::Image>();
            this->*kTokenImages[q - 1][m - 1] = img;
            if (img) img->sprite = this->*kSelectedSprites[q - 1];
            b->colors.normalColor = engine::Color::white();
            b->colors.disabledColor = this->*kDisabledColors[q - 1];
        }
    }
}

void PlaySceneController::setColors() { (void)store().getString("playingUserColor"); }

void PlaySceneController::disableAllPlayers() {
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(q, m)) b->interactable = false;
}

void PlaySceneController::disableAllAnimations() { disableDicesWithoutActivation(); }

// ---------------------------------------------------------------- turn cycle

void PlaySceneController::updateTurn() { startRoutine(delayForUpdatingTurn(), "delayForUpdatingTurn"); }

engine::Routine PlaySceneController::delayForUpdatingTurn() {
    co_await engine::wait(store().is(keys().gameType, "vsComp") ? 0.4f : 0.0f);
    delayUpdateTurn();
}

void PlaySceneController::delayUpdateTurn() {
    const MatchKeys& k = keys();
    const int s = Seats::number(store().view(k.turnFor[0]));
    const auto gameType = store().view(k.gameType);
    const bool vsComp = gameType == "vsComp";
    const bool online = GameType::isOnline(gameType);

    auto showTurn = [&] {
        for (int n = 1; n <= 4; ++n) {
            setActive(turnArrow(n), n == s);
            if (auto* a = panelAnimator(n)) a->enabled = n == s;
        }
        for (int n = 1; n <= 4; ++n)
            if (auto* img = panelImage(n)) img->color = engine::Color::white();
    };

    // The turn's seat and the game type stay as read above: nothing in between writes them.
    if (!online) {
        if (s == 0) {
            if (vsComp) rollForComputer(s, true, store().getInt(k.numOfPlayers));
            return;
        }
        for (int n = 1; n <= 4; ++n)
            if (auto* d = dice(n)) d->interactable = n == s;
        showTurn();
        if (vsComp) rollForComputer(s, true, store().getInt(k.numOfPlayers));
        return;
    }

    if (s != 0) {
        if (auto* d = dice(1)) d->interactable = s == 1;
        for (int n = 2; n <= 4; ++n)
            if (auto* d = dice(n)) d->interactable = false;
        showTurn();
    }
    if (store().is(k.isUpdateTurnCalledFromTurnChange, "true")) {
        if (autoMoveTimerIE) stopRoutine(autoMoveTimerIE);
        autoMoveTimerIE = engine::makeRoutine(autoMoveTimer([this] { onAutoMoveTimeOut(); }), "autoMoveTimer");
        startRoutine(autoMoveTimerIE);
    }
}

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
    if (s == 0 || (s == 1 && vsComp)) return;
    commands_.roll(s, Origin::Computer);
}

void PlaySceneController::disableOnlyAllDices() {
    for (int n = 1; n <= 4; ++n)
        if (auto* d = dice(n)) d->interactable = false;
}

void PlaySceneController::disableDicesWithoutActivation() {
    disableOnlyAllDices();
    for (int n = 1; n <= 4; ++n) {
        setActive(turnArrow(n), false);
        if (auto* a = panelAnimator(n)) a->enabled = false;
        if (auto* img = panelImage(n)) img->color = engine::Color::white();
    }
}

void PlaySceneController::disableAllDices() {
    if (autoMoveTimerIE) stopRoutine(autoMoveTimerIE);
    disableDicesWithoutActivation();
    stopAllRoutines();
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

    // Copies: the turn keys are rewritten below.
    const std::string U(s.view(k.turnFor[0]));
    const int u = Seats::number(U);
    static constexpr int kRing2[] = {1, 3}, kRing3[] = {1, 2, 3}, kRing4[] = {1, 2, 3, 4};
    const std::span<const int> ring = players == 2 ? std::span<const int>(kRing2)
                                      : players == 3 ? std::span<const int>(kRing3)
                                                     : std::span<const int>(kRing4);
    int at = -1;
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == u) at = static_cast<int>(i);
    if (at < 0) return;
    const int nextSeat = ring[(at + 1) % ring.size()];

    const int d = s.getInt(k.diceScore[0]), d1 = s.getInt(k.diceScore[1]);
    const std::string P(s.view(k.turnFor[1]));
    const auto lastMoved = s.view(k.lastMovedPlayerName);
    const auto& rec = allPlayers[Seats::tokenIndex(lastMoved)];
    // The rest is read only where the rule needs it.
    auto moved = [&] { return lastMoved != "none"; };
    auto home = [&] { return rec && rec->isCompeleted; };
    auto captured = [&] { return s.is(k.isLastPlayerDied, "true") && s.is(k.lastPlayerDiedByUser, U); };
    auto d2 = [&] { return s.getInt(k.diceScore[2]); };
    auto PPisU = [&] { return s.is(k.turnFor[2], U); };

    int next;
    if (home()) next = u;
    else if (captured()) next = u;
    else if (d != 6) next = nextSeat;
    else if (d1 == 6 && P == U && d2() == 6 && PPisU()) next = nextSeat;
    else if (d1 == 6 && P == U) next = u;
    else if (moved()) next = u;
    else if (d1 == 0 && d2() == 0) next = u;
    else next = nextSeat;

    shiftTurnHistory(U, P, d, d1);
    commands_.changeTurn(next, Origin::Computer);
}

void PlaySceneController::setPrevTurnAndScores() {
    auto& s = store();
    const MatchKeys& k = keys();
    shiftTurnHistory(std::string(s.view(k.turnFor[0])), std::string(s.view(k.turnFor[1])), s.getInt(k.diceScore[0]),
                     s.getInt(k.diceScore[1]));
}

void PlaySceneController::shiftTurnHistory(const std::string& turnFor, const std::string& prev, int score, int scorePrev) {
    auto& s = store();
    const MatchKeys& k = keys();
    s.setString(k.turnFor[1], turnFor);
    s.setString(k.turnFor[2], prev);
    s.setInt(k.diceScore[1], score);
    s.setInt(k.diceScore[2], scorePrev);
}

// ---------------------------------------------------------------- online seats

std::string PlaySceneController::getOnlineTurnForUser3Players(const std::string& turnForParticipantId) {
    if (!GameType::isOnline(store().getString("gameType"))) return "user1";
    return OnlineSeats::seatOf(m_orlaxo ? app().state<AppState>().allUsers : std::vector<std::string>{}, myId, turnForParticipantId, 3);
}

std::string PlaySceneController::getOnlineTurnForUser4Players(const std::string& turnForParticipantId) {
    if (!GameType::isOnline(store().getString("gameType"))) return "user1";
    return OnlineSeats::seatOf(m_orlaxo ? app().state<AppState>().allUsers : std::vector<std::string>{}, myId, turnForParticipantId, 4);
}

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
    if (m_orlaxo) m_orlaxo->startRetryConnect(false);
}

void PlaySceneController::setInitialTurn() {
    if (GameType::isOnline(store().view(keys().gameType))) SetInitialTurnOrlaxo();
}

void PlaySceneController::SetInitialTurnOrlaxo() {
    const auto& members = app().state<AppState>().allUsers;
    const int players = store().getInt(keys().numOfPlayers);
    if (players >= 2 && players <= 4) {
        const std::string first = members.empty() ? std::string() : members[0];
        std::string seat;
        if (players == 4) seat = getOnlineTurnForUser4Players(first);
        else if (players == 3) seat = getOnlineTurnForUser3Players(first);
        else if (!first.empty() && first == myId) seat = "user1";
        else if (members.size() > 1 && members[1] == myId) seat = "user3";
        store().setString(keys().turnFor[0], seat);
        updateTurn();
    }
    SendInitialDataMessage();
}

void PlaySceneController::leaveRoom() {
    if (m_orlaxo) m_orlaxo->leaveRoom();
}

void PlaySceneController::startGame() {
    if (m_orlaxo && store().is("gameType", "PWF")) m_orlaxo->SendStartGameMessage();
}

// ---------------------------------------------------------------- online turn timer

engine::Routine PlaySceneController::autoMoveTimer(std::function<void()> onTimeOutRes) {
    store().setString(keys().isUpdateTurnCalledFromTurnChange, "true");
    const float factor = 0.032f;
    float counter = 0.032f;
    isTimerExpired = false;
    autoMoveTimeLimit = 14.4f;
    const float totalProgressValue = 1;
    autoMoveCurrentValue = 1;
    const int s = Seats::number(store().view(keys().turnFor[0]));
    engine::GameObject* bar = autoMoveBar(s == 0 ? 1 : s);
    if (s != 0)
        for (int n = 1; n <= 4; ++n) setActive(autoMoveBar(n), n == s);
    engine::Image* img = bar ? bar->get<engine::Image>() : nullptr;
    if (img) {
        img->color = {0, 1, 0, 1};
        img->fillAmount = 1;
    }
    while (counter < autoMoveTimeLimit) {
        autoMoveCurrentValue -= totalProgressValue / (autoMoveTimeLimit / factor);
        if (img) {
            img->fillAmount = autoMoveCurrentValue;
            if (autoMoveCurrentValue < 0.3f) img->color = {1, 0, 0, 1};
        }
        counter += factor;
        co_await engine::wait(factor);
    }
    onTimeOutRes();
}

void PlaySceneController::clearAutoMoveTimerBars() {
    for (int n = 1; n <= 4; ++n) setActive(autoMoveBar(n), false);
}

// ---------------------------------------------------------------- move choice

void PlaySceneController::ActivatePlayers() {
    const int s = Seats::number(store().view(keys().turnFor[0]));
    if (s == 1) return activateSeat(1, isTimerExpired);
    const auto gameType = store().view(keys().gameType);
    if (s >= 2 && gameType == "vsUser") return activateSeat(s, isTimerExpired);
    if (s >= 2 && gameType == "vsComp") return activateSeat(s, true);
}

void PlaySceneController::passTurn() {
    store().setString(keys().lastMovedPlayerName, "none");
    disableAllPlayers();
    changeTurn();
    updateTurn();
}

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
        if (enabledCount == 0) return passTurn();
        auto* pc = scene().findObjectOfType<MatchTokenMover>();
        if (automatic) chooseAutomatically(seat, {enabled.data(), enabledCount}, 6, pc);
        return;
    }
    if (d >= 7) return;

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
        auto* pc = scene().findObjectOfType<MatchTokenMover>();
        if (auto* b = tokenButton(seat, running[0]))
            checkAndActivateAndMoveEntryLinePlayer(point(running[0]), d, *b, pc, record(seat, running[0]));
    } else {
        passTurn();
    }
}

void PlaySceneController::chooseAutomatically(int seat, std::span<const int> enabled, int score, MatchTokenMover* pc) {
    if (enabled.size() == 4) {
        bool allInBase = true;
        for (int m : enabled) allInBase = allInBase && record(seat, m).quadrant == 0;
        if (allInBase) return moveToken(seat, 1, pc);
    }
    // The first token that captures, else the first that reaches home (the check only reads).
    int canComplete = 0;
    const auto turnFor = store().view(keys().turnFor[0]);
    for (int m : enabled) {
        const AfterMove r = afterMoveOf(record(seat, m), score, turnFor);
        if (r == AfterMove::CanDieOther) return moveToken(seat, m, pc);
        if (r == AfterMove::CanComplete && canComplete == 0) canComplete = m;
    }
    if (canComplete != 0) return moveToken(seat, canComplete, pc);
    const int n = static_cast<int>(enabled.size());
    if (n == 1) return moveToken(seat, enabled.front(), pc);
    moveToken(seat, enabled[random().range(0, n)], pc);
}

void PlaySceneController::moveToken(int seat, int token, MatchTokenMover* pc) {
    Player& p = record(seat, token);
    if (auto* b = tokenButton(seat, token))
        checkActivateMoveNonEntryLineComp({p.currentPositionX, p.currentPositionY, 0}, store().getInt(keys().diceScore[0]), *b, p, pc);
}

void PlaySceneController::requestMove(MatchTokenMover* pc, engine::Button& button) {
    if (moveRequest) moveRequest(pc, button);
    else if (pc) pc->moveByRoll(button, Origin::Computer);
}

bool PlaySceneController::checkAndActivateNonEntryLinePlayers(engine::Vec3 point, int, engine::Button& button,
                                                              Player& player) {
    if (player.isCompeleted) return false;
    const int q = Seats::seatOfToken(player.name);
    if (q == 0) return false;
    for (const HitRect C::*r : kHomeRects[q - 1])
        if ((this->*r).contains(point.x, point.y)) return false;
    button.interactable = true;
    return true;
}

namespace {

// Whether a token at `point` may move `d` (< 6) squares: anywhere off the home columns, or
// in its own home column when the roll does not overshoot home.
bool mayMoveBelowSix(const PlaySceneController& c, engine::Vec3 point, int d, int q) {
    bool inAny = false;
    for (int k = 0; k < 4 && !inAny; ++k)
        for (const HitRect C::*r : kHomeRects[k])
            if ((c.*r).contains(point.x, point.y)) inAny = true;
    if (!inAny) return true;
    if (q == 0) return false;
    for (int k = 0; k < 5; ++k)
        if ((c.*kHomeRects[q - 1][k]).contains(point.x, point.y)) return d <= 5 - k;
    return false;
}

}  // namespace

bool PlaySceneController::checkAndActivateEntryLinePlayer(engine::Vec3 point, int d, engine::Button& button,
                                                          Player& player) {
    if (player.isCompeleted) return false;
    if (!mayMoveBelowSix(*this, point, d, Seats::seatOfToken(player.name))) return false;
    button.interactable = true;
    return true;
}

void PlaySceneController::checkAndActivateAndMoveEntryLinePlayer(engine::Vec3 point, int d, engine::Button& button,
                                                                 MatchTokenMover* pc, Player& player) {
    if (player.isCompeleted) return;
    if (mayMoveBelowSix(*this, point, d, Seats::seatOfToken(player.name))) {
        button.interactable = true;
        requestMove(pc, button);
    } else {
        passTurn();
    }
}

void PlaySceneController::checkActivateMoveNonEntryLineComp(engine::Vec3, int, engine::Button& button, Player& player,
                                                            MatchTokenMover* pc) {
    if (player.isCompeleted) return;
    button.interactable = true;
    requestMove(pc, button);
}

std::string PlaySceneController::getAfterMovePositionAndLogicForComp(const Player& p, int s) {
    switch (afterMoveOf(p, s, store().view(keys().turnFor[0]))) {
        case AfterMove::CanDieOther: return "can_die_other";
        case AfterMove::CanComplete: return "can_complete";
        default: return "random";
    }
}

PlaySceneController::AfterMove PlaySceneController::afterMoveOf(const Player& p, int s, std::string_view turnFor) const {
    const int q = p.quadrant, l = p.quadrantLineNumber, pos = p.quadrantLinePosition;
    const bool ownArm = q >= 1 && q <= 4 && Seats::number(turnFor) == q;
    int tq = 0, tl = 0, tp = 0;
    bool reachesHome = false;
    if (l == 3 && ownArm) {
        if (s < pos) tq = q, tl = 3, tp = pos - s;
        else tq = q, tl = 2, tp = s - pos + 1;
    } else if (l == 3) {
        if (s < pos) tq = q, tl = 3, tp = pos - s;
        else if (s == pos) tq = q, tl = 2, tp = 1;
        else tq = q, tl = 1, tp = s - pos;
    } else if (l == 2 && ownArm) {
        if (pos >= 1 && pos <= 6 && s >= 1 && s <= 6 && pos + s == 7) tq = 5, reachesHome = true;
        else tq = q, tl = 2, tp = pos + s;
    } else if (l == 2) {
        tq = q, tl = 1, tp = s;
    } else if (l == 1) {
        if (pos + s <= 6) tq = q, tl = 1, tp = pos + s;
        else tq = q == 4 ? 1 : q + 1, tl = 3, tp = 13 - (pos + s);
    }

    const int own = Seats::number(turnFor);
    int similar = 0;
    if (own != 0)
        for (int oq = 1; oq <= 4; ++oq) {
            if (oq == own) continue;
            for (int m = 1; m <= 4; ++m) {
                const Player* r = allPlayers[4 * (oq - 1) + m].get();
                if (r && r->quadrant == tq && r->quadrantLineNumber == tl && r->quadrantLinePosition == tp) ++similar;
            }
        }
    if (similar == 1) return AfterMove::CanDieOther;
    if (reachesHome) return AfterMove::CanComplete;
    return AfterMove::Random;
}

}  // namespace game
