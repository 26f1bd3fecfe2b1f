/*
 * Free functions that pass straight through to AvatarLookup, so callers need only this header and
 * a forward-declared Resources.
 */
#include "game/match/player_pictures.hpp"

#include "game/shared/avatar_lookup.hpp"

namespace game {

std::string avatarResourcePath(const std::string& avatarId) { return AvatarLookup::resourcePath(avatarId); }

std::string loadAvatarPicture(const engine::Resources& resources, const std::string& avatarId) {
    return AvatarLookup::getTextureToLoad(resources, avatarId);
}

}  // namespace game
