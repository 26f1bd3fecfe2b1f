// The navigator's mode flows: from the main menu through each kind of match's panels into
// "PlayScene", and the mobile-verification screen the online entries may open.
#include <string>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/mainscene/menus/account_refresh.hpp"
#include "game/mainscene/menus/colour_picker.hpp"
#include "game/mainscene/menus/count_picker.hpp"
#include "game/mainscene/menus/create_join_room_tab_controller.hpp"
#include "game/mainscene/menus/local_multiplayer_game_type.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/omp_select_game_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"
#include "game/shared/decimal_integer.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/panel_animator.hpp"
#include "platform/gameservices/game_services.hpp"

namespace game {

namespace {

// Turns button taps into panel changes, store writes and scene loads. An opening step usually
// activates a panel, plays the click, starts the animation and leaves a routine to end it; a step
// back to an earlier panel hands a routine the callback that swaps the two. Offline starts have
// the pickers write what they show, then ask for the scene, then hide the last panel after a short
// wait. Online steps put a connection probe in front, so their callbacks test again what may have
// changed meanwhile. Two probe handles and the flag roomCheckUnderWay_ carry the state between
// taps and answers.
constexpr const char* kNoConnection = "Oops, no Internet Connection!";
constexpr const char* kInsufficientCoins = "Insufficient Coins!";
constexpr const char* kInsufficientCoinsToCreate = "Insufficient Coins To Create This Room!";

// The picker is searched for among the panel's children, so it may sit at any place the search
// reaches. A missing panel or picker is passed over silently, leaving whatever the store held
// before.
template <class Picker>
void rewrite(engine::GameObject* panel) {
    if (!panel) return;
    if (auto* picker = panel->getInChildren<Picker>()) picker->writeShownChoice();
}

// Back from `panel` to `earlier`: the one hidden, the other shown.
std::function<void()> backTo(engine::GameObject* panel, engine::GameObject* earlier) {
    // Both pointers are captured by value and tested only when the callback runs, so either may be
    // null: the other panel is still switched.
    return [panel, earlier] {
        if (panel) panel->setActive(false);
        if (earlier) earlier->setActive(true);
    };
}

}  // namespace

// Start paths call this before they load the scene, so that the store agrees with what the panels
// show even if another mode wrote the same keys since. A flow name that matches no branch changes
// nothing.
void PanelOpener::writeShownChoices(const std::string& flow) {
    if (flow == "vsComp") {
        rewrite<VsCompSelectPlayers>(vsCompPanel1);
        rewrite<VsCompSelectColor>(vsCompPanel2);
    } else if (flow == "single") {
        // The choice panel's next led here by the stored choice, which may differ from its
        // tick (another mode's count picker writes "none"): the match is single play.
        if (!singlePlay()) store().setString("singleOrTeamGameType", "single");
        rewrite<CustomCheckBoxController>(LocalMultiPlayerPanel1);
        rewrite<LocalMultiplayerSelectColor>(LocalMultiPlayerPanel2);
    } else if (flow == "team") {
        // The two team pickers sit on different panels: the type on the choice panel, the colour
        // on the team panel.
        rewrite<LocalMultiplayerGameType>(LocalMultiPlayerGameType);
        rewrite<LocalMultiplayerSelectColor>(LocalMultiPlayerTeamPanel);
    } else if (flow == "OMP") {
        // Both pickers are on the first panel, although the match is started from the second.
        rewrite<OMPSelectPlayer>(OMPPanel1);
        rewrite<OMPSelectColor>(OMPPanel1);
    } else if (flow == "PWF") {
        rewrite<PWFSelectPlayer>(PWFPanel1);
        rewrite<PWFSelectColor>(PWFPanel1);
    }
}

// "none" counts as single play because a count picker of another mode may have left it in the
// shared key. A value that is neither of these is not taken for team play either: the callers that
// need "team" test for it themselves.
bool PanelOpener::singlePlay() const {
    return store().is("singleOrTeamGameType", "single") || store().is("singleOrTeamGameType", "none");
}

// Used for panels that open straight over the menu, hence the null second argument: there is no
// earlier panel to hand to the routine.
void PanelOpener::openAnimated(engine::GameObject* panel) {
    if (!panel) return;
    show(panel);
    playClickSound();
    PanelAnimator::set(panel, true);
    startRoutine(delayForAnimationToStop(panel, nullptr), "delayForAnimationToStop");
}

// ---- versus computer ----

void PanelOpener::OpenVsCompPanel1() { startOpeningPanel(vsCompPanel1); }

void PanelOpener::OpenVsCompPanel2() {
    if (!vsCompPanel2) return;
    vsCompPanel2->setActive(true);
    playClickSound();
    PanelAnimator::set(vsCompPanel2, true);
    // The first panel is not hidden here; the routine receives it together with the second one and
    // deals with both when the animation ends.
    startRoutine(delayForAnimationToStopVsComp2(), "delayForAnimationToStopVsComp2");
}

void PanelOpener::CancelVsCompPanel1() {
    if (!vsCompPanel1) return;
    playClickSound();
    startClosingPanel(vsCompPanel1);
}

void PanelOpener::CancelVsCompPanel2() {
    if (!vsCompPanel2) return;
    playClickSound();
    // The swap back to the first panel happens in the routine's callback, through
    // OpenVsCompPanel1FromVsCompPanel2, and not in this method.
    startRoutine(delayForClosingPanelVsComp2(vsCompPanel2), "delayForClosingPanelVsComp2");
}

void PanelOpener::PlayGameVsComp() {
    if (!vsCompPanel2) return;
    // Must stay ahead of the load: the new scene should find the shown choices already stored.
    writeShownChoices("vsComp");
    app().scenes().load("PlayScene");
    playClickSound();
    startRoutine(delayForClosingLastPanelBeforePlay(vsCompPanel2), "delayForClosingLastPanelBeforePlay");
}

void PanelOpener::OpenVsCompPanel1FromVsCompPanel2(engine::GameObject* panelToLeave) {
    // Tested before anything is hidden: without a first panel to return to, the panel being left
    // stays up instead of leaving the player with neither.
    if (!vsCompPanel1) return;
    if (panelToLeave) panelToLeave->setActive(false);
    vsCompPanel1->setActive(true);
    playClickSound();
}

// ---- pass and play ----

void PanelOpener::OpenLocalMultiPlayerGameType() { startOpeningPanel(LocalMultiPlayerGameType); }

void PanelOpener::CancelLocalMultiPlayerGameType() {
    if (!LocalMultiPlayerGameType) return;
    playClickSound();
    startClosingPanel(LocalMultiPlayerGameType);
}

// The stored game type picks the branch. "single" and "none" lead to the first panel, "team" to
// the team panel, and any other value opens nothing and plays no click.
void PanelOpener::OpenLocalMultiPlayerPanel1orPanel2() {
    if (singlePlay()) {
        if (!LocalMultiPlayerPanel1) return;
        LocalMultiPlayerPanel1->setActive(true);
        playClickSound();
        PanelAnimator::set(LocalMultiPlayerPanel1, true);
        // The choice panel goes to the routine as the panel behind, as it does in the team branch
        // below.
        startRoutine(delayForAnimationToStopLM1(), "delayForAnimationToStopLM1");
    } else if (store().is("singleOrTeamGameType", "team")) {
        if (!LocalMultiPlayerTeamPanel) return;
        LocalMultiPlayerTeamPanel->setActive(true);
        playClickSound();
        PanelAnimator::set(LocalMultiPlayerTeamPanel, true);
        startRoutine(delayForAnimationToStopTeamPanel(), "delayForAnimationToStopTeamPanel");
    }
}

void PanelOpener::OpenLocalMultiPlayerPanel1() {
    if (!LocalMultiPlayerPanel1) return;
    LocalMultiPlayerPanel1->setActive(!LocalMultiPlayerPanel1->activeSelf());
    playClickSound();
    PanelAnimator::set(LocalMultiPlayerPanel1, true);
    startRoutine(delayForAnimationToStop(LocalMultiPlayerPanel1, nullptr), "delayForAnimationToStop");
}

void PanelOpener::OpenLocalMultiPlayerPanel2() {
    if (!LocalMultiPlayerPanel2) return;
    // Its back shows the first panel at once: a back still under way would hide it again.
    stopRoutine("delayForClosingPanelLM2");
    LocalMultiPlayerPanel2->setActive(true);
    playClickSound();
    PanelAnimator::set(LocalMultiPlayerPanel2, true);
    startRoutine(delayForAnimationToStopLM2(), "delayForAnimationToStopLM2");
}

void PanelOpener::CancelLocalMultiPlayerPanel1() {
    // The stored type must still be single play, matching the branch that opened this panel; the
    // team panel's back has the opposite test. Both return to the same choice panel, which is why
    // each checks its own type.
    if (!LocalMultiPlayerPanel1 || !singlePlay()) return;
    playClickSound();
    startRoutine(delayForClosingPanelLM1(LocalMultiPlayerPanel1), "delayForClosingPanelLM1");
}

void PanelOpener::CancelLocalMultiPlayerTeamPanel() {
    if (!LocalMultiPlayerTeamPanel || !store().is("singleOrTeamGameType", "team")) return;
    playClickSound();
    startRoutine(delayForClosingPanelTeam(LocalMultiPlayerTeamPanel), "delayForClosingPanelTeam");
}

void PanelOpener::CancelLocalMultiPlayerPanel2() {
    if (!LocalMultiPlayerPanel2) return;
    // The first panel is shown at once, under the one that is closing. The routine's callback
    // activates it a second time, which changes nothing, and hides the second panel.
    if (LocalMultiPlayerPanel1) LocalMultiPlayerPanel1->setActive(true);
    playClickSound();
    // OpenLocalMultiPlayerPanel2 stops this routine by its name, so the two strings must stay
    // identical.
    startRoutine(delayForClosingPanelLM2(LocalMultiPlayerPanel2), "delayForClosingPanelLM2");
}

void PanelOpener::PlayGame() {
    if (!LocalMultiPlayerPanel2) return;
    writeShownChoices("single");
    app().scenes().load("PlayScene");
    playClickSound();
    startRoutine(delayForClosingLastPanelBeforePlay(LocalMultiPlayerPanel2), "delayForClosingLastPanelBeforePlay");
}

void PanelOpener::PlayGameTeamType() {
    if (!LocalMultiPlayerTeamPanel) return;
    writeShownChoices("team");
    app().scenes().load("PlayScene");
    playClickSound();
    startRoutine(delayForClosingLastPanelBeforePlay(LocalMultiPlayerTeamPanel), "delayForClosingLastPanelBeforePlay");
}

// ---- online entries ----

void PanelOpener::openOnlineEntry(engine::GameObject* panel, engine::Routine (PanelOpener::*signIn)(),
                                  const char* signInName) {
    // The checks run in a fixed order: no probe already running, connection present, menu still
    // free, signed in, mobile number verified. The first that fails ends the attempt, and the
    // panel opens only when all have passed.
    if (!panel) return;
    // The online and the friends' entry share this handle, so a tap on either is dropped while the
    // other's probe is still running.
    if (onlineEntryProbe_.underWay()) {
        log().write("online entry: a probe is under way");
        return;
    }
    onlineEntryProbe_ = checkInternetConnection([this, panel, signIn, signInName](bool connected) {
        if (!connected) {
            OpenApiErrorPanelUsingNoInternet(kNoConnection);
            return;
        }
        // The menu stays tappable while the probe runs: a screen opened meanwhile stays alone.
        if (menuCovered(panel)) {
            log().write("online entry: another screen opened while the probe ran");
            return;
        }
        if (!platform::GameServices::of(app()).isSignedIn()) {
            // signIn is a pointer to a member, so it is called on this object to create the
            // routine. This attempt ends here: the panel is not opened by this callback after the
            // sign-in.
            startRoutine((this->*signIn)(), signInName);
            return;
        }
        // Signed in earlier: the verification still holds the way in.
        if (!store().is("is_mobile_verified", "1")) {
            log().write("online entry: mobile number not verified");
            OpenVerifyMobilePanel();
            return;
        }
        openAnimated(panel);
    });
}

// True when something else has taken the place of the menu that `panel` belongs to. `panel` is
// dereferenced at once and must not be null. `besides` names one screen that does not count; when
// it is null no screen is excepted.
bool PanelOpener::menuCovered(const engine::GameObject* panel, const engine::GameObject* besides) const {
    // An inactive parent means that the surroundings of the panel are themselves hidden, so
    // opening it would show nothing.
    if (panel->parent() && !panel->parent()->activeInHierarchy()) return true;
    const engine::GameObject* screens[] = {
        vsCompPanel1, vsCompPanel2, LocalMultiPlayerGameType, LocalMultiPlayerPanel1, LocalMultiPlayerPanel2,
        LocalMultiPlayerTeamPanel, OMPPanel1, OMPPanel2, PWFPanel1, PWFPanel2,
        settingsPanel, LeaderboardPanel, VerifyMobilePanel, InviteAndEarnPanel, StatisticsPanel,
        UpdateProfilePanel, AddCoinsPanel, requestCoinPanel};
    // A screen still closing has been left: the menu shows again.
    for (const engine::GameObject* s : screens)
        if (s && s != besides && s->activeSelf() && !isClosing(s)) return true;
    return false;
}

// Passes the panel as its own exception, so a panel that is already open does not count as
// covering itself. openOnlineEntry makes no such exception: there an open target also stops the
// opening.
bool PanelOpener::coveredWhileProbing(const engine::GameObject* panel, const char* caller) {
    if (!menuCovered(panel, panel)) return false;
    log().write(std::string(caller) + ": another screen opened while the probe ran");
    return true;
}

void PanelOpener::OpenOMPPanel1() {
    openOnlineEntry(OMPPanel1, &PanelOpener::delayForCheckingKestovaOMP, "delayForCheckingKestovaOMP");
}

void PanelOpener::OpenPWFPanel1() {
    openOnlineEntry(PWFPanel1, &PanelOpener::delayForCheckingKestovaPWF, "delayForCheckingKestovaPWF");
}

void PanelOpener::openFirstOnlinePanelNew(engine::GameObject* panel) {
    if (!panel) return;
    // Written before the verification test, so the flag is reset even when the player is sent to
    // the verification screen instead.
    store().setString("isOrlaxoConnected", "false");
    if (!store().is("is_mobile_verified", "1")) {
        OpenVerifyMobilePanel();
        return;
    }
    // A missing refresh object is only logged; the panel opens all the same.
    if (auto* refresh = scene().findObjectOfType<AccountRefresh>()) refresh->DoGuestLoginMethodNew(false);
    else log().write("online entry: no guest login controller for the account refresh");
    openAnimated(panel);
}

void PanelOpener::OpenOMPPanel1New() { openFirstOnlinePanelNew(OMPPanel1); }

void PanelOpener::OpenPWFPanel1New() { openFirstOnlinePanelNew(PWFPanel1); }

// ---- online match ----

namespace {

// This and the next function are passed as the StakeReset argument, which lets the shared open and
// back methods clear the stake through the controller of the right mode. Without that controller
// nothing is reset.
void resetOMPStake(engine::Scene& scene) {
    if (auto* stake = scene.findObjectOfType<OMPSelectGameController>()) stake->resetBetAmount();
}

void resetPWFStake(engine::Scene& scene) {
    if (auto* room = scene.findObjectOfType<CreateJoinRoomTabController>()) room->resetBetAmount();
}

}  // namespace

void PanelOpener::openSecondOnlinePanel(engine::GameObject* second, engine::GameObject* first, const char* flow,
                                        StakeReset resetStake) {
    // Only the second panel is required. The first is merely handed on to the routine, and the
    // choices are read from its pickers before the second appears.
    if (!second) return;
    writeShownChoices(flow);  // the prize shown is for the count the first panel shows
    second->setActive(true);
    resetStake(scene());
    playClickSound();
    PanelAnimator::set(second, true);
    startRoutine(delayForAnimationToStop(second, first), "delayForAnimationToStop");
}

// Does the part of going back that both online modes share. True tells the caller to start its own
// closing routine; false means there is no panel to close.
bool PanelOpener::beginCancelSecondOnlinePanel(engine::GameObject* second, StakeReset resetStake,
                                               bool sharedOverlay) {
    if (!second) return false;
    endStartProbe(sharedOverlay);
    resetStake(scene());
    playClickSound();
    return true;
}

// Stopping the probe also stops its callback, which would have lowered the "checking connection"
// overlay, so that must be done here. `sharedOverlay` has to match the overlay the start raised:
// PlayGameOMP uses this object's own, PlayGamePWF the one of PanelOpenerForCheckConnection.
void PanelOpener::endStartProbe(bool sharedOverlay) {
    if (!startProbe_.underWay()) return;
    stopRoutine(startProbe_);
    log().write("online start: the player went back before the probe answered");
    if (!sharedOverlay) {
        CancelCheckingConnectionPanel();
    } else if (auto* shared = scene().findObjectOfType<PanelOpenerForCheckConnection>()) {
        shared->CancelCheckingConnectionPanel();
    }
}

void PanelOpener::backToFirstOnlinePanel(engine::GameObject* first, engine::GameObject* panelToLeave) {
    if (!first) return;
    if (panelToLeave) panelToLeave->setActive(false);
    first->setActive(true);
    playClickSound();
}

// The balance is stored as text. Text that does not parse gives an empty result, and the callers
// then stop with a log entry and no message to the player. `tag` only marks the log lines.
std::optional<int32_t> PanelOpener::storedBalance(const char* tag) {
    const std::string coins = store().getString("coins");
    log().write(std::string(tag) + ": coins " + coins);
    const auto balance = decimalInteger(coins);
    if (!balance) {
        log().write(std::string(tag) + ": the balance is not a number");
        return std::nullopt;
    }
    return *balance;
}

void PanelOpener::OpenOMPPanel2() { openSecondOnlinePanel(OMPPanel2, OMPPanel1, "OMP", resetOMPStake); }

void PanelOpener::CancelOMPPanel1() {
    if (!OMPPanel1) return;
    playClickSound();
    startClosingPanel(OMPPanel1);
}

void PanelOpener::CancelOMPPanel2() {
    if (!beginCancelSecondOnlinePanel(OMPPanel2, resetOMPStake, false)) return;
    startRoutine(delayForClosingPanelOMP2(OMPPanel2), "delayForClosingPanelOMP2");
}

void PanelOpener::OpenOMPPanel1FromOMPPanel2(engine::GameObject* panelToLeave) {
    backToFirstOnlinePanel(OMPPanel1, panelToLeave);
}

bool PanelOpener::coinsCoverStake(const char* tag, const char* refusal) {
    const auto balance = storedBalance(tag);
    if (!balance) return false;
    // A balance equal to the stake is enough: with a stake of 500, 500 coins pass and 499 bring up
    // the refusal.
    if (*balance < store().getInt("betAmount")) {
        OpenCustomPanelUsingNoInternet(refusal);
        return false;
    }
    return true;
}

// Tests the whole hierarchy, so a panel hidden through its parent also counts as left. `panel`
// must not be null; the callers have tested it before the probe began.
bool PanelOpener::startLeftBehind(const engine::GameObject* panel, const char* tag) {
    if (panel->activeInHierarchy()) return false;
    log().write(std::string(tag) + ": the panel no longer shows; nothing starts");
    return true;
}

// The tab is read from the store again because the probe's callback belongs to the tab that was
// chosen at the tap. Going on after a change would start the wrong kind of room.
bool PanelOpener::otherRoomTabChosen(const std::string& kind) {
    if (store().is("pwfGameType", kind)) return false;
    log().write("PlayGamePWF: the other tab was chosen while the probe ran; nothing starts");
    return true;
}

void PanelOpener::PlayGameOMP() {
    if (!OMPPanel2) return;
    // startProbe_ serves both online starts, so only one of them can be waiting for an answer at a
    // time.
    if (startProbe_.underWay()) {
        log().write("PlayGameOMP: a probe is under way");
        return;
    }
    if (!coinsCoverStake("PlayGameOMP", kInsufficientCoins)) return;
    // Raised before the probe and lowered first thing in its callback, so that neither outcome
    // leaves it standing over an error panel or the match.
    OpenCheckingConnectionPanel();
    startProbe_ = checkInternetConnection([this](bool connected) {
        CancelCheckingConnectionPanel();
        if (!connected) {
            OpenApiErrorPanelUsingNoInternet(kNoConnection);
            return;
        }
        if (startLeftBehind(OMPPanel2, "PlayGameOMP")) return;
        // The stake (or the balance) may have changed while the probe ran.
        if (!coinsCoverStake("PlayGameOMP", kInsufficientCoins)) return;
        writeShownChoices("OMP");
        app().scenes().load("PlayScene");
        playClickSound();
        startRoutine(delayForClosingLastPanelBeforePlay(OMPPanel2), "delayForClosingLastPanelBeforePlay");
    });
}

// ---- friends' match ----

void PanelOpener::OpenPWFPanel2() { openSecondOnlinePanel(PWFPanel2, PWFPanel1, "PWF", resetPWFStake); }

void PanelOpener::CancelPWFPanel1() {
    if (!PWFPanel1) return;
    playClickSound();
    startClosingPanel(PWFPanel1);
}

void PanelOpener::CancelPWFPanel2() {
    if (!beginCancelSecondOnlinePanel(PWFPanel2, resetPWFStake, true)) return;
    // Clearing the flag makes OpenPlayGamePWF refuse a late answer. The room panel is closed here
    // because that refusal returns without closing it.
    if (roomCheckUnderWay_) {
        // The player went back: the room check's answer leads nowhere.
        roomCheckUnderWay_ = false;
        CancelCheckingRoomPanel();
    }
    startRoutine(delayForClosingPanelPWF2(PWFPanel2), "delayForClosingPanelPWF2");
}

void PanelOpener::OpenPWFPanel1FromPWFPanel2(engine::GameObject* panelToLeave) {
    backToFirstOnlinePanel(PWFPanel1, panelToLeave);
}

void PanelOpener::PlayGamePWF() {
    if (!PWFPanel2) return;
    if (startProbe_.underWay()) {
        log().write("PlayGamePWF: a probe is under way");
        return;
    }
    auto* shared = scene().findObjectOfType<PanelOpenerForCheckConnection>();
    // Needed for both kinds of room: an unreadable balance stops joining as well, although only
    // creating compares it here.
    const auto balance = storedBalance("PlayGamePWF");
    if (!balance) return;
    if (store().is("pwfGameType", "createRoom")) {
        if (*balance < store().getInt("betAmount")) {
            OpenCustomPanelUsingNoInternet(kInsufficientCoinsToCreate);
            return;
        }
        // The overlay is optional: without the shared opener the probe runs with nothing shown.
        if (shared) shared->OpenCheckingConnectionPanel();
        startProbe_ = checkInternetConnection([this, shared](bool connected) {
            if (shared) shared->CancelCheckingConnectionPanel();
            if (!connected) {
                OpenApiErrorPanelUsingNoInternet(kNoConnection);
                return;
            }
            if (startLeftBehind(PWFPanel2, "PlayGamePWF") || otherRoomTabChosen("createRoom")) return;
            // The stake (or the balance) may have changed while the probe ran.
            if (!coinsCoverStake("PlayGamePWF", kInsufficientCoinsToCreate)) return;
            writeShownChoices("PWF");
            app().scenes().load("PlayScene");
            startRoutine(delayForClosingLastPanelBeforePlay(PWFPanel2), "delayForClosingLastPanelBeforePlay");
        });
    } else if (store().is("pwfGameType", "joinRoom")) {
        // No coin test here: the room check compares the balance with the room's own stake.
        auto* room = scene().findObjectOfType<MatchRoomClient>();
        if (shared) shared->OpenCheckingConnectionPanel();
        startProbe_ = checkInternetConnection([this, shared, room](bool connected) {
            if (shared) shared->CancelCheckingConnectionPanel();
            if (!connected) {
                OpenApiErrorPanelUsingNoInternet(kNoConnection);
                return;
            }
            if (startLeftBehind(PWFPanel2, "PlayGamePWF") || otherRoomTabChosen("joinRoom")) return;
            // Set before the client is started, because OpenPlayGamePWF ignores any answer that
            // arrives while the flag is down.
            roomCheckUnderWay_ = true;
            if (room) room->startRetryConnect(true);
            OpenCheckingRoomPanel();
        });
    }
}

// Takes the room check's answer, once: the flag is cleared on entry, so a repeated answer is
// logged and dropped. No scene is loaded if the player has left the panel.
void PanelOpener::OpenPlayGamePWF(int stake, int players) {
    if (!roomCheckUnderWay_) {
        log().write("OpenPlayGamePWF: no room check under way here");
        return;
    }
    roomCheckUnderWay_ = false;
    if (startLeftBehind(PWFPanel2, "OpenPlayGamePWF")) {
        CancelCheckingRoomPanel();
        return;
    }
    // The room decides both values here, so they replace what the player's own panels stored. An
    // answer of 200 and 4 stores a stake of 200 and four players, and this must be done before the
    // load.
    store().setInt("betAmount", stake);
    store().setInt("numOfPlayers", players);
    app().scenes().load("PlayScene");
    // On this path the room panel is still up; the routine closes it together with the last panel.
    startRoutine(delayForClosingLastPanelForCheckingRoom(PWFPanel2), "delayForClosingLastPanelForCheckingRoom");
}

// ---- mobile verification ----

void PanelOpener::OpenVerifyMobilePanel() {
    probeBehindSharedOverlay([this] {
        // The null test has to come first, since coveredWhileProbing dereferences the panel.
        if (VerifyMobilePanel && !coveredWhileProbing(VerifyMobilePanel, "OpenVerifyMobilePanel"))
            openAnimated(VerifyMobilePanel);
    });
}

// ---- routines ----

engine::Routine PanelOpener::delayForAnimationToStopVsComp2() {
    return PanelAnimator::stopAfter(0.25f, vsCompPanel2, vsCompPanel1);
}

engine::Routine PanelOpener::delayForAnimationToStopLM1() {
    return PanelAnimator::stopAfter(0.25f, LocalMultiPlayerPanel1, LocalMultiPlayerGameType);
}

engine::Routine PanelOpener::delayForAnimationToStopLM2() {
    return PanelAnimator::stopAfter(0.25f, LocalMultiPlayerPanel2, LocalMultiPlayerPanel1);
}

engine::Routine PanelOpener::delayForAnimationToStopTeamPanel() {
    return PanelAnimator::stopAfter(0.25f, LocalMultiPlayerTeamPanel, LocalMultiPlayerGameType);
}

engine::Routine PanelOpener::delayForClosingPanelVsComp2(engine::GameObject* panel) {
    // The callback goes through the member function and not backTo, so returning also plays the
    // click.
    return PanelAnimator::stepBackAfter(0.25f, panel, [this, panel] { OpenVsCompPanel1FromVsCompPanel2(panel); });
}

engine::Routine PanelOpener::delayForClosingPanelLM1(engine::GameObject* panel) {
    return PanelAnimator::stepBackAfter(0.25f, panel, backTo(panel, LocalMultiPlayerGameType));
}

engine::Routine PanelOpener::delayForClosingPanelLM2(engine::GameObject* panel) {
    return PanelAnimator::stepBackAfter(0.25f, panel, backTo(panel, LocalMultiPlayerPanel1));
}

engine::Routine PanelOpener::delayForClosingPanelTeam(engine::GameObject* panel) {
    return PanelAnimator::stepBackAfter(0.25f, panel, backTo(panel, LocalMultiPlayerGameType));
}

engine::Routine PanelOpener::delayForClosingPanelOMP2(engine::GameObject* panel) {
    // The online panels step back with 0.2, slightly shorter than the 0.25 of the offline ones.
    return PanelAnimator::stepBackAfter(0.2f, panel, [this, panel] { OpenOMPPanel1FromOMPPanel2(panel); });
}

engine::Routine PanelOpener::delayForClosingPanelPWF2(engine::GameObject* panel) {
    return PanelAnimator::stepBackAfter(0.2f, panel, [this, panel] { OpenPWFPanel1FromPWFPanel2(panel); });
}

// The caller has already asked for the scene when this begins; the wait keeps the panel up for a
// moment before it is hidden.
engine::Routine PanelOpener::delayForClosingLastPanelBeforePlay(engine::GameObject* panel) {
    co_await engine::wait(0.25f);
    if (panel) panel->setActive(false);
}

engine::Routine PanelOpener::delayForClosingLastPanelForCheckingRoom(engine::GameObject* panel) {
    co_await engine::wait(0.25f);
    CancelCheckingRoomPanel();
    if (panel) panel->setActive(false);
}

// Raises the connecting panel before asking the controller for the services, so the player sees it
// while they start. The mode name tells the controller which entry asked.
engine::Routine PanelOpener::delayForCheckingKestovaOMP() {
    auto* controller = scene().findObjectOfType<MainSceneController>();
    OpenConnectingToServerPanel();
    if (controller) controller->enableKestovaServices("OMP");
    // The co_await makes this function a coroutine; without one it would be an ordinary function
    // that has to return a Routine itself.
    co_await engine::wait(0);
}

engine::Routine PanelOpener::delayForCheckingKestovaPWF() {
    auto* controller = scene().findObjectOfType<MainSceneController>();
    OpenConnectingToServerPanel();
    if (controller) controller->enableKestovaServices("PWF");
    co_await engine::wait(0);
}

}  // namespace game
