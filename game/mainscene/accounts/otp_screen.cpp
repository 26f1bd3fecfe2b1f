/*
 * Carries the step flow that the one-time-code screens have in common. A press takes the guard in
 * beginStep, probeSite checks the connection, and the caller's own request then runs; its outcome
 * comes back through stepAnswered or requestFailed, which release the guard. A path that stops
 * early has to call endStep itself, because a guard left set makes later presses do nothing until
 * showFirstStep resets the screen.
 */
#include "game/mainscene/accounts/otp_screen.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

namespace {

void setActive(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void OtpScreen::awake() { panelOpener = scene().findObjectOfType<PanelOpener>(); }

void OtpScreen::showFirstStep() {
    setActive(LoadingContainer, false);
    setActive(MainContainer, true);
    setActive(ErrorContainer, false);
    setActive(OtpContainer, false);
    // A step the closing cut short leaves nothing behind: its probe and request end here,
    // not when the panel is hidden at the end of its closing.
    stopAllRoutines();
    hideBusy();
    // Set directly because the routines just stopped will not reach their own endStep.
    stepRunning_ = false;
}

void OtpScreen::showCodeStep() {
    setActive(MainContainer, false);
    setActive(OtpContainer, true);
}

void OtpScreen::showBusy(const std::string& text) {
    setActive(UpdatingWithdrawalModal, true);
    if (UpdatingModalText)
        if (auto* t = UpdatingModalText->get<engine::Text>()) t->text = text;
}

void OtpScreen::hideBusy() { setActive(UpdatingWithdrawalModal, false); }

void OtpScreen::showMessage(const std::string& heading, bool animated) {
    if (!panelOpener) return;
    if (animated)
        panelOpener->OpenApiErrorPanelUsingNoInternet(heading);
    else
        panelOpener->OpenApiErrorPanelUsingNoInternetWithoutAnim(heading);
}

void OtpScreen::cancelLoadingPanel() {
    if (panelOpener) panelOpener->CancelLoadingPanel();
}

std::string OtpScreen::inputText(const engine::GameObject* o) {
    auto* field = o ? o->get<engine::InputField>() : nullptr;
    return field ? field->text() : std::string();
}

std::string OtpScreen::fieldText(const char* tag) const { return inputText(scene().findWithTag(tag)); }

bool OtpScreen::beginStep() {
    if (stepRunning_) return false;
    // Asked before the guard is set, so a refused press leaves nothing to undo. Without a panel
    // opener the closing test is skipped.
    if (panelOpener && panelOpener->isClosing(&gameObject())) {
        log().write("OtpScreen: the screen is closing; the press is ignored");
        return false;
    }
    stepRunning_ = true;
    return true;
}

// On success the step stays marked as running, and `connected` or the request it starts must end
// it. `hideBusyFirst` is for a caller that put the busy modal up before the probe; one that shows
// it inside `connected` passes false.
void OtpScreen::probeSite(const char* logLine, std::function<void()> connected, bool hideBusyFirst) {
    startRoutine(game::checkInternetConnection(
                     app(), ProbeTarget::probeUrlSite,
                     [this, connected = std::move(connected), hideBusyFirst](bool ok) {
                         if (ok) {
                             connected();
                             return;
                         }
                         if (hideBusyFirst) hideBusy();
                         endStep();
                         showMessage(kNoConnection, true);
                     },
                     logLine),
                 logLine);
}

void OtpScreen::requestFailed(RequestFailure failure, const char* tag) {
    log().write(std::string(tag) + ": request failed" + (failure == RequestFailure::BadReply ? " (unreadable reply)" : ""));
    hideBusy();
    if (failure == RequestFailure::BadReply) cancelLoadingPanel();
    endStep();
    showMessage(kServerUnreachable, true);
}

void OtpScreen::stepAnswered(bool closeLoading) {
    if (closeLoading) cancelLoadingPanel();
    hideBusy();
    endStep();
}

void OtpScreen::codeSent(const ApiRespone& reply, bool closeLoading) {
    stepAnswered(closeLoading);
    // Any other reply leaves the main container showing, so the details can be corrected and sent
    // again.
    if (reply.succeeded())
        showCodeStep();
    else
        showMessage(reply.message, true);
}

void OtpScreen::submitCode(const char* logLine, std::function<std::string()> code, const char* busyText,
                           std::function<void()> post) {
    if (!beginStep()) return;
    // `code` is a function so that the field is read when the probe has finished, not at the
    // press: text typed in between still counts.
    probeSite(logLine, [this, code = std::move(code), busyText, post = std::move(post)] {
        if (code().empty()) {
            endStep();
            showMessage("OTP Cannot be empty!", true);
            return;
        }
        showBusy(busyText);
        // The step is not ended here; the reply or failure handler of the posted request does
        // that.
        post();
    }, false);
}

}  // namespace game
