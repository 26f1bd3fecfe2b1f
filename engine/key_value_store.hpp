#pragma once
#include <filesystem>
#include <map>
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

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteKey(const std::string& key);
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

    std::map<std::string, Value> values_;
    std::optional<std::filesystem::path> file_;
    Log& log_;
    bool dirty_ = false;
    double lastFlush_ = 0;
    bool flushed_ = false;
    int writes_ = 0;
};

}  // namespace engine
