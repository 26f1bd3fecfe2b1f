/*
 * Checks the login form, probes the connection, posts the credentials and passes the reply to the
 * shared login_form handling. The values read from the form stay in members, which lets the silent
 * login reuse them, while each attempt carries its own copies through the probe and the post. The
 * busy panel is opened and closed only for attempts started with toOpenModal.
 */
#include "game/mainscene/accounts/login_controller.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/login_form.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

namespace {

// The first rule that holds, or nullptr. Lengths in UTF-16 code units; nothing is trimmed.
const char* validationMessage(const std::string& mobile, const std::string& password) {
    const size_t m = engine::utf16Length(mobile);
    const size_t p = engine::utf16Length(password);
    // Both fields empty has to be tested first, or the number's own message would answer for it.
    // Lengths come last: a 10-unit number with a 5-unit password passes the number check and stops
    // at the password one.
    if (m == 0 && p == 0) return "Please Enter Mobile Number And Password!";
    if (m == 0) return "Mobile Number Cannot Be Empty!";
    if (p == 0) return "Password Cannot Be Empty!";
    if (m < 10) return "Mobile Number Should be of 10 Digits!";
    if (p < 6) return "Password Should be of 6 Digits!";
    return nullptr;
}

}  // namespace

void LoginController::awake() { mainSceneController = scene().findObjectOfType<MainSceneController>(); }

void LoginController::doLogin() {
    login_form::markNoSocialLogin(app());
    // These members change even when the check below refuses them, so doLoginWithoutPopup may
    // later send values that never passed.
    loginMobileNumberVal = login_form::inputText(scene(), "loginMobileNumber");
    loginPasswordVal = login_form::inputText(scene(), "loginPassword");
    if (const char* message = validationMessage(loginMobileNumberVal, loginPasswordVal)) {
        log().write(std::string("LoginController: ") + message);
        login_form::showMessage(scene(), message);
        return;
    }
    // Runs only after the check, so a refused form keeps the stored social details.
    login_form::clearSocialLogin(app());
    DoLoginMethodNew(true);
}

void LoginController::doLoginWithoutPopup() {
    store().setString("online_login_type", "guest");
    DoLoginMethodNew(false);
}

// The values read now go with this attempt: a later tap, checked or refused, reads the form
// again while this probe runs.
void LoginController::DoLoginMethodNew(bool toOpenModal) {
    // Shown before the probe starts; both outcomes of the probe lead to hideModal with the same
    // flag.
    if (toOpenModal && mainSceneController) mainSceneController->OpenLogginInPanel();
    startRoutine(game::checkInternetConnection(
                     app(), ProbeTarget::probeUrl,
                     [this, toOpenModal, mobile = loginMobileNumberVal, password = loginPasswordVal](bool connected) {
                         if (connected) {
                             // The copies held by the callback are passed on instead of the
                             // members, which may have changed during the probe.
                             startRoutine(DoLoginNew(toOpenModal, mobile, password), "DoLoginNew");
                             return;
                         }
                         hideModal(toOpenModal);
                         login_form::showMessage(scene(), "Oops, no Internet Connection!");
                     },
                     "DoLoginMethodNew"),
                 "DoLoginMethodNew");
}

engine::Routine LoginController::DoLoginNew(bool toOpenModal, std::string mobile, std::string password) {
    // The ticket is drawn once the probe has succeeded, so an attempt that finds no connection
    // never takes one. It is drawn before the post so that the reply can be compared with newer
    // requests.
    const AccountWrite ticket = AppPreferences::beginAccountRequest(app());
    auto call = BackendCall::start(app(), ApiServices::getDoLoginPathNew(app()),
                                   ApiServices::getDoLoginNewData(app(), mobile, password),
                                   "DoLoginNew");
    while (!call->done()) co_await call->finished();
    // Closes the panel for failures as well, since the reply is examined only afterwards.
    hideModal(toOpenModal);
    // A failure leaves the form as it is.
    if (call->reply()) handleDoLoginResponseNew(*call->reply(), ticket);
}

void LoginController::handleDoLoginResponseNew(const ApiRespone& reply, AccountWrite request) {
    login_form::applyLoginReply(scene(), mainSceneController, reply, request);
}

void LoginController::hideModal(bool toOpenModal) {
    if (toOpenModal && mainSceneController) mainSceneController->CancelLogginInPanel();
}

}  // namespace game
