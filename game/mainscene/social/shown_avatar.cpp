/*
 * Puts an avatar's texture on a picture object and records the id really shown in a component on
 * that same object, where of() reads it back.
 */
#include "game/mainscene/social/shown_avatar.hpp"

#include "engine/game_object.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"

namespace game {

void ShownAvatar::show(engine::GameObject* picture, const MainSceneController& controller,
                       const std::string& avatarId) {
    if (!picture) return;
    const std::string texture = controller.getTextureToLoad(avatarId);
    if (auto* image = picture->get<engine::RawImage>()) image->texture = texture;
    auto* kept = picture->get<ShownAvatar>();
    // Added at the first show and reused afterwards, so later calls overwrite the one record.
    if (!kept) kept = &picture->add<ShownAvatar>();
    // Textures are named after their ids.
    const size_t slash = texture.rfind('/');
    // The id comes from the texture, not from `avatarId`: "Avatars/cat" keeps "cat", and a path
    // without a slash is kept whole.
    kept->id = texture.empty() ? "default_user" : texture.substr(slash == std::string::npos ? 0 : slash + 1);
}

std::string ShownAvatar::of(const engine::GameObject* picture) {
    const auto* kept = picture ? picture->get<ShownAvatar>() : nullptr;
    return kept ? kept->id : std::string();
}

}  // namespace game
