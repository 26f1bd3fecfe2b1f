/*
 * Finds the main controller as the canvas wakes, then clicks the register button from code when
 * the store holds a pending invitation.
 */
#include "game/mainscene/accounts/login_canvas_initialization.hpp"

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"

namespace game {

void LoginCanvasInitialization::awake() {
    mainSceneController = scene().findObjectOfType<MainSceneController>();
    invokeRegistrationModal();
}

void LoginCanvasInitialization::invokeRegistrationModal() {
    // The flag is only read here, not cleared.
    if (!store().is("isInvitedBySet", "true")) return;
    log().write("LoginCanvasInitialization: an invitation is pending; opening registration");
    auto* registerButton = scene().findWithTag("registerButton");
    // A missing tag or an object without a Button skips the click.
    if (auto* button = registerButton ? registerButton->get<engine::Button>() : nullptr) button->click();
}

}  // namespace game
