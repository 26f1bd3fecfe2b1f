/*
 * Helpers shared by the login screens: they read tagged fields, show messages, reset stored social
 * details and route a login reply to the main canvas or back to the form.
 */
#include "game/mainscene/accounts/login_form.hpp"

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/shared/api_respone.hpp"

namespace game::login_form {

std::string inputText(const engine::Scene& scene, const char* tag) {
    auto* o = scene.findWithTag(tag);
    auto* field = o ? o->get<engine::InputField>() : nullptr;
    // A missing object or field reads as empty text, so callers' emptiness checks cover it.
    return field ? field->text() : std::string();
}

void showMessage(const engine::Scene& scene, const std::string& message) {
    // With no PanelOpener in the scene the message is dropped.
    if (auto* opener = scene.findObjectOfType<PanelOpener>()) opener->OpenApiErrorPanelUsingNoInternet(message);
}

void markNoSocialLogin(engine::App& app) { app.store().setString("fb_login_from", "none"); }

void clearSocialLogin(engine::App& app) {
    auto& s = app.store();
    // fb_login_from is not among these keys; markNoSocialLogin sets it separately.
    for (const char* key : {"fb_user_id", "fb_name", "fb_email", "fb_image", "fb_image_texture"}) s.setString(key, "");
    s.setString("online_login_type", "guest");
}

void applyLoginReply(const engine::Scene& scene, MainSceneController* controller, const ApiRespone& reply,
                     AccountWrite request) {
    if (!controller) return;
    if (reply.succeeded()) {
        // The ticket goes along with a successful reply, as no superseded check is made on this
        // branch.
        controller->enableMainCanvas(reply, request);
    } else if (AppPreferences::superseded(controller->app(), request)) {
        controller->log().write("login: the refusal of an attempt a newer login has overtaken is dropped");
    } else {
        showMessage(scene, reply.message);
        controller->showLogin();
    }
}

}  // namespace game::login_form
