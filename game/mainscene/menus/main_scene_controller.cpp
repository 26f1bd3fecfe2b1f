/*
 * Decides what the main scene shows and keeps the menu's coins, name and picture in line with the
 * key-value store. On a fresh launch, control runs from start through a short wait to the
 * stored-login test, then a connectivity probe and a guest-login request, whose reply leads to the
 * menu or the login canvas. A return from a match skips those checks and goes straight to the menu
 * and the owed prize. refreshUserInfo reads the account from the store, so whatever changes the
 * account has to be stored before it is called.
 */
#include "game/mainscene/menus/main_scene_controller.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"
#include "game/shared/api_respone.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/avatar_lookup.hpp"
#include "game/shared/check_internet_connection.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "game/shared/game_type.hpp"

namespace game {

namespace {

void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = text;
}

void setActive(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// The reference set in the scene wins; without one the scene is searched on each call. The result
// can be null, so callers test it.
PanelOpener* MainSceneController::opener() {
    return panelOpener ? panelOpener : scene().findObjectOfType<PanelOpener>();
}

// ---- start-up ----

void MainSceneController::start() {
    auto& s = store();
    app().application().setKeepScreenOn(true);
    // Any value other than the two exact words becomes "false". The navigator clicks only on an
    // exact "false", so an odd value left here would silence it.
    if (!s.is("soundMuted", "true") && !s.is("soundMuted", "false")) s.setString("soundMuted", "false");

    // A reload after a logout or a refusal is a fresh launch: the old account's menu stays hidden.
    const bool returning = CustomSceneManager::getParam(app(), "fromWhere") == "quitGame" &&
                           s.is("isLoggedIn", "true") && !app().state<AppState>().loginShown;
    // All three conditions must hold. With "quitGame" and isLoggedIn "true" but loginShown set,
    // the scene still takes the fresh-launch path below.
    if (returning) {
        log().write("MainSceneController: back from a match");
        showMainMenu();
        refreshUserInfo();
    } else {
        log().write("MainSceneController: fresh launch");
        s.setInt("numOfPlayers", 0);
        // The loading canvas stays up through the wait and the login check, until one of their
        // outcomes switches to the menu or the login canvas.
        showLoading();
        AppPreferences::setApiServicesPreferences(app());
        startRoutine(delayForLoading(), "delayForLoading");
    }
    s.setString("isOrlaxoConnected", "false");
    invitedBy = "0";
    // Reset before the subscription, so that a link delivered while subscribing or later keeps the
    // "true" that OnDynamicLink writes.
    s.setString("isInvitedBySet", "false");
    subscribeToDynamicLinks();

    // A credit of the stored record still under way decides first.
    if (returning) {
        PrizeCredit::of(app()).whenSettled(lifetime_.token(), [this] { decideOwedPrize(); });
        creditOwedPrizes();
    }
}

engine::Routine MainSceneController::delayForLoading() {
    co_await engine::wait(0.3f);
    CheckIsLoggedIn();
}

void MainSceneController::update() {
    if (!app().input().backKeyUp()) return;
    if (auto* o = scene().findObjectOfType<PanelOpener>()) o->OpenPanel();
}

// ---- canvases ----

void MainSceneController::showMainMenu() {
    // Kept in the app's state and not in this script, because start reads it after the scene has
    // been loaded again.
    app().state<AppState>().loginShown = false;
    setActive(MainCanvas, true);
    setActive(LoginCanvas, false);
    setActive(LoadingCanvas, false);
}

void MainSceneController::showLogin() {
    app().state<AppState>().loginShown = true;
    setActive(MainCanvas, false);
    setActive(LoginCanvas, true);
    setActive(LoadingCanvas, false);
}

// Leaves loginShown as it was: loading settles nothing about the account.
void MainSceneController::showLoading() {
    setActive(MainCanvas, false);
    setActive(LoginCanvas, false);
    setActive(LoadingCanvas, true);
}

// ---- stored-login check ----

void MainSceneController::CheckIsLoggedIn() {
    if (store().is("isLoggedIn", "true")) {
        CheckGuestLoginMethod();
    } else {
        log().write("MainSceneController: not logged in");
        showLogin();
    }
}

// Chains the overlay, the probe and the guest-login request. The overlay closes first on either
// answer, so it does not cover the message or canvas that follows.
void MainSceneController::CheckGuestLoginMethod() {
    auto* overlay = scene().findObjectOfType<PanelOpenerForCheckConnection>();
    if (overlay) overlay->OpenCheckingConnectionPanel();
    startRoutine(game::checkInternetConnection(
                     app(), ProbeTarget::probeUrl,
                     [this, overlay](bool connected) {
                         if (overlay) overlay->CancelCheckingConnectionPanel();
                         if (!connected) {
                             if (auto* o = opener()) o->OpenCustomPanelUsingNoInternet("NO Internet Connection!!");
                             // Without a connection the player still gets the menu, filled with
                             // the values stored earlier. No request is posted and isLoggedIn is
                             // not changed.
                             enableMainCanvasNew();
                             return;
                         }
                         startRoutine(CheckGuestLogin(), "CheckGuestLogin");
                     },
                     "CheckGuestLoginMethod"),
                 "CheckGuestLoginMethod");
}

engine::Routine MainSceneController::CheckGuestLogin() {
    // Taken before the post, so that a logout during the request can be noticed: enableMainCanvas
    // tests this ticket and drops the reply. A ticket taken after the wait would miss that logout.
    const AccountWrite ticket = AppPreferences::beginAccountRequest(app());
    auto call = BackendCall::start(app(), ApiServices::getCheckGuestLoginPath(app()), ApiServices::getUIdData(app()),
                                   "CheckGuestLogin");
    while (!call->done()) co_await call->finished();
    const auto& reply = call->reply();
    // Two failures are kept apart. No reply shows the server-down message; a reply that did not
    // succeed shows its own message and leads to the login canvas.
    if (!reply) {
        // The loading canvas stays.
        if (auto* o = opener()) o->OpenCustomPanelUsingNoInternet("Server Down,Please Try After Sometime!");
        co_return;
    }
    if (reply->succeeded()) {
        enableMainCanvas(*reply, ticket);
    } else {
        if (auto* o = opener()) o->OpenApiErrorPanelUsingNoInternet(reply->message);
        // This path leaves isLoggedIn alone. The loginShown flag that showLogin sets is what keeps
        // a later start from treating the scene as a return to a logged-in menu.
        showLogin();
    }
}

// ---- account display ----

void MainSceneController::enableMainCanvas(const ApiRespone& response) {
    // The ticket is taken only now, so a logout before this call goes unnoticed. A caller that
    // waited for a reply should pass the ticket from before its post.
    enableMainCanvas(response, AppPreferences::beginAccountRequest(app()));
}

void MainSceneController::enableMainCanvas(const ApiRespone& response, AccountWrite request) {
    // Tested before anything is shown or stored; otherwise a late reply would bring the old
    // account back over the login canvas.
    if (AppPreferences::sentBeforeLogout(app(), request)) {
        log().write("MainSceneController: a reply to a request sent before the logout shows no account");
        return;
    }
    showMainMenu();
    // Comes before refreshUserInfo, which would otherwise display the values of the account stored
    // earlier.
    AppPreferences::setLoginPreferences(app(), response.user_info, request);
    refreshUserInfo();
    AppPreferences::setServerSettings(app(), response, request);
    // Last, because the owed list is matched against the account logged in, which the calls above
    // have just set.
    creditOwedPrizes();
}

void MainSceneController::enableMainCanvasNew() {
    showMainMenu();
    refreshUserInfo();
}

void MainSceneController::enableMainCanvasOffline() {
    showMainMenu();
    AppPreferences::setLoginPreferencesOffline(app());
    refreshUserInfo();
}

// Copies the stored picture, coins and name into the widgets. Objects not set in the scene are
// skipped, so a partly wired menu still shows the rest.
void MainSceneController::refreshUserInfo() {
    const auto& s = store();
    const std::string texture = getTextureToLoad(s.getString("profile_picture"));
    setText(CoinsAmount, s.getString("coins"));
    setActive(imageLoader, true);
    if (u_profile_pic)
        if (auto* image = u_profile_pic->get<engine::RawImage>()) image->texture = texture;
    setText(username, s.getString("u_f_name"));
    setActive(imageLoader, false);
}

std::string MainSceneController::getTextureToLoad(const std::string& id) const {
    return AvatarLookup::getTextureToLoad(app().resources(), id);
}

void MainSceneController::OpenLogginInPanel() { setActive(logginInModal, true); }

void MainSceneController::CancelLogginInPanel() { setActive(logginInModal, false); }

// ---- logout ----

void MainSceneController::logoutUser() {
    auto& s = store();
    s.setString("isLoggedIn", "false");
    s.setString("isInvitedBySet", "false");
    s.setString("invitedBy", "0");
    // Marks the point that sentBeforeLogout compares tickets with, so replies to requests already
    // sent no longer show their account.
    AppPreferences::accountLoggedOut(app());
    showLogin();
    AppPreferences::setApiServicesPreferences(app());
    // On disk at once, as a login is: an app killed just after it starts logged out.
    s.save();
}

// ---- owed prize ----

void MainSceneController::decideOwedPrize() {
    // "yes" posts nothing, "no" posts only for an online game type, and any other value posts when
    // winningUser is not "none". A winner type of "none" stops the post in each case: "no" with an
    // online type and winner type "none" credits nothing.
    const auto& s = store();
    const bool online = GameType::isOnline(s.view("winner_credit_game_type"));
    const bool someoneWon = !s.is("winningUser", "none");
    bool credit = false;
    if (s.is("isWinnerCreditUpdated", "yes")) {
        credit = false;  // credited already: never posted again
    } else if (s.is("isWinnerCreditUpdated", "no")) {
        credit = online;
    } else {
        credit = someoneWon;
    }
    // Done whatever the decision, so that coins from a credit settled just before this call appear
    // on the menu.
    refreshUserInfo();
    const std::string winnerType = s.getString("winner_credit_winnerType");
    if (credit && winnerType != "none") creditCoinsMethod(winnerType);
}

// The display is refreshed only on a Credited outcome; after any other outcome the coins shown
// stay as they were.
void MainSceneController::creditCoinsMethod(const std::string& winnerType) {
    PrizeCredit::of(app()).creditOwed(winnerType, lifetime_.token(), [this](PrizeCredit::Outcome outcome) {
        if (outcome == PrizeCredit::Outcome::Credited) refreshUserInfo();
    });
}

void MainSceneController::creditOwedPrizes() {
    PrizeCredit::of(app()).creditOwedList(lifetime_.token(), [this] { refreshUserInfo(); });
}

// ---- scene loads ----

void MainSceneController::loadMainScene() { app().scenes().load("MainScene"); }

void MainSceneController::loadScene(const std::string& sceneName) { app().scenes().load(sceneName); }

}  // namespace game
