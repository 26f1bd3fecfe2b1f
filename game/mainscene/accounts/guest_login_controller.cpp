/*
 * Takes a guest login from the button or a silent refresh through a connectivity probe, a post and
 * a reply handler. Both the newer and the older login share probeThen, which draws a ticket and
 * hands it to the routine that posts. The ticket then travels with the reply, so an answer can be
 * matched against later logins or logouts. The toOpenModal flag is passed along the whole way, so
 * that only an attempt that opened the busy panel closes it.
 */
#include "game/mainscene/accounts/guest_login_controller.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/login_form.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

void GuestLoginController::awake() { mainSceneController = scene().findObjectOfType<MainSceneController>(); }

void GuestLoginController::doGuestLogin() {
    login_form::markNoSocialLogin(app());
    // The member is overwritten even when the code is then refused. A later silent refresh sends
    // whatever was read last, which may be empty.
    sponsor_id = login_form::inputText(scene(), "referralCodeTextLogin");
    if (sponsor_id.empty()) {
        log().write("GuestLoginController: no referral code");
        login_form::showMessage(scene(), "Referral Code cannnot Be Empty!");
        return;
    }
    // Stored social details are wiped only once the code has passed; a refused tap leaves them in
    // place.
    login_form::clearSocialLogin(app());
    DoGuestLoginMethodNew(true);
}

void GuestLoginController::doGuestLoginWithoutPopup() {
    // Only the login type is reset here. The stored fb_ values stay and are sent with the refresh.
    store().setString("online_login_type", "guest");
    DoGuestLoginMethodNew(false);
}

// The code read now goes with this attempt: a later tap, checked or refused, reads it again
// while this probe runs.
void GuestLoginController::DoGuestLoginMethodNew(bool toOpenModal) {
    probeThen(toOpenModal, [this, toOpenModal, sponsor = sponsor_id](AccountWrite ticket) {
        return DoGuestLoginNew(toOpenModal, ticket, sponsor);
    });
}

void GuestLoginController::DoGuestLoginMethod(bool toOpenModal) {
    probeThen(toOpenModal, [this, toOpenModal](AccountWrite ticket) { return DoGuestLogin(toOpenModal, ticket); });
}

// The attempt is numbered before its probe: a logout while the probe runs ends it unposted.
void GuestLoginController::probeThen(bool toOpenModal, std::function<engine::Routine(AccountWrite)> connected) {
    // Opened before the probe so the wait is covered; every way out of the attempt therefore has
    // to reach hideModal with the same flag.
    if (toOpenModal && mainSceneController) mainSceneController->OpenLogginInPanel();
    const AccountWrite ticket = AppPreferences::beginAccountRequest(app());
    startRoutine(game::checkInternetConnection(
                     app(), ProbeTarget::probeUrl,
                     [this, toOpenModal, connected = std::move(connected), ticket](bool isConnected) {
                         // Tested before the connection result, so after a logout the user sees no
                         // connection message either.
                         if (AppPreferences::sentBeforeLogout(app(), ticket)) {
                             log().write("GuestLoginController: logged out while the probe ran; nothing is posted");
                             hideModal(toOpenModal);
                             return;
                         }
                         if (isConnected) {
                             startRoutine(connected(ticket));
                             return;
                         }
                         hideModal(toOpenModal);
                         login_form::showMessage(scene(), "Oops, no Internet Connection!");
                     },
                     "DoGuestLoginMethodNew"),
                 "DoGuestLoginMethodNew");
}

// The parameters are taken by value because a coroutine outlives its caller's arguments once it
// suspends.
engine::Routine GuestLoginController::DoGuestLoginNew(bool toOpenModal, AccountWrite ticket, std::string sponsor) {
    const auto& s = store();
    const platform::Form form = ApiServices::getDoGuestLoginNewData(
        app(), s.getString("online_login_type"), s.getString("fb_user_id"), s.getString("fb_image"),
        s.getString("fb_name"), s.getString("fb_email"), "1", s.getString("fb_image_texture"), sponsor);
    auto call = BackendCall::start(app(), ApiServices::getDoGuestLoginPathNew(app()), form, "DoGuestLoginNew");
    while (!call->done()) co_await call->finished();
    // Comes before the reply is looked at, so a failed call closes the panel too.
    hideModal(toOpenModal);
    // Without a reply nothing more happens here: no message is shown and the current screen is
    // kept.
    if (call->reply()) handleDoGuestLoginResponseNew(*call->reply(), ticket);
}

engine::Routine GuestLoginController::DoGuestLogin(bool toOpenModal, AccountWrite ticket) {
    auto call = BackendCall::start(app(), ApiServices::getDoGuestLoginPath(app()), ApiServices::getDeviceIdData(app()),
                                   "DoGuestLogin");
    while (!call->done()) co_await call->finished();
    hideModal(toOpenModal);
    if (call->reply()) handleDoGuestLoginResponse(*call->reply(), ticket);
}

void GuestLoginController::handleDoGuestLoginResponseNew(const ApiRespone& reply, AccountWrite request) {
    login_form::applyLoginReply(scene(), mainSceneController, reply, request);
}

void GuestLoginController::handleDoGuestLoginResponse(const ApiRespone& reply, AccountWrite request) {
    if (!mainSceneController) return;
    if (reply.succeeded()) {
        // Written only on success, so a refused attempt leaves the stored type alone, and before
        // enableMainCanvas so that it is already in place when the canvas is set up.
        store().setString("online_login_type", "guest");
        mainSceneController->enableMainCanvas(reply, request);
    } else if (!AppPreferences::superseded(app(), request)) {
        // Reached only while the attempt is still current; the refusal of a superseded one must
        // not pull the user back to the login screen.
        mainSceneController->showLogin();
    }
}

void GuestLoginController::hideModal(bool toOpenModal) {
    if (toOpenModal && mainSceneController) mainSceneController->CancelLogginInPanel();
}

}  // namespace game
