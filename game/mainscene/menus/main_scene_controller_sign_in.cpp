// The game-services sign-in of the online entries.
#include "engine/scene.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/gameservices/game_services.hpp"

namespace game {

// The services are set up again on each call, before authenticate. A type other than "OMP" or
// "PWF" is logged but starts no sign-in, so neither result method runs.
void MainSceneController::enableKestovaServices(const std::string& onlineType) {
    auto& services = platform::GameServices::of(app());
    services.setUp(platform::GameServicesConfig::playerIdentity());
    log().write("enableKestovaServices: " + onlineType);
    if (onlineType == "OMP")
        services.authenticate(signInOwner_, [this](bool success) { ProcessAuthenticationOMP(success); });
    else if (onlineType == "PWF")
        services.authenticate(signInOwner_, [this](bool success) { ProcessAuthenticationPWF(success); });
}

namespace {

// Shared end of both sign-ins, where `open` is the flow's first panel. The connecting overlay
// closes first on either outcome. A reported success is not enough by itself: with success true
// but isSignedIn false, the unable-to-proceed panel opens. Without a navigator in the scene,
// nothing happens.
void afterSignIn(MainSceneController& c, bool success, void (PanelOpener::*open)()) {
    auto* opener = c.scene().findObjectOfType<PanelOpener>();
    if (!opener) return;
    opener->CancelConnectingToServerPanel();
    if (success && platform::GameServices::of(c.app()).isSignedIn()) (opener->*open)();
    else opener->OpenUnableToProceedNew();
}

}  // namespace

void MainSceneController::ProcessAuthenticationOMP(bool success) {
    log().write(std::string("ProcessAuthenticationOMP: ") + (success ? "true" : "false"));
    afterSignIn(*this, success, &PanelOpener::OpenOMPPanel1New);
}

void MainSceneController::ProcessAuthenticationPWF(bool success) {
    log().write(std::string("ProcessAuthenticationPWF: ") + (success ? "true" : "false"));
    afterSignIn(*this, success, &PanelOpener::OpenPWFPanel1New);
}

}  // namespace game
