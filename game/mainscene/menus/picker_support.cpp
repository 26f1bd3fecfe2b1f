/*
 * Finds a tagged object by a depth-first walk, parents before children, and switches tick images.
 */
#include "game/mainscene/menus/picker_support.hpp"

#include "engine/game_object.hpp"

namespace game {

engine::GameObject* findTaggedIn(engine::GameObject& root, std::string_view tag) {
    // An inactive object ends the walk for its whole branch.
    if (!root.activeInHierarchy()) return nullptr;
    if (root.tag() == tag) return &root;
    for (auto* child : root.children())
        if (auto* found = findTaggedIn(*child, tag)) return found;
    return nullptr;
}

void showTick(engine::GameObject* tick, bool on) {
    if (tick) tick->setActive(on);
}

}  // namespace game
