#pragma once
#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/shared/panel_closings.hpp"
#include "platform/deeplink/deep_links.hpp"

namespace game {

class GuestLoginController;

// The main scene's panel navigator: shows and hides every panel and popup of the scene
// with the click sound and the panels' entrance animations, the message popup through which
// the main-scene screens show a text, the exit popup behind the back key, the overlays, and
// the navigator's connectivity probe. Other scripts find it by type; its handlers are bound
// to the scene's buttons. An operation whose own panel is not set does nothing at all.
class PanelOpener : public engine::Behaviour {
public:
    // Where a panel's script runs the routines its panel's hiding must not stop: the scene's
    // navigator, or the script itself in a scene without one.
    static engine::Behaviour& runnerFor(engine::Behaviour& script);

    // Set in the scene.
    engine::GameObject* logoutPanel = nullptr;
    engine::GameObject* LocalMultiPlayerPanel1 = nullptr;
    engine::GameObject* LocalMultiPlayerPanel2 = nullptr;
    engine::GameObject* LocalMultiPlayerGameType = nullptr;
    engine::GameObject* LocalMultiPlayerTeamPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* UnableToProceedPanel = nullptr;
    engine::GameObject* NoInternetPanel = nullptr;
    engine::GameObject* NoInternetHeading = nullptr;  // the heading is found by its tag
    engine::GameObject* ConnectingToServerPanel = nullptr;
    engine::GameObject* CheckingConnectionPanel = nullptr;
    engine::GameObject* loadingModal = nullptr;
    engine::GameObject* loadingheading = nullptr;
    engine::GameObject* CheckingRoomPanel = nullptr;
    engine::GameObject* LeaderboardPanel = nullptr;
    engine::GameObject* VerifyMobilePanel = nullptr;
    engine::GameObject* InviteAndEarnPanel = nullptr;
    engine::GameObject* RegisterAccountPanel = nullptr;
    engine::GameObject* ForgotPasswordPanel = nullptr;
    std::string sponsor_id;
    engine::GameObject* vsCompPanel1 = nullptr;
    engine::GameObject* vsCompPanel2 = nullptr;
    engine::GameObject* OMPPanel1 = nullptr;
    engine::GameObject* OMPPanel2 = nullptr;
    engine::GameObject* PWFPanel1 = nullptr;
    engine::GameObject* PWFPanel2 = nullptr;
    engine::GameObject* PurchaserPanel = nullptr;
    engine::GameObject* StatisticsPanel = nullptr;
    engine::GameObject* UpdateProfilePanel = nullptr;
    engine::GameObject* soundStatusButton = nullptr;
    GuestLoginController* guestLoginController = nullptr;
    engine::GameObject* AddCoinsPanel = nullptr;
    engine::GameObject* requestCoinPanel = nullptr;
    bool isProcessing = false;
    bool isFocus = false;
    bool isClicked = false;

    void start() override;

    // The building blocks of every panel's handlers.
    // Click: "Audio/buttonclick1" on this object's audio source, only while "soundMuted"
    // is exactly "false".
    void playClickSound();
    // Standard opening: its closing still under way stopped, panel shown, click, its animator
    // on, then after 0.2 s its animator off and panelToHide (if given) hidden. Nothing at all
    // when panel is not set.
    void startOpeningPanel(engine::GameObject* panel, engine::GameObject* panelToHide = nullptr);
    // Closings, without the click: animator on, then after 0.25 s (or 0.2 s for the exit
    // kind) animator off and the panel hidden. Nothing when panel is not set.
    void startClosingPanel(engine::GameObject* panel);
    void startClosingPanelExit(engine::GameObject* panel);
    // A panel opened again stops its closing still under way, which would hide it; true
    // when one was under way.
    bool stopClosing(const engine::GameObject* panel);
    // Shown, its closing still under way stopped (that closing would hide it when its wait ends).
    void show(engine::GameObject* panel);
    bool isClosing(const engine::GameObject* panel) const { return closings_.closing(panel); }

    // Exit popup.
    void OpenPanel();  // the back key: shows the popup when hidden, hides it when shown
    void CancelPanel();
    void CancelExitPanel();
    void ExitApp();
    void QuitGame();

    // Message popup: one popup, the latest heading replaces the earlier one. No click.
    void OpenApiErrorPanelUsingNoInternet(const std::string& heading);
    void OpenCustomPanelUsingNoInternet(const std::string& heading);
    void OpenApiErrorPanelUsingNoInternetWithoutAnim(const std::string& heading);
    void OpenNoIntenetPanel();
    void CancelNoIntenetPanel();
    void CancelNoIntenetPanelWithoutAnim();

    // Overlays. No click.
    void OpenLoadingPanel(const std::string& heading);
    void CancelLoadingPanel();
    void OpenConnectingToServerPanel();
    void CancelConnectingToServerPanel();
    // Shown, a closing of it under way stopped.
    void OpenCheckingConnectionPanel();
    void CancelCheckingConnectionPanel();
    void OpenCheckingRoomPanel();
    void CancelCheckingRoomPanel();
    void OpenUnableToProceedNew();
    void CancelUnableToProceedPanel();

    // Settings panel hidden at once, then the main scene's controller logs the user out.
    void CancelSettingsPanelForLogout();
    void Logout();

    // The navigator's probe of probeUrl; action(true) when connected.
    engine::RoutineHandle checkInternetConnection(std::function<void(bool)> action);
    // That probe kept in `probe`, unless the one kept there is still under way: then nothing
    // (logged under `caller`) and false, so a second tap opens nothing twice.
    bool probeUnlessUnderWay(engine::RoutineHandle& probe, const char* caller, std::function<void(bool)> action);

    // Versus computer.
    void OpenVsCompPanel1();
    void OpenVsCompPanel2();
    void CancelVsCompPanel1();
    void CancelVsCompPanel2();
    void PlayGameVsComp();
    void OpenVsCompPanel1FromVsCompPanel2(engine::GameObject* panelToLeave);

    // Pass and play.
    void OpenLocalMultiPlayerGameType();
    void CancelLocalMultiPlayerGameType();
    void OpenLocalMultiPlayerPanel1orPanel2();  // by "singleOrTeamGameType"
    void OpenLocalMultiPlayerPanel1();          // shows or hides the first single-play panel
    void OpenLocalMultiPlayerPanel2();
    void CancelLocalMultiPlayerPanel1();
    void CancelLocalMultiPlayerTeamPanel();
    void CancelLocalMultiPlayerPanel2();
    void PlayGame();
    void PlayGameTeamType();

    // Online with strangers and with friends: probe, then the game-services sign-in gate.
    void OpenOMPPanel1();
    void OpenPWFPanel1();
    void OpenOMPPanel1New();  // after a fresh sign-in
    void OpenPWFPanel1New();
    void OpenOMPPanel2();
    void OpenPWFPanel2();
    void CancelOMPPanel1();
    void CancelPWFPanel1();
    void CancelOMPPanel2();
    void CancelPWFPanel2();
    void PlayGameOMP();
    void PlayGamePWF();  // by "pwfGameType": create a room, or check a room code first
    // The checked room's stake and player count stored, then into the play scene; a check
    // the player has left behind stores nothing.
    void OpenPlayGamePWF(int stake, int players);
    void OpenOMPPanel1FromOMPPanel2(engine::GameObject* panelToLeave);
    void OpenPWFPanel1FromPWFPanel2(engine::GameObject* panelToLeave);

    // Mobile-number verification screen: probe first, then the panel.
    void OpenVerifyMobilePanel();
    void CancelVerifyMobilePanel();

    // Accounts: registration, password reset, the verification steps and invitations.
    void OpenRegisterAccountPanel();
    void CancelRegisterAccountPanel();
    void CancelRegisterAccountPanelWithoutDelay();
    void SubmitSendOtpRegisterRequest();
    void SubmitRegisterAccountRequest();
    void OpenForgotPasswordPanel();
    void CancelForgotPasswordPanel();
    void CancelForgotPasswordPanelWithoutDelay();
    void SubmitSendOtpForgotRequest();
    void SubmitForgotPasswordRequest();
    void SubmitSendOtpRequest();
    void SubmitVerifyMobileRequest();
    void OpenInviteAndEarnPanel();
    void CancelInviteAndEarnPanel();
    void shareReferralCode();
    void ShareTarselShortDynamicLinkInAnroid();
    void CreateAndDisplayShortLinkAsync();
    void CreateAndDisplayShortLinkAsync(platform::PathLength options);
    void ShareTarselLongDynamicLinkInAnroid();
    void shareText(const std::string& link);
    void shareReferralCodeOld();
    void ShareText(const std::string& subject, const std::string& message);
    void ShareTextInAnroid(const std::string& subject, const std::string& message);
    platform::DynamicLink invitationLink();
    void onApplicationFocus(bool focused) override { isFocus = focused; }
    // Gone with the scene, and replaced when the invitation panel is closed.
    std::shared_ptr<int> shortLinkOwner = std::make_shared<int>();
    // Settings, sound, web pages, social sign-in, statistics and leaderboard.
    void OpenSettingsPanel();
    void CancelSettingsPanel();
    void OpenPolicyLink();
    void OpenTCLink();
    void OpenAboutUsLink();
    void OpenContactUsLink();
    void FbLoginFromSettings();
    void FbLoginFromMain();
    void FbLogin();
    void getAccessToken() {}
    void getAccessTokenCallback() {}
    void profileCallbackResult() {}
    void ProfilePhotoCallback() {}
    void AuthCallback() {}
    void InitCallback() {}
    void FbLogout() {}
    void OpenStatisticsPanel();
    void CancelStatisticsPanel();
    void OpenLeaderboardPanel();
    void CancelLeaderboardPanel();
    void OpenUpdateProfilePanel();
    void CancelUpdateProfilePanel();
    void OpenStatisticsPanelFromUpdateProfilePanel(engine::GameObject* panel);
    engine::Routine delayForClosingUpdateProfilePanel(engine::GameObject* panel);
    // Probe first behind the shared checking overlay; then `connected` unless no connection.
    // A call while the previous one's probe runs is ignored: a second tap opens nothing twice.
    // `from`: the panel tapped on, whose cancel ends the probe with its overlay.
    void probeBehindSharedOverlay(std::function<void()> connected, const engine::GameObject* from = nullptr);
    // Store and top-ups (panel_opener_store.cpp).
    void OpenPurchaserPanel(engine::GameObject* ignored = nullptr);
    void BuyProductConsumable(engine::GameObject& plan);
    void CancelPurchaserPanel();
    void OpenMoneyRequestPanel();
    void CancelMoneyRequestPanel();

private:
    engine::Routine delayForAnimationToStop(engine::GameObject* panel, engine::GameObject* panelToHide);
    engine::Routine delayForClosingPanel(engine::GameObject* panel);
    engine::Routine delayForClosingPanelExit(engine::GameObject* panel);

    engine::Routine delayForAnimationToStopVsComp2();
    engine::Routine delayForAnimationToStopLM1();
    engine::Routine delayForAnimationToStopLM2();
    engine::Routine delayForAnimationToStopTeamPanel();
    engine::Routine delayForClosingPanelVsComp2(engine::GameObject* panel);
    engine::Routine delayForClosingPanelLM1(engine::GameObject* panel);
    engine::Routine delayForClosingPanelLM2(engine::GameObject* panel);
    engine::Routine delayForClosingPanelTeam(engine::GameObject* panel);
    engine::Routine delayForClosingPanelOMP2(engine::GameObject* panel);
    engine::Routine delayForClosingPanelPWF2(engine::GameObject* panel);
    engine::Routine delayForClosingLastPanelBeforePlay(engine::GameObject* panel);
    engine::Routine delayForClosingLastPanelForCheckingRoom(engine::GameObject* panel);
    engine::Routine delayForCheckingKestovaOMP();
    engine::Routine delayForCheckingKestovaPWF();

    // Its closing under way stopped, shown, click, animator on, its animator off after 0.2 s
    // (the first online panels).
    void openAnimated(engine::GameObject* panel);
    // The online entries: probe, then the sign-in gate or the first panel.
    void openOnlineEntry(engine::GameObject* panel, engine::Routine (PanelOpener::*signIn)(), const char* signInName);
    void openFirstOnlinePanelNew(engine::GameObject* panel);
    // The probe of the online entry under way: taps on either entry wait for its answer.
    engine::RoutineHandle onlineEntryProbe_;
    // The probe of probeBehindSharedOverlay under way, and the panel it was started from.
    engine::RoutineHandle sharedOverlayProbe_;
    const engine::GameObject* sharedOverlayFrom_ = nullptr;
    // Ends that probe, with its overlay, when it was started from `panel`: the player went back.
    void endSharedOverlayProbeFrom(const engine::GameObject* panel);
    void endSharedOverlayProbe();
    // At a logout: the entries' checks under way were asked for by the account leaving, so
    // their answers open nothing over the next account's menu.
    void endEntryChecks();
    // The probes of the store's entry and of its history entry under way; closing the store
    // ends the history entry's.
    engine::RoutineHandle storeEntryProbe_;
    engine::RoutineHandle historyEntryProbe_;
    // The probe of an online start (strangers, or friends' create or join) under way: further
    // taps wait for it.
    engine::RoutineHandle startProbe_;
    // Back from a start's panel: the start's probe under way ends, and the checking overlay it
    // showed (the navigator's own, or the shared one) closes.
    void endStartProbe(bool sharedOverlay);
    // A join's room check started here and not yet answered or left behind: only its answer
    // leads into the play scene.
    bool roomCheckUnderWay_ = false;
    // Whether the menu holding `panel` is gone or covered by one of the screens it opens,
    // leaving out `besides` and the screens still closing.
    bool menuCovered(const engine::GameObject* panel, const engine::GameObject* besides = nullptr) const;
    // Whether `panel`, opened from the menu once its probe answers, stays shut: the menu stays
    // tappable while the probe runs, so a screen opened meanwhile stays alone, and a menu left
    // meanwhile gets nothing. The panel itself may still be closing. Logged under `caller`.
    bool coveredWhileProbing(const engine::GameObject* panel, const char* caller);
    // The online flows' second panel (stake or room), shown over `first` with its stake reset;
    // `resetStake` finds the panel's script in the scene and resets it.
    using StakeReset = void (*)(engine::Scene&);
    void openSecondOnlinePanel(engine::GameObject* second, engine::GameObject* first, const char* flow,
                               StakeReset resetStake);
    // Its cancel: the start's probe ended, the stake reset and the click; false when the panel
    // is not set.
    bool beginCancelSecondOnlinePanel(engine::GameObject* second, StakeReset resetStake, bool sharedOverlay);
    // Back from the second panel to the first.
    void backToFirstOnlinePanel(engine::GameObject* first, engine::GameObject* panelToLeave);
    // The stored coin balance; nothing (logged under `tag`) when it is not a decimal integer.
    std::optional<int32_t> storedBalance(const char* tag);
    // Whether the stored balance covers the stored stake; else `refusal` in the message popup
    // (nothing shown when the balance is not a number).
    bool coinsCoverStake(const char* tag, const char* refusal);
    // True, with a log line, when the start's panel no longer shows (the login canvas took the
    // screen while its check ran): the start is of an account no longer shown.
    bool startLeftBehind(const engine::GameObject* panel, const char* tag);
    // True, with a log line, when the friends' panel no longer shows the tab (`kind`, a
    // "pwfGameType") whose button started the check: the other tab was chosen meanwhile.
    bool otherRoomTabChosen(const std::string& kind);
    // The flow's pickers write the choices they show, so a match starts as its panels say.
    // flow: "vsComp", "single", "team", "OMP" or "PWF".
    void writeShownChoices(const std::string& flow);
    bool singlePlay() const;

    void playClickSoundOn(engine::GameObject* speaker);  // its audio source plays the click
    // The closings under way of the panels closed by startClosingPanel, startClosingPanelExit or
    // CancelUpdateProfilePanel.
    PanelClosings closings_;
    void showMessage(const std::string& heading, bool animated);
};

}  // namespace game
