/*
 * Maps an avatar id to a loadable resource path, falling back to the default picture.
 */
#include "game/shared/avatar_lookup.hpp"

#include "engine/resources.hpp"

namespace game {

std::string AvatarLookup::resourcePath(const std::string& avatarId) {
    if (avatarId == "default_user") return kDefaultAvatar;
    // Compares exact text, so "7" gives "Avatars/7" while "07", "21" and an empty id give the
    // default.
    for (int i = 1; i <= 20; ++i)
        if (avatarId == std::to_string(i)) return "Avatars/" + avatarId;
    return kDefaultAvatar;
}

std::string AvatarLookup::getTextureToLoad(const engine::Resources& resources, const std::string& avatarId) {
    const engine::Resource* fallback = resources.load(kDefaultAvatar);
    const std::string path = resourcePath(avatarId);
    if (path != kDefaultAvatar)
        if (const engine::Resource* own = resources.load(path)) return own->path;
    // Reached for the default id or when the avatar's own resource is not loaded; empty if the
    // default is missing too.
    return fallback ? fallback->path : std::string();
}

std::string AvatarLookup::getSpriteRoLoad(const engine::Resources& resources, const std::string& avatarId) {
    return getTextureToLoad(resources, avatarId);
}

}  // namespace game
