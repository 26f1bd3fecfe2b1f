#pragma once
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// The first active object tagged `tag` in root's subtree (root included), or null.
engine::GameObject* findTaggedIn(engine::GameObject& root, std::string_view tag);
// A tick image shown or hidden; a missing one is left alone.
void showTick(engine::GameObject* tick, bool on);

}  // namespace game
