#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Log;

// Persistent store of strings, 32-bit ints and floats. A key never written, or read as
// another type, gives the default ("", 0, 0.0 unless the caller passes another). Persisted as one JSON file in the data folder, written
// atomically; without a data folder it lives in memory only.
// A file that is there but cannot be read (or is not a regular file), or a corrupt one that
// cannot be moved aside, is left alone: the store then starts empty and keeps that run's
// changes in memory, and save() reports false without writing.
// Text that is not valid UTF-8 (in a key or a value) is written with each ill-formed part
// replaced by U+FFFD; it reads back that way after a restart.
class KeyValueStore {
public:
    KeyValueStore(std::optional<std::filesystem::path> folder, Log& log);
    // A copy would share the lookup cache's pointers into the original's entries.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void setString(std::string_view key, std::string_view value) {
        if (auto* e = lookup(key))
            if (auto* text = std::get_if<std::string>(&e->second)) {
                if (*text != value) text->assign(value);  // in its own buffer
                touch();
                return;
            }
        putString(key, value);
    }
    void setInt(std::string_view key, int value) {
        if (auto* e = lookup(key))
            if (auto* number = std::get_if<int>(&e->second)) {
                *number = value;
                touch();
                return;
            }
        put(key, value);
    }
    void setFloat(std::string_view key, float value);
    std::string getString(std::string_view key) const { return std::string(view(key)); }
    std::string getString(std::string_view key, const std::string& fallback) const;
    // The stored text without a copy ("" for a key never written or of another type); valid
    // until that key is next written or deleted.
    std::string_view view(std::string_view key) const {
        const auto* e = lookup(key);
        const auto* v = e ? std::get_if<std::string>(&e->second) : nullptr;
        return v ? std::string_view(*v) : std::string_view();
    }
    // Whether the key holds exactly this text.
    bool is(std::string_view key, std::string_view text) const { return view(key) == text; }
    int getInt(std::string_view key, int fallback = 0) const {
        const auto* e = lookup(key);
        const auto* v = e ? std::get_if<int>(&e->second) : nullptr;
        return v ? *v : fallback;
    }
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file now when there are unsaved changes. Returns false when the write failed
    // or the file is left alone this run (the changes stay unsaved).
    bool save();
    // Called once a frame: writes at most once a second while there are unsaved changes.
    void tick(double now) {
        if (dirty_ && file_ && writable_) flushIfDue(now);
    }
    bool dirty() const { return dirty_; }
    int writes() const { return writes_; }
    std::optional<std::filesystem::path> file() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;
    void load();
    void parse(const std::string& text);
    void setAside(const std::string& why);
    void putString(std::string_view key, std::string_view value);
    void flushIfDue(double now);
    void touch() { dirty_ = true; }

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
    };
    template <class T>
    void put(std::string_view key, T value);
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    // Scripts read the same literal keys over and over: a small cache by the key text's
    // address skips hashing (the entry is checked against the key's text before use).
    struct CachedLookup {
        const char* data = nullptr;
        size_t size = 0;
        Map::value_type* entry = nullptr;
    };
    // Two ways per set, the most recent first, so two hot keys that meet in a set both stay.
    Map::value_type* lookup(std::string_view key) const {
        const auto address = reinterpret_cast<uintptr_t>(key.data()) ^ key.size();
        CachedLookup* set = &lookups_[((address * 0x9E3779B97F4A7C15ull) >> 55) * 2];
        if (set[0].data == key.data() && set[0].size == key.size() && set[0].entry && sameText(set[0].entry->first, key))
            return set[0].entry;
        if (set[1].data == key.data() && set[1].size == key.size() && set[1].entry && sameText(set[1].entry->first, key)) {
            std::swap(set[0], set[1]);
            return set[0].entry;
        }
        return lookupByHash(key, set);
    }
    Map::value_type* lookupByHash(std::string_view key, CachedLookup* set) const;
    void forgetLookups() const;
    // Keys are short: compared a word at a time (overlapping loads), without a call.
    static uint32_t half(const char* p) {
        uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static uint64_t word(const char* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static bool sameText(const std::string& a, std::string_view b) {
        const size_t n = b.size();
        if (a.size() != n) return false;
        const char* p = a.data();
        const char* q = b.data();
        if (n < 8) {
            if (n >= 4) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
            for (size_t i = 0; i < n; ++i)
                if (p[i] != q[i]) return false;
            return true;
        }
        size_t i = 0;
        for (; i + 8 < n; i += 8)
            if (word(p + i) != word(q + i)) return false;
        return word(p + n - 8) == word(q + n - 8);
    }
    Map values_;
    mutable std::array<CachedLookup, 1024> lookups_{};
    std::optional<std::filesystem::path> file_;
    Log& log_;
    bool writable_ = true;  // false: the file on disk is left alone this run
    std::unordered_set<std::string> badTextLogged_;
    bool dirty_ = false;
    double lastFlush_ = 0;
    bool flushed_ = false;
    int writes_ = 0;
};

}  // namespace engine
