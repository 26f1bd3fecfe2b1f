/*
 * Shows and hides the main scene's panels, mostly by one pattern: activate the panel, switch its
 * animator on, and let a routine switch it off a moment later. A closing hides its panel only when
 * its routine ends, so closings_ keeps the running ones and a reopening can stop them. The message
 * popup, the exit popup and the overlays build on the same helpers. Connectivity probes are kept
 * by handle, which lets a second tap be ignored and a logout end the checks still running.
 */
#include "game/mainscene/menus/panel_opener.hpp"

#include <utility>

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_logout.hpp"
#include "game/shared/check_internet_connection.hpp"
#include "game/shared/panel_animator.hpp"

namespace game {

namespace {

constexpr const char* kClickClip = "Audio/buttonclick1";

void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = text;
}

}  // namespace

engine::Behaviour& PanelOpener::runnerFor(engine::Behaviour& script) {
    if (auto* navigator = script.scene().findObjectOfType<PanelOpener>()) return *navigator;
    return script;
}

void PanelOpener::start() { log().write("PanelOpener: start"); }

// ---- building blocks ----

void PanelOpener::playClickSound() { playClickSoundOn(&gameObject()); }

void PanelOpener::playClickSoundOn(engine::GameObject* speaker) {
    // Compared with the exact word, so an unset key is silent too. MainSceneController's start
    // writes "false" when neither word is stored.
    if (!store().is("soundMuted", "false")) return;
    auto* source = speaker ? speaker->get<engine::AudioSource>() : nullptr;
    const engine::Resource* clip = app().resources().load(kClickClip);
    // A speaker without an audio source or a clip that did not load just means no sound; the
    // panel's handler carries on.
    if (source && clip) source->playClip(clip->path);
}

// panelToHide stays visible behind the new panel during the entrance and goes only when the
// routine ends, so no empty screen shows between the two.
void PanelOpener::startOpeningPanel(engine::GameObject* panel, engine::GameObject* panelToHide) {
    if (!panel) return;
    show(panel);
    playClickSound();
    PanelAnimator::set(panel, true);
    startRoutine(delayForAnimationToStop(panel, panelToHide), "delayForAnimationToStop");
}

// The handle is kept under its panel so that stopClosing and show can find it. The panel stays
// active until the routine ends, so activeSelf is still true meanwhile; isClosing tells the
// difference.
void PanelOpener::startClosingPanel(engine::GameObject* panel) {
    if (panel) closings_.keep(panel, startRoutine(delayForClosingPanel(panel), "delayForClosingPanel"));
}

void PanelOpener::startClosingPanelExit(engine::GameObject* panel) {
    if (panel) closings_.keep(panel, startRoutine(delayForClosingPanelExit(panel), "delayForClosingPanelExit"));
}

bool PanelOpener::stopClosing(const engine::GameObject* panel) { return closings_.stop(*this, panel); }

// The panel must not be null, as it is dereferenced here; callers test it first.
void PanelOpener::show(engine::GameObject* panel) { closings_.show(*this, *panel); }

// ---- exit popup ----

void PanelOpener::OpenPanel() {
    if (!logoutPanel) return;
    logoutPanel->setActive(!logoutPanel->activeSelf());
    // Shown again during a closing: that closing would hide it when its wait ends.
    if (logoutPanel->activeSelf()) stopClosing(logoutPanel);
    // The click comes from the object tagged "exit", not from the navigator's own audio source.
    playClickSoundOn(scene().findWithTag("exit"));
    PanelAnimator::set(logoutPanel, true);
    startRoutine(delayForAnimationToStop(logoutPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelPanel() {
    if (!logoutPanel) return;
    playClickSound();
    startClosingPanel(logoutPanel);
}

void PanelOpener::CancelExitPanel() {
    if (!logoutPanel) return;
    playClickSound();
    startClosingPanelExit(logoutPanel);
}

void PanelOpener::ExitApp() {
    if (!logoutPanel) return;
    store().setString("isOrlaxoConnected", "false");
    // Written out before the app quits, so the "false" set above is on disk for the next launch.
    store().save();
    app().quit();
}

void PanelOpener::QuitGame() {
    if (!logoutPanel) return;
    logoutPanel->setActive(false);
    app().scenes().load("MainScene");
}

// ---- message popup ----

void PanelOpener::showMessage(const std::string& heading, bool animated) {
    // The message methods all end here and share one panel. The plain kind only shows the panel
    // and sets the heading; the animated kind also switches the animator on and starts the 0.2 s
    // routine that switches it off.
    if (!NoInternetPanel) return;
    // A closing still under way would hide this message when its wait ends; its animation stops with it.
    if (stopClosing(NoInternetPanel)) PanelAnimator::set(NoInternetPanel, false);
    NoInternetPanel->setActive(true);
    if (animated) PanelAnimator::set(NoInternetPanel, true);
    setText(scene().findWithTag("NoConnectiontHeading"), heading);
    if (animated) startRoutine(delayForAnimationToStop(NoInternetPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::OpenApiErrorPanelUsingNoInternet(const std::string& heading) { showMessage(heading, true); }

void PanelOpener::OpenCustomPanelUsingNoInternet(const std::string& heading) { showMessage(heading, true); }

void PanelOpener::OpenApiErrorPanelUsingNoInternetWithoutAnim(const std::string& heading) { showMessage(heading, false); }

void PanelOpener::OpenNoIntenetPanel() { showMessage("Oops, no Internet Connection!", true); }

void PanelOpener::CancelNoIntenetPanel() {
    if (!NoInternetPanel) return;
    playClickSound();
    startClosingPanelExit(NoInternetPanel);
}

void PanelOpener::CancelNoIntenetPanelWithoutAnim() { CancelNoIntenetPanel(); }

// ---- overlays ----

void PanelOpener::OpenLoadingPanel(const std::string& heading) {
    if (!loadingModal) return;
    loadingModal->setActive(true);
    setText(loadingheading, heading);
}

void PanelOpener::CancelLoadingPanel() {
    if (loadingModal) loadingModal->setActive(false);
}

void PanelOpener::OpenConnectingToServerPanel() {
    if (!ConnectingToServerPanel) return;
    // Activated directly and not through show, because its cancel hides it at once and leaves no
    // closing to stop.
    ConnectingToServerPanel->setActive(true);
    startRoutine(delayForAnimationToStop(ConnectingToServerPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelConnectingToServerPanel() {
    if (ConnectingToServerPanel) ConnectingToServerPanel->setActive(false);
}

void PanelOpener::OpenCheckingConnectionPanel() {
    if (!CheckingConnectionPanel) return;
    // Goes through show because this overlay closes with a delay. If a new check starts within 0.2
    // s of a cancel, the old closing would otherwise hide the overlay in the middle of the check.
    show(CheckingConnectionPanel);
    startRoutine(delayForAnimationToStop(CheckingConnectionPanel, nullptr), "delayForAnimationToStop");
}

// Needs no test of its own, since startClosingPanelExit ignores a null panel.
void PanelOpener::CancelCheckingConnectionPanel() { startClosingPanelExit(CheckingConnectionPanel); }

void PanelOpener::OpenCheckingRoomPanel() {
    if (CheckingRoomPanel) CheckingRoomPanel->setActive(true);
}

void PanelOpener::CancelCheckingRoomPanel() {
    if (CheckingRoomPanel) CheckingRoomPanel->setActive(false);
}

void PanelOpener::OpenUnableToProceedNew() {
    if (!UnableToProceedPanel) return;
    UnableToProceedPanel->setActive(true);
    PanelAnimator::set(UnableToProceedPanel, true);
    startRoutine(delayForAnimationToStop(UnableToProceedPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelUnableToProceedPanel() {
    if (!UnableToProceedPanel) return;
    playClickSound();
    startClosingPanelExit(UnableToProceedPanel);
}

// ---- logout ----

void PanelOpener::CancelSettingsPanelForLogout() {
    if (settingsPanel) settingsPanel->setActive(false);
}

void PanelOpener::Logout() {
    CancelSettingsPanelForLogout();
    // Runs before the controller is called, so these checks are already ended when the login
    // canvas appears.
    endEntryChecks();
    // Looked up by the small interface, so the navigator needs nothing else of the controller.
    // Without one, the settings panel still closes and the checks still end, but no account is
    // logged out.
    if (auto* controller = scene().findObjectOfType<MainSceneLogout>()) controller->logoutUser();
    else log().write("Logout: no main scene controller");
}

void PanelOpener::endEntryChecks() {
    // Has its own method because the overlay of this probe must close with it; the three below
    // only need their routines stopped.
    endSharedOverlayProbe();
    stopRoutine(onlineEntryProbe_);
    stopRoutine(storeEntryProbe_);
    stopRoutine(historyEntryProbe_);
}

// ---- probe ----

engine::RoutineHandle PanelOpener::checkInternetConnection(std::function<void(bool)> action) {
    // Runs as a routine of the navigator. The handle returned lets a caller stop the probe or ask
    // whether it is still under way.
    return startRoutine(
        game::checkInternetConnection(app(), ProbeTarget::probeUrl, std::move(action), "checkInternetConnection"),
        "checkInternetConnection");
}

bool PanelOpener::probeUnlessUnderWay(engine::RoutineHandle& probe, const char* caller,
                                      std::function<void(bool)> action) {
    // A first tap finds nothing under way, starts the probe and gets true. A second tap before the
    // answer gets false, and its action is dropped without being called. Once the probe has ended,
    // the next tap starts a new one.
    if (probe.underWay()) {
        log().write(std::string(caller) + ": a probe is under way");
        return false;
    }
    // Overwrites the caller's handle, so `probe` must be a variable that lasts between taps, such
    // as onlineEntryProbe_; with a local one the test above would find nothing.
    probe = checkInternetConnection(std::move(action));
    return true;
}

// ---- routines ----

engine::Routine PanelOpener::delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToHide) {
    return PanelAnimator::stopAfter(0.2f, panel, panelToHide);
}

engine::Routine PanelOpener::delayForClosingPanel(engine::GameObject* panel) {
    // Slightly longer than the 0.2 s of the exit kind below; otherwise the two closings work
    // alike.
    return PanelAnimator::closeAfter(0.25f, panel);
}

engine::Routine PanelOpener::delayForClosingPanelExit(engine::GameObject* panel) {
    return PanelAnimator::closeAfter(0.2f, panel);
}

}  // namespace game
