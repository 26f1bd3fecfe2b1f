/*
 * Opens and closes the navigator's settings, statistics, leaderboard and profile panels, and puts
 * web links, sign-in and the leaderboard behind a connection probe. These requests share one
 * probe, whose handle and asking panel are kept in members: a second request while it runs is
 * dropped, and closing the settings panel ends a probe asked from there. Openings show the panel,
 * switch its animator on and start a routine named for stopping it; closings are routines too.
 * Closing the profile panel leads back to the statistics panel.
 */
#include <utility>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"
#include "game/mainscene/menus/settings_controller.hpp"
#include "game/mainscene/menus/social_screens.hpp"
#include "game/shared/panel_animator.hpp"

namespace game {

namespace {

constexpr const char* kNoConnection = "Oops, no Internet Connection!";

}  // namespace

void PanelOpener::probeBehindSharedOverlay(std::function<void()> connected, const engine::GameObject* from) {
    if (sharedOverlayProbe_.underWay()) {
        log().write("probeBehindSharedOverlay: a probe is under way");
        return;
    }
    // Set after the check above, so a dropped request does not overwrite the panel that the
    // running probe belongs to.
    sharedOverlayFrom_ = from;
    auto* shared = scene().findObjectOfType<PanelOpenerForCheckConnection>();
    if (shared) shared->OpenCheckingConnectionPanel();
    // The callback runs later, so it takes its own copy of the overlay pointer and takes over
    // `connected`. The returned handle is kept because both the check above and
    // endSharedOverlayProbe work on it.
    sharedOverlayProbe_ = checkInternetConnection([this, shared, connected = std::move(connected)](bool ok) {
        // The overlay goes first, before the result is looked at, so it is cleared on success and
        // on failure alike.
        if (shared) shared->CancelCheckingConnectionPanel();
        if (!ok) {
            OpenApiErrorPanelUsingNoInternet(kNoConnection);
            return;
        }
        // A null `connected` is allowed: such a request shows the overlay, probes, and then does
        // nothing more unless the connection is missing.
        if (connected) connected();
    });
}

void PanelOpener::endSharedOverlayProbeFrom(const engine::GameObject* panel) {
    // A probe asked from a different panel goes on running. The remembered panel may be left from
    // a probe that has already ended; the underWay() check in endSharedOverlayProbe makes that
    // harmless.
    if (sharedOverlayFrom_ == panel) endSharedOverlayProbe();
}

void PanelOpener::endSharedOverlayProbe() {
    if (!sharedOverlayProbe_.underWay()) return;
    // Stopping the routine also drops the callback that would have closed the overlay, so the
    // overlay has to be closed here. `connected` is not called and no error panel opens.
    stopRoutine(sharedOverlayProbe_);
    if (auto* shared = scene().findObjectOfType<PanelOpenerForCheckConnection>())
        shared->CancelCheckingConnectionPanel();
}

// ---- settings ----

void PanelOpener::OpenSettingsPanel() {
    if (!settingsPanel) return;
    show(settingsPanel);
    if (auto* image = soundStatusButton ? soundStatusButton->get<engine::Image>() : nullptr) {
        // A stored value other than "true" or "false" leaves the sprite as it was.
        if (store().is("soundMuted", "true")) image->sprite = "Sprites/mute";
        else if (store().is("soundMuted", "false")) image->sprite = "Sprites/unmute";
    }
    playClickSound();
    if (auto* settings = scene().findObjectOfType<SettingsController>()) settings->setFbLoginLogout();
    PanelAnimator::set(settingsPanel, true);
    startRoutine(delayForAnimationToStop(settingsPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelSettingsPanel() {
    if (!settingsPanel) return;
    playClickSound();
    // Without this, a policy or terms page asked for just before closing could still open after
    // the panel is gone.
    endSharedOverlayProbeFrom(settingsPanel);
    startClosingPanelExit(settingsPanel);
}

// ---- web pages ----

void PanelOpener::OpenPolicyLink() {
    // The address is put together when the probe succeeds, not at the tap. The stored base is
    // joined as it stands, so it has to bring its own final slash: "x/" gives "x/policy.php".
    probeBehindSharedOverlay([this] { app().application().openURL(store().getString("SERVER_PATH") + "policy.php"); },
                             settingsPanel);
}

void PanelOpener::OpenTCLink() {
    probeBehindSharedOverlay(
        [this] { app().application().openURL(store().getString("SERVER_PATH") + "terms_conditions.php"); },
        settingsPanel);
}

// No page is given for these two.
void PanelOpener::OpenAboutUsLink() { probeBehindSharedOverlay(nullptr, settingsPanel); }

void PanelOpener::OpenContactUsLink() { probeBehindSharedOverlay(nullptr, settingsPanel); }

// ---- social sign-in ----

void PanelOpener::FbLoginFromSettings() {
    store().setString("fb_login_from", "settings");
    FbLogin();
}

void PanelOpener::FbLoginFromMain() {
    store().setString("fb_login_from", "main");
    engine::GameObject* field = scene().findWithTag("referralCodeTextLogin");
    auto* input = field ? field->get<engine::InputField>() : nullptr;
    // A missing field object, an object without an InputField and a blank field all end as an
    // empty sponsor_id, and so as the same error panel. In that case no probe starts, though
    // "fb_login_from" is already stored.
    sponsor_id = input ? input->text() : std::string();
    if (sponsor_id.empty()) {
        if (auto* navigator = scene().findObjectOfType<PanelOpener>())
            navigator->OpenApiErrorPanelUsingNoInternet("Referral Code cannnot Be Empty!");
        return;
    }
    FbLogin();
}

// No social sign-in service exists: the probe runs and its overlay closes either way.
void PanelOpener::FbLogin() {
    probeBehindSharedOverlay([this] { log().write("FbLogin: no social sign-in available"); });
}

// ---- statistics ----

void PanelOpener::OpenStatisticsPanel() {
    if (!StatisticsPanel) return;
    show(StatisticsPanel);
    playClickSound();
    PanelAnimator::set(StatisticsPanel, true);
    if (auto* statistics = scene().findObjectOfType<StatisticsScreen>()) statistics->setStatistics();
    startRoutine(delayForAnimationToStop(StatisticsPanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelStatisticsPanel() {
    if (!StatisticsPanel) return;
    playClickSound();
    if (auto* controller = scene().findObjectOfType<MainSceneController>()) controller->refreshUserInfo();
    startClosingPanel(StatisticsPanel);
}

// ---- leaderboard ----

void PanelOpener::OpenLeaderboardPanel() {
    probeBehindSharedOverlay([this] {
        if (!LeaderboardPanel) return;
        // The probe takes time and the screen may have changed since the tap, so this is asked
        // when the answer arrives, not before the probe. A yes leaves the panel, the sound and the
        // animator untouched.
        if (coveredWhileProbing(LeaderboardPanel, "OpenLeaderboardPanel")) return;
        show(LeaderboardPanel);
        playClickSoundOn(scene().findWithTag("leaderboard"));
        PanelAnimator::set(LeaderboardPanel, true);
        startRoutine(delayForAnimationToStop(LeaderboardPanel, nullptr), "delayForAnimationToStop");
    });
}

void PanelOpener::CancelLeaderboardPanel() {
    if (!LeaderboardPanel) return;
    playClickSound();
    startClosingPanelExit(LeaderboardPanel);
}

// ---- profile ----

void PanelOpener::OpenUpdateProfilePanel() {
    if (!UpdateProfilePanel) return;
    show(UpdateProfilePanel);
    playClickSound();
    PanelAnimator::set(UpdateProfilePanel, true);
    if (auto* profile = scene().findObjectOfType<ProfileScreen>()) profile->setPic();
    startRoutine(delayForAnimationToStop(UpdateProfilePanel, nullptr), "delayForAnimationToStop");
}

void PanelOpener::CancelUpdateProfilePanel() {
    if (!UpdateProfilePanel) return;
    playClickSound();
    if (auto* statistics = scene().findObjectOfType<StatisticsScreen>()) statistics->updateUserinfo();
    // This panel has its own closing routine because it ends by bringing up the statistics panel.
    // The handle goes into closings_ under the panel that is closing, not the one that opens.
    engine::RoutineHandle closing =
        startRoutine(delayForClosingUpdateProfilePanel(UpdateProfilePanel), "delayForClosingUpdateProfilePanel");
    closings_.keep(UpdateProfilePanel, std::move(closing));
}

// The animator runs from 0 to 0.2 s with the profile panel still visible, and the panels are
// swapped only after that.
engine::Routine PanelOpener::delayForClosingUpdateProfilePanel(engine::GameObject* panel) {
    PanelAnimator::set(panel, true);
    co_await engine::wait(0.2f);
    PanelAnimator::set(panel, false);
    OpenStatisticsPanelFromUpdateProfilePanel(panel);
}

// With no statistics panel set, it returns before hiding anything, so the profile panel stays up.
// Otherwise the user info is updated again here, after the statistics panel has been made active.
void PanelOpener::OpenStatisticsPanelFromUpdateProfilePanel(engine::GameObject* panel) {
    if (!StatisticsPanel) return;
    if (panel) panel->setActive(false);
    StatisticsPanel->setActive(true);
    playClickSound();
    if (auto* statistics = scene().findObjectOfType<StatisticsScreen>()) statistics->updateUserinfo();
}

}  // namespace game
