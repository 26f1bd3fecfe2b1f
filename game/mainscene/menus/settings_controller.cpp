/*
 * Reads the stored "online_login_type" and writes it to the log, leaving both buttons untouched.
 */
#include "game/mainscene/menus/settings_controller.hpp"

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

namespace game {

void SettingsController::setFbLoginLogout() {
    log().write("SettingsController: online_login_type " + store().getString("online_login_type"));
}

}  // namespace game
