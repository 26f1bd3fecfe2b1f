#pragma once
#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/menus/social_screens.hpp"
#include "game/shared/api_respone.hpp"

namespace game {

class MainSceneController;
class PanelOpener;

// The profile screen: the display name and the avatar, saved to the backend.
class UpdateProfilePanelController : public engine::Behaviour, public ProfileScreen {
public:
    // Set in the scene.
    engine::GameObject* username = nullptr;  // taken by tag "profileNameEdit" at each filling
    engine::GameObject* u_profile_pic = nullptr;
    engine::GameObject* ProfileNameTextError = nullptr;
    engine::GameObject* SaveButton = nullptr;
    engine::GameObject* imageLoader = nullptr;
    MainSceneController* mainSceneController = nullptr;
    PanelOpener* panelOpener = nullptr;

    void start() override { setPic(); }
    // Fills the picture and the name from the store.
    void setPic() override;
    // The name rule: 3 or more UTF-16 units, nothing trimmed.
    void nameTextChanged();
    void updateProfileEvent() { UpdateProfileMethod(true); }
    void UpdateProfileMethod(bool toOpenModal);
    std::string getUpdatedU_f_name() const;
    bool nameValid() const;  // the name rule on the field as it is
    // The avatar id of the picture shown.
    std::string getUpdated_profile_pic() const;
    void handleUpdateProfileResponse(const ApiRespone& response);

private:
    engine::RoutineHandle checkInternetConnectionUpdateProfile(std::function<void(bool)> action);
    engine::Routine updateProfile(std::string account);
    void cancelLoading();
    // The save's account logged out, or another logged in, since Save was tapped.
    bool saveAccountGone() const;
    engine::RoutineHandle saving_;  // the save's probe, then its post
    AccountWrite savingFor_;        // the account request of that save
    std::string savingAccount_;     // and the "u_id" it was tapped for
};

}  // namespace game
