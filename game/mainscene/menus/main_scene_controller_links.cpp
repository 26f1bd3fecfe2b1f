/*
 * Turns incoming invitation links into a stored referral code. start subscribes once per scene
 * load, and the subscription passes each link's URL to OnDynamicLink.
 */
#include "engine/app.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/referral_link.hpp"
#include "game/shared/build_settings.hpp"
#include "platform/deeplink/deep_links.hpp"

namespace game {

void MainSceneController::subscribeToDynamicLinks() {
    // One handler per scene load; it ends with this script.
    linkSubscription_ =
        platform::DeepLinks::of(app()).subscribe([this](const std::string& url) { OnDynamicLink(url); });
}

void MainSceneController::OnDynamicLink(const std::string& url) {
    invitedBy = referralCodeFromLink(url, BuildSettings::of(app()).defaultInvitedBy());
    log().write("MainSceneController: invitation link received");
    // A later link overwrites the code of an earlier one. logoutUser puts these two keys back to
    // "false" and "0".
    store().setString("isInvitedBySet", "true");
    store().setString("invitedBy", invitedBy);
}

}  // namespace game
