#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

class KeyValueStore;

// A key of one KeyValueStore, from KeyValueStore::key(): an index into its slots. Valid for
// that store's life (deleting the key keeps it). Used on another store it is a programming
// error, caught in debug builds.
class StoreKey {
public:
    StoreKey() = default;  // no key: for tables filled later; using it is an error
    friend bool operator==(const StoreKey&, const StoreKey&) = default;

private:
    friend class KeyValueStore;
    static constexpr uint32_t kNone = UINT32_MAX;
#ifdef NDEBUG
    explicit StoreKey(uint32_t index, const KeyValueStore*) : index_(index) {}
#else
    explicit StoreKey(uint32_t index, const KeyValueStore* store) : index_(index), store_(store) {}
#endif
    uint32_t index_ = kNone;
#ifndef NDEBUG
    const KeyValueStore* store_ = nullptr;
#endif
};

[[noreturn]] void storeMisuse(const char* what);

#ifdef NDEBUG
// Text read from the store without a copy; valid until its key is next written or deleted.
using StoreText = std::string_view;
#else
// In debug builds the text checks, on every use, that its key was not written or deleted
// since it was read, and aborts the program when it was.
class StoreText {
public:
    StoreText() = default;
    StoreText(std::string_view text, const uint32_t* generation)
        : text_(text), generation_(generation), seen_(generation ? *generation : 0) {}

    std::string_view text() const {
        if (generation_ && *generation_ != seen_)
            storeMisuse("text from KeyValueStore::view() used after its key was written or deleted");
        return text_;
    }
    operator std::string_view() const { return text(); }
    const char* data() const { return text().data(); }
    size_t size() const { return text().size(); }
    bool empty() const { return text().empty(); }
    auto begin() const { return text().begin(); }
    auto end() const { return text().end(); }
    char operator[](size_t i) const { return text()[i]; }
    std::string_view substr(size_t pos, size_t n = std::string_view::npos) const { return text().substr(pos, n); }
    bool starts_with(std::string_view s) const { return text().starts_with(s); }
    bool ends_with(std::string_view s) const { return text().ends_with(s); }

    friend bool operator==(const StoreText& a, const StoreText& b) { return a.text() == b.text(); }
    friend bool operator==(const StoreText& a, std::string_view b) { return a.text() == b; }
    friend auto operator<=>(const StoreText& a, std::string_view b) { return a.text() <=> b; }
    template <class Stream>
    friend Stream& operator<<(Stream& out, const StoreText& t) {
        return out << t.text();
    }

private:
    std::string_view text_;
    const uint32_t* generation_ = nullptr;  // the slot's write count; null for text not in the store
    uint32_t seen_ = 0;
};
#endif

}  // namespace engine
