#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Log;

// Persistent store of strings, 32-bit ints and floats. A key never written, or read as
// another type, gives the default ("", 0, 0.0 unless the caller passes another). Persisted as one JSON file in the data folder, written
// atomically; without a data folder it lives in memory only.
class KeyValueStore {
public:
    KeyValueStore(std::optional<std::filesystem::path> folder, Log& log);

    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    std::string getString(std::string_view key, const std::string& fallback = "") const;
    // The stored text without a copy ("" for a key never written or of another type); valid
    // until that key is next written or deleted.
    std::string_view view(std::string_view key) const;
    // Whether the key holds exactly this text.
    bool is(std::string_view key, std::string_view text) const { return view(key) == text; }
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file now when there are unsaved changes. Returns false when the write failed.
    bool save();
    // Called once a frame: writes at most once a second while there are unsaved changes.
    void tick(double now);
    bool dirty() const { return dirty_; }
    int writes() const { return writes_; }
    std::optional<std::filesystem::path> file() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;
    void load();
    void touch();
    static float nonFinite(const std::string& name);

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
    };
    template <class T>
    void put(std::string_view key, T value);
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    // Scripts read the same literal keys over and over: a small cache by the key text's
    // address skips hashing (the entry is checked against the key's text before use).
    Map::value_type* lookup(std::string_view key) const;
    void forgetLookups() const;
    struct CachedLookup {
        const char* data = nullptr;
        size_t size = 0;
        Map::value_type* entry = nullptr;
    };
    Map values_;
    mutable std::array<CachedLookup, 1024> lookups_{};
    std::optional<std::filesystem::path> file_;
    Log& log_;
    bool dirty_ = false;
    double lastFlush_ = 0;
    bool flushed_ = false;
    int writes_ = 0;
};

}  // namespace engine
