/*
 * Fills the statistics labels, the player's picture and the name from the store. setStatistics
 * does the counts and coins first, then hands over to updateUserinfo, which can also be called
 * alone and needs a main scene controller to turn the stored picture value into a texture. Labels
 * left unset are skipped, so a partly wired panel still fills the rest.
 */
#include "game/mainscene/social/statistics_panel_controller.hpp"

#include <cstdint>
#include <string>

#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/social/count_text.hpp"

namespace game {

namespace {

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->get<engine::Text>() : nullptr) t->text = text;
}

void setActive(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void StatisticsPanelController::awake() {
    if (!mainSceneController) mainSceneController = scene().findObjectOfType<MainSceneController>();
}

void StatisticsPanelController::setStatistics() {
    auto& s = store();
    const std::string winsVsComp = std::to_string(s.getInt("totalWinsVsComp"));
    const std::string lossesVsComp = std::to_string(s.getInt("totalLossesVsComp"));
    // Kept as text: the label shows it as stored, and only the subtraction below needs a number.
    const std::string won = s.getString("games_won");
    const int64_t played = countOrZero(log(), "statistics games_played", s.getString("games_played"));
    // Losses are derived, not read: 10 played and 4 won show 6.
    const int64_t lost = played - countOrZero(log(), "statistics games_won", won);

    setText(totalWinsVsCompText, winsVsComp);
    setText(totalLossesVsCompText, lossesVsComp);
    setText(totalWinsVsOMPText, won);
    setText(totalLossesVsOMPText, std::to_string(lost));
    setText(CoinsMainText, s.getString("coins"));
    updateUserinfo();
}

void StatisticsPanelController::updateUserinfo() {
    // Looked up afresh at each call; the mainSceneController field is only the fallback.
    auto* controller = scene().findObjectOfType<MainSceneController>();
    if (!controller) controller = mainSceneController;
    if (!controller) {
        log().write("StatisticsPanelController: no main scene controller");
        return;
    }
    const std::string texture = controller->getTextureToLoad(store().getString("profile_picture"));
    setActive(imageLoader, true);
    if (auto* image = u_profile_pic ? u_profile_pic->get<engine::RawImage>() : nullptr) image->texture = texture;
    setActive(imageLoader, false);
    setText(username, store().getString("u_f_name"));
    setActive(controller->imageLoader, false);
}

}  // namespace game
