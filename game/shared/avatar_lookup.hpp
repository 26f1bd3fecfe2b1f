#pragma once
#include <string>

namespace engine {
class Resources;
}

namespace game {

// Avatar ids to pictures. The ids are "default_user" and "1" .. "20" exactly (decimal, no
// leading zeros, case-sensitive); every other text, the empty one included, shows the
// default picture. Pictures are named after their ids.
class AvatarLookup {
public:
    static constexpr const char* kDefaultAvatar = "Avatars/default_user";

    // "Avatars/" + id for a known id, else kDefaultAvatar.
    static std::string resourcePath(const std::string& avatarId);

    // The id's texture: loads the default picture first, then the id's own; the default
    // one's path when the own is not supplied, "" when neither is.
    static std::string getTextureToLoad(const engine::Resources& resources, const std::string& avatarId);
    // The same picture, used as a sprite.
    static std::string getSpriteRoLoad(const engine::Resources& resources, const std::string& avatarId);
};

}  // namespace game
