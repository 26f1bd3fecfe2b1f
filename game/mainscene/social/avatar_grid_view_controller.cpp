/*
 * Builds one tappable cell per avatar sprite under ParentPanel. The cell's name carries the avatar
 * id: Populate takes it from the sprite's path, and avatarClickListener reads it back to choose
 * the picture to show.
 */
#include "game/mainscene/social/avatar_grid_view_controller.hpp"

#include "engine/app.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/social/shown_avatar.hpp"
#include "game/mainscene/social/update_profile_panel_controller.hpp"

namespace game {

void AvatarGridViewController::start() {
    mainSceneController = scene().findObjectOfType<MainSceneController>();
    updateProfilePanelController = scene().findObjectOfType<UpdateProfilePanelController>();
    Populate();
}

void AvatarGridViewController::Populate() {
    Sprites.clear();
    for (const engine::Resource* sprite : app().resources().loadAll("Avatars/")) Sprites.push_back(sprite->path);
    for (const std::string& path : Sprites) {
        // "Avatars/cat" has its last slash at 7, so the name is "cat". A path without a slash is
        // kept whole, since npos + 1 wraps to 0.
        const std::string name = path.substr(path.rfind('/') + 1);
        engine::GameObject& cell = scene().create(name, ParentPanel);
        cell.add<engine::Image>().sprite = "Sprites/squaregoldborder1";
        // The listener refers to the cell object itself, so each button reports its own cell after
        // the loop has moved on.
        cell.add<engine::Button>().addListener([this, &cell] { avatarClickListener(cell); });
        cell.transform().localScale = {0.9f, 0.9f, 0.9f};
        cell.setActive(true);
        cell.transform().localScale = {0.9f, 0.9f, 0.9f};

        engine::GameObject& image = scene().create(name + "_image", &cell);
        image.add<engine::Image>().sprite = path;
        image.setActive(true);
        image.transform().localScale = {0.75f, 0.75f, 0.75f};
    }
}

void AvatarGridViewController::avatarClickListener(engine::GameObject& cell) {
    if (mainSceneController) ShownAvatar::show(Pic, *mainSceneController, cell.name());
}

}  // namespace game
