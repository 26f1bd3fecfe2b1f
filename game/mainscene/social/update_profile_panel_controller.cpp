#include "game/mainscene/social/update_profile_panel_controller.hpp"

#include <utility>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/social/shown_avatar.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

void UpdateProfilePanelController::setPic() {
    mainSceneController = scene().findObjectOfType<MainSceneController>();
    panelOpener = scene().findObjectOfType<PanelOpener>();
    if (engine::GameObject* field = scene().findWithTag("profileNameEdit")) username = field;
    if (imageLoader) imageLoader->setActive(true);
    if (mainSceneController) ShownAvatar::show(u_profile_pic, *mainSceneController, store().getString("profile_picture"));
    if (imageLoader) imageLoader->setActive(false);
    if (auto* input = username ? username->get<engine::InputField>() : nullptr) input->setText(store().getString("u_f_name"));
    nameTextChanged();  // the change event runs only when the text changed
}

bool UpdateProfilePanelController::nameValid() const { return engine::utf16Length(getUpdatedU_f_name()) >= 3; }

void UpdateProfilePanelController::nameTextChanged() {
    const bool valid = nameValid();
    if (ProfileNameTextError) ProfileNameTextError->setActive(!valid);
    if (auto* button = SaveButton ? SaveButton->get<engine::Button>() : nullptr) button->interactable = valid;
}

std::string UpdateProfilePanelController::getUpdatedU_f_name() const {
    auto* input = username ? username->get<engine::InputField>() : nullptr;
    return input ? input->text() : std::string();
}

std::string UpdateProfilePanelController::getUpdated_profile_pic() const { return ShownAvatar::of(u_profile_pic); }

// The save runs on the navigator, so closing the screen while it runs does not stop it.
// A press while a save's probe or post is under way does nothing, unless that save is of an
// account gone since: its answer is no longer wanted, so it ends here.
void UpdateProfilePanelController::UpdateProfileMethod(bool toOpenModal) {
    if (saving_.underWay()) {
        if (!saveAccountGone()) {
            log().write("updateProfile: a save is under way");
            return;
        }
        log().write("updateProfile: the save of an account gone since ends");
        PanelOpener::runnerFor(*this).stopRoutine(saving_);
    }
    if (!panelOpener) panelOpener = scene().findObjectOfType<PanelOpener>();
    if (toOpenModal && panelOpener) panelOpener->OpenLoadingPanel("Updating Profile..");
    // Numbered before the probe: a logout, or another account's login, while it runs ends the
    // save unposted; the name and picture were chosen for the account that tapped Save.
    savingFor_ = AppPreferences::beginAccountRequest(app());
    savingAccount_ = store().getString("u_id");
    saving_ = checkInternetConnectionUpdateProfile([this](bool connected) {
        if (saveAccountGone()) {
            log().write("updateProfile: its account left while the probe ran; nothing is posted");
            cancelLoading();
            return;
        }
        if (!connected) {
            cancelLoading();
            if (panelOpener) panelOpener->OpenApiErrorPanelUsingNoInternet("Oops, no Internet Connection!");
            return;
        }
        // The field is posted as it is now: an edit made while the probe ran meets the name rule again.
        if (!nameValid()) {
            log().write("updateProfile: the name was shortened while the probe ran; nothing is posted");
            cancelLoading();
            return;
        }
        saving_ = PanelOpener::runnerFor(*this).startRoutine(updateProfile(savingAccount_), "updateProfile");
    });
}

bool UpdateProfilePanelController::saveAccountGone() const {
    return AppPreferences::sentBeforeLogout(app(), savingFor_) || !store().is("u_id", savingAccount_);
}

engine::RoutineHandle UpdateProfilePanelController::checkInternetConnectionUpdateProfile(
    std::function<void(bool)> action) {
    return PanelOpener::runnerFor(*this).startRoutine(
        checkInternetConnection(app(), ProbeTarget::probeUrl, std::move(action), "checkInternetConnectionUpdateProfile"),
        "checkInternetConnectionUpdateProfile");
}

engine::Routine UpdateProfilePanelController::updateProfile(std::string account) {
    // Numbered again as it is sent: its answer is newer than those of requests sent during the probe.
    const AccountWrite ticket = AppPreferences::beginAccountRequest(app());
    const platform::Form form = ApiServices::getUpdateProfileData(app(), getUpdatedU_f_name(), getUpdated_profile_pic(),
                                                                  store().getString("online_login_type"));
    auto call = BackendCall::start(app(), ApiServices::getUpdateProfilePath(app()), form, "updateProfile");
    while (!call->done()) co_await call->finished();
    cancelLoading();
    if (AppPreferences::sentBeforeLogout(app(), ticket)) {
        log().write("updateProfile: answered after its account logged out; nothing is stored or shown");
        co_return;
    }
    if (!call->reply()) {
        log().write(call->failure() == RequestFailure::Network ? "updateProfile: request failed"
                                                                : "updateProfile: reply is not a reply record");
        co_return;
    }
    const ApiRespone& reply = *call->reply();
    // Another account logged in since the post: the saved record is not its own.
    if (reply.succeeded() && store().is("u_id", account))
        AppPreferences::setLoginPreferences(app(), reply.user_info, ticket);
    if (panelOpener) panelOpener->OpenApiErrorPanelUsingNoInternet(reply.message);
}

void UpdateProfilePanelController::handleUpdateProfileResponse(const ApiRespone& response) {
    if (response.succeeded()) AppPreferences::setLoginPreferences(app(), response.user_info);
    if (panelOpener) panelOpener->OpenApiErrorPanelUsingNoInternet(response.message);
}

void UpdateProfilePanelController::cancelLoading() {
    if (panelOpener) panelOpener->CancelLoadingPanel();
}

}  // namespace game
