#pragma once
#include <string>

namespace engine {
class Resources;
}

namespace game {

// The resource of an avatar id: "default_user" and "1" .. "20" exactly, anything else
// "Avatars/default_user".
std::string avatarResourcePath(const std::string& avatarId);

// The avatar picture loaded from the resources: its path, the default picture's when the
// id's own is missing, "" when neither is supplied.
std::string loadAvatarPicture(const engine::Resources& resources, const std::string& avatarId);

}  // namespace game
