#include "game/online/waiting_modal_controller_omp.hpp"

#include "engine/widgets.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/avatar_lookup.hpp"

namespace game {

void WaitingModalControllerOMP::startWaiting() { startRoutine(checkForTimeOut(), kWaitingCounter); }

engine::Routine WaitingModalControllerOMP::checkForTimeOut() {
    // Each second is counted from the first activation, so late frames do not add up.
    const double begin = time();
    for (int t = 0;; ++t) {
        if (t >= WAITING_CHECK_MAXTIME) {
            onTimeOut();
            co_return;
        }
        co_await engine::wait(static_cast<float>(begin + t + 1 - time()));
    }
}

void WaitingModalControllerOMP::enablePlayersFound() {
    if (PlayersFoundText) PlayersFoundText->setActive(true);
    if (SearchingForButton) {
        if (auto* animator = SearchingForButton->getInChildren<engine::Animator>()) animator->enabled = false;
        SearchingForButton->setActive(false);
    }
    stopRoutine(kWaitingCounter);
}

void WaitingModalControllerOMP::disableBackButton() {
    if (!BackButton) return;
    if (auto* button = BackButton->get<engine::Button>()) button->interactable = false;
}

void WaitingModalControllerOMP::setOppositeUserData(int slot, const std::string& user_u_f_name,
                                                    const std::string& SpriteToLoad,
                                                    const std::string& online_login_type, const std::string& fb_name,
                                                    const std::string& fb_image,
                                                    const std::string& is_fb_pic_updated) {
    if (slot == 1)
        setOppositeUser1Data(user_u_f_name, SpriteToLoad, online_login_type, fb_name, fb_image, is_fb_pic_updated);
    else if (slot == 2)
        setOppositeUser2Data(user_u_f_name, SpriteToLoad, online_login_type, fb_name, fb_image, is_fb_pic_updated);
    else if (slot == 3)
        setOppositeUser3Data(user_u_f_name, SpriteToLoad, online_login_type, fb_name, fb_image, is_fb_pic_updated);
}

void WaitingModalControllerOMP::onTimeOut() {
    if (playSceneController) {
        playSceneController->leaveRoom();
        // The search ends here: a room answer or a profile still on its way starts nothing.
        playSceneController->callOffMatch();
    }
    if (NoPlayersFoundText) NoPlayersFoundText->setActive(true);
    if (SearchingForButton) SearchingForButton->setActive(false);
    if (PlayersFoundText) PlayersFoundText->setActive(false);
    stopAvatarCycles();
    for (int slot = 1; slot <= 3; ++slot) setTexture(slotImage(slot), AvatarLookup::kDefaultAvatar);
    // The room is left: the overlay's back button is the way out, even after a full room locked it.
    if (BackButton)
        if (auto* button = BackButton->get<engine::Button>()) button->interactable = true;
}

}  // namespace game
