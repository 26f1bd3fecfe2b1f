/*
 * Registers the resource paths that the scripts load by name: 40 colour sprites, 12 dice and
 * number faces, 5 sounds and 21 avatars, 78 in all.
 */
#include "game/scenes/resource_manifest.hpp"

#include <string>

#include "engine/resources.hpp"
#include "game/shared/player_colors.hpp"

namespace game {

void addResources(engine::Resources& resources) {
    for (int c = 0; c < 4; ++c) {
        // The suffix "1" is the sprite that buildBoard assigns as each colour's face.
        for (const char* suffix : {"circle", "_square", "arrowup", "arrowright", "arrowdown", "arrowleft", "center",
                                   "_profile", "_comp", "1"})
            resources.add(PlayerColors::sprite(c, suffix));
    }
    for (int n = 1; n <= 6; ++n) {
        resources.add("DiceSides/dice" + std::to_string(n));
        resources.add("Numbers/Side" + std::to_string(n));
    }
    for (const char* clip : {"dicesound1", "Shoot2", "BloopDownPitch1", "Crash2", "buttonclick1"})
        resources.add(std::string("Audio/") + clip);
    resources.add("Avatars/default_user");
    // Has to cover the ids 1 to 20 that AvatarLookup::resourcePath accepts.
    for (int n = 1; n <= 20; ++n) resources.add("Avatars/" + std::to_string(n));
}

}  // namespace game
