#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/store_key.hpp"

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
//
// Keys are interned: key(text) gives a StoreKey, and every operation takes either the key's
// text or its StoreKey. By StoreKey an operation is an array index; by text it is one hash
// lookup first.
class alignas(64) KeyValueStore {
public:
    // The largest file read or written: far beyond what the game stores, and small enough to
    // hold in memory. A larger file is left alone, as one that cannot be read.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    KeyValueStore(std::optional<std::filesystem::path> folder, Log& log);
    // Keys point into this store's slots.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The key with this text, made once and then the same for the store's life.
    [[gnu::always_inline]] StoreKey key(std::string_view name) {
        const uint32_t i = find(name);
        return handle(i != StoreKey::kNone ? i : add(name));
    }
    // Keys for several texts at once: `auto seats = store.keys({"isFirstTurnUser1", ...});`
    template <size_t N>
    std::array<StoreKey, N> keys(const std::string_view (&names)[N]) {
        std::array<StoreKey, N> out;
        for (size_t i = 0; i < N; ++i) out[i] = key(names[i]);
        return out;
    }

    void setString(StoreKey key, std::string_view value) {
        Slot& s = at(key);
        if (auto* text = std::get_if<std::string>(&s.value)) {
            if (!same(*text, value)) text->assign(value);  // in its own buffer
        } else {
            s.value.emplace<std::string>(value);
        }
        wrote(s);
    }
    void setInt(StoreKey key, int value) { set(at(key), value); }
    void setFloat(StoreKey key, float value) { set(at(key), value); }
    std::string getString(StoreKey key) const { return std::string(text(at(key))); }
    std::string getString(StoreKey key, const std::string& fallback) const {
        const auto* v = std::get_if<std::string>(&at(key).value);
        return v ? *v : fallback;
    }
    // The stored text without a copy ("" for a key never written or of another type); valid
    // until that key is next written or deleted (checked in debug builds).
    StoreText view(StoreKey key) const { return viewOf(at(key)); }
    // Whether the key holds exactly this text.
    bool is(StoreKey key, std::string_view text) const { return same(KeyValueStore::text(at(key)), text); }
    int getInt(StoreKey key, int fallback = 0) const { return get(at(key), fallback); }
    float getFloat(StoreKey key, float fallback = 0.0f) const { return get(at(key), fallback); }
    bool hasKey(StoreKey key) const { return present(at(key)); }
    void deleteKey(StoreKey key) { erase(at(key)); }

    // The same by the key's text. Reading or deleting a key never written adds nothing.
    [[gnu::always_inline]] void setString(std::string_view name, std::string_view value) { setString(key(name), value); }
    [[gnu::always_inline]] void setInt(std::string_view name, int value) { setInt(key(name), value); }
    [[gnu::always_inline]] void setFloat(std::string_view name, float value) { setFloat(key(name), value); }
    [[gnu::always_inline]] std::string getString(std::string_view name) const { return std::string(text(slotOf(name))); }
    std::string getString(std::string_view name, const std::string& fallback) const;
    [[gnu::always_inline]] StoreText view(std::string_view name) const { return viewOf(slotOf(name)); }
    [[gnu::always_inline]] bool is(std::string_view name, std::string_view text) const { return same(KeyValueStore::text(slotOf(name)), text); }
    [[gnu::always_inline]] int getInt(std::string_view name, int fallback = 0) const { return get(slotOf(name), fallback); }
    [[gnu::always_inline]] float getFloat(std::string_view name, float fallback = 0.0f) const { return get(slotOf(name), fallback); }
    [[gnu::always_inline]] bool hasKey(std::string_view name) const { return present(slotOf(name)); }
    void deleteKey(std::string_view name);
    // Every key becomes absent; their StoreKeys stay valid.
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
    using Value = std::variant<std::monostate, std::string, int, float>;  // monostate: absent
    // A value on a cache line of its own, so reading or writing it touches one line.
    struct alignas(64) Slot {
        Value value;
        std::string name;
#ifndef NDEBUG
        uint32_t generation = 0;  // counts writes and deletes, for StoreText's check
#endif
    };
    // Slots live in fixed chunks, so a new key never moves another's text.
    static constexpr uint32_t kChunkBits = 6;
    static constexpr uint32_t kChunk = 1u << kChunkBits;
    // A key text's hash and its slot; kNone marks a free bucket.
    struct Bucket {
        uint32_t hash = 0;
        uint32_t index = StoreKey::kNone;
    };

    [[gnu::always_inline]] Slot& slot(uint32_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    [[gnu::always_inline]] Slot& at(StoreKey key) const {
#ifndef NDEBUG
        if (key.store_ != this || key.index_ >= size_) storeMisuse("a StoreKey used on a store that did not make it");
#endif
        return slot(key.index_);
    }
    StoreKey handle(uint32_t i) const { return StoreKey(i, this); }
    // Keys are short texts: hashed eight bytes at a time (the last load may overlap), inline.
    static uint64_t load(const char* p, size_t n) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        return w;
    }
    static uint64_t mix(uint64_t a, uint64_t b) {
        const unsigned __int128 m = static_cast<unsigned __int128>(a ^ 0x9E3779B97F4A7C15ull) * (b ^ 0xD6E8FEB86659FD93ull);
        return static_cast<uint64_t>(m) ^ static_cast<uint64_t>(m >> 64);
    }
    [[gnu::always_inline]] static uint32_t hashOf(std::string_view name) {
        const char* p = name.data();
        const size_t n = name.size();
        uint64_t h = n;
        if (n >= 8) {
            for (size_t i = 0; i + 8 < n; i += 8) h = mix(h, load(p + i, 8));
            h = mix(h, load(p + n - 8, 8));
        } else if (n >= 4) {
            h = mix(h, load(p, 4) << 32 | load(p + n - 4, 4));
        } else {
            h = mix(h, load(p, n));
        }
        return static_cast<uint32_t>(mix(h, n));
    }
    // Equal texts; with a literal's length known here, the compiler compares inline.
    [[gnu::always_inline]] static bool same(std::string_view a, std::string_view b) {
        return a.size() == b.size() && (b.empty() || std::memcmp(a.data(), b.data(), b.size()) == 0);
    }
    [[gnu::always_inline]] uint32_t find(std::string_view name) const {
        const uint32_t h = hashOf(name);
        const size_t mask = buckets_.size() - 1;
        for (size_t b = h & mask;; b = (b + 1) & mask) {
            const Bucket& bucket = buckets_[b];
            if (bucket.index == StoreKey::kNone) return StoreKey::kNone;
            if (bucket.hash == h && same(slot(bucket.index).name, name)) return bucket.index;
        }
    }
    // The key's slot, or an absent one for a text never made a key.
    [[gnu::always_inline]] const Slot& slotOf(std::string_view name) const {
        const uint32_t i = find(name);
        return i != StoreKey::kNone ? slot(i) : kAbsent;
    }
    uint32_t add(std::string_view name);
    void place(Bucket bucket);

    static std::string_view text(const Slot& s) {
        const auto* v = std::get_if<std::string>(&s.value);
        return v ? std::string_view(*v) : std::string_view();
    }
    static StoreText viewOf(const Slot& s) {
        const auto* v = std::get_if<std::string>(&s.value);
#ifdef NDEBUG
        return v ? std::string_view(*v) : std::string_view();
#else
        return v ? StoreText(*v, &s.generation) : StoreText();
#endif
    }
    template <class T>
    static T get(const Slot& s, T fallback) {
        const auto* v = std::get_if<T>(&s.value);
        return v ? *v : fallback;
    }
    static bool present(const Slot& s) { return !std::holds_alternative<std::monostate>(s.value); }
    template <class T>
    void set(Slot& s, T value) {
        s.value = value;
        wrote(s);
    }
    void erase(Slot& s) {
        if (!present(s)) return;
        s.value.emplace<std::monostate>();
        wrote(s);
    }
    void wrote([[maybe_unused]] Slot& s) {
#ifndef NDEBUG
        ++s.generation;
#endif
        dirty_ = true;
    }

    void load();
    void parse(const std::string& text);
    void setAside(const std::string& why);
    void flushIfDue(double now);

    static const Slot kAbsent;
    // What each frame's tick and each keyed access read share the first cache line.
    std::optional<std::filesystem::path> file_;
    bool dirty_ = false;
    bool writable_ = true;  // false: the file on disk is left alone this run
    uint32_t size_ = 0;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<Bucket> buckets_ = std::vector<Bucket>(64);  // a power of two, at most half full
    Log& log_;
    std::unordered_set<std::string> badTextLogged_;
    double lastFlush_ = 0;
    bool flushed_ = false;
    int writes_ = 0;
};

}  // namespace engine
