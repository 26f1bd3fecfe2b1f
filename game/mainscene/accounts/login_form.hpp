#pragma once
#include <string>

#include "game/mainscene/backend/app_preferences.hpp"

namespace engine {
class App;
class Scene;
}

namespace game {

struct ApiRespone;
class MainSceneController;

// What the login screens share.
namespace login_form {

// The text of the input field on the object tagged `tag`, "" when there is none.
std::string inputText(const engine::Scene& scene, const char* tag);
// The message popup of the navigator found by type.
void showMessage(const engine::Scene& scene, const std::string& message);
// "fb_login_from" is set to "none" before a form is read.
void markNoSocialLogin(engine::App& app);
// Once a form is valid: the social keys cleared, "online_login_type" "guest".
void clearSocialLogin(engine::App& app);
// A login reply: "success" shows the main menu with its account; any other shows its
// message and the login canvas.
void applyLoginReply(const engine::Scene& scene, MainSceneController* controller, const ApiRespone& reply,
                     AccountWrite request);

}  // namespace login_form

}  // namespace game
