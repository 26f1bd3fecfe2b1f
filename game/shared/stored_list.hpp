#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace game {

// A list of records kept as JSON text under one store key. Records are read and written
// back as they stand, those a reader cannot make sense of included.
class StoredList {
public:
    // The stored array; an empty one when the key holds none, or one nested deeper than any
    // list of records.
    static nlohmann::json read(const engine::KeyValueStore& s, std::string_view key);
    // Stores `list` and saves the store at once.
    static void write(engine::KeyValueStore& s, std::string_view key, const nlohmann::json& list);
};

}  // namespace game
