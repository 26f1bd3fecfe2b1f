#include "game/match/player_pictures.hpp"

#include "engine/resources.hpp"

namespace game {

namespace {
constexpr const char* kDefaultAvatar = "Avatars/default_user";
}

std::string avatarResourcePath(const std::string& avatarId) {
    if (avatarId == "default_user") return kDefaultAvatar;
    for (int i = 1; i <= 20; ++i)
        if (avatarId == std::to_string(i)) return "Avatars/" + avatarId;
    return kDefaultAvatar;
}

std::string loadAvatarPicture(const engine::Resources& resources, const std::string& avatarId) {
    const engine::Resource* fallback = resources.load(kDefaultAvatar);
    const std::string path = avatarResourcePath(avatarId);
    if (path != kDefaultAvatar)
        if (const engine::Resource* own = resources.load(path)) return own->path;
    return fallback ? fallback->path : std::string();
}

}  // namespace game
