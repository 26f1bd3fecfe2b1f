#include "game/shared/stored_list.hpp"

#include "engine/key_value_store.hpp"
#include "platform/json/json_object.hpp"

namespace game {

nlohmann::json StoredList::read(const engine::KeyValueStore& s, std::string_view key) {
    const std::string text = s.getString(key);
    // No list of records nests that deep, and writing such a value back could exhaust the stack.
    if (platform::JsonObject::nestedTooDeep(text)) return nlohmann::json::array();
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return nlohmann::json::array();
    return json;
}

void StoredList::write(engine::KeyValueStore& s, std::string_view key, const nlohmann::json& list) {
    s.setString(key, list.dump());
    s.save();
}

}  // namespace game
