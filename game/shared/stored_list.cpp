#include "game/shared/stored_list.hpp"

#include "engine/key_value_store.hpp"

namespace game {

nlohmann::json StoredList::read(const engine::KeyValueStore& s, std::string_view key) {
    auto json = nlohmann::json::parse(s.getString(key), nullptr, false);
    return json.is_array() ? json : nlohmann::json::array();
}

void StoredList::write(engine::KeyValueStore& s, std::string_view key, const nlohmann::json& list) {
    s.setString(key, list.dump());
    s.save();
}

}  // namespace game
