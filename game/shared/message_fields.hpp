#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/short_text.hpp"

namespace game {

// The members of one in-match message, in the order read. A message has a handful, so a
// key is looked up by walking them, and the first kInline sit in the object itself. Their
// texts sit in one buffer, itself in the object up to kLocalText bytes: a message's text
// mostly needs no allocation at all.
class MessageFields {
public:
    // A run of the buffer's bytes.
    struct Span {
        std::uint32_t at = 0, size = 0;
    };

    // The value of `key`, or nothing. A view into these fields: valid until the next add, adopt or clear.
    std::optional<std::string_view> find(std::string_view key) const {
        const Member* m = member(key);
        return m ? std::optional<std::string_view>(view(m->value)) : std::nullopt;
    }
    // The same, looking first at the member at index `likely` (where the writer of the text
    // puts `key`), so a text in its usual order needs one comparison per key.
    std::optional<std::string_view> find(std::string_view key, std::size_t likely) const {
        if (likely < count_ && likely < kInline && sameKey(inline_[likely].key, key)) return view(inline_[likely].value);
        return find(key);
    }
    bool contains(std::string_view key) const { return member(key) != nullptr; }
    // Adds a member; false (and nothing added) when the key is there already.
    bool add(std::string_view key, std::string_view value) {
        if (maybeHas(key.size()) && contains(key)) return false;
        const Span k = append(key);
        push({k, append(value)});
        return true;
    }
    // Starts over with a copy of `text` as the buffer, for members that are parts of it.
    void adopt(std::string_view text) {
        clearMembers();
        size_ = 0;
        onHeap_ = false;
        append(text);
    }
    // Adds the member whose key and value are these bytes of the buffer; false (and nothing
    // added) when the key is there already.
    bool addSpans(Span key, Span value) {
        if (maybeHas(key.size) && contains(view(key))) return false;
        push({key, value});
        return true;
    }
    void clear() {
        clearMembers();
        size_ = 0;
        onHeap_ = false;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The same members as `map`, whatever their order.
    template <class Less>
    friend bool operator==(const MessageFields& f, const std::map<std::string, std::string, Less>& map) {
        return f.size() == map.size() && std::all_of(map.begin(), map.end(), [&f](const auto& m) {
                   const auto v = f.find(m.first);
                   return v && *v == m.second;
               });
    }

private:
    struct Member {
        Span key, value;
    };
    static constexpr std::size_t kInline = 10;
    static constexpr std::size_t kLocalText = 256;

    const Member* member(std::string_view key) const {
        const std::size_t here = count_ < kInline ? count_ : kInline;
        for (std::size_t i = 0; i < here; ++i)
            if (sameKey(inline_[i].key, key)) return &inline_[i];
        for (const Member& m : more_)
            if (sameKey(m.key, key)) return &m;
        return nullptr;
    }
    bool sameKey(Span s, std::string_view key) const {
        return s.size == key.size() && ShortText::sameBytes(data() + s.at, key.data(), key.size());
    }
    // Whether a key of this size may be here: one bit per key size, modulo 64, so that the
    // check for a key twice mostly needs no walk.
    static std::uint64_t sizeBit(std::size_t size) { return std::uint64_t{1} << (size % 64); }
    bool maybeHas(std::size_t keySize) const { return (keySizes_ & sizeBit(keySize)) != 0; }
    void push(Member m) {
        if (count_ < kInline) inline_[count_] = m;
        else more_.push_back(m);
        ++count_;
        keySizes_ |= sizeBit(m.key.size);
    }
    void clearMembers() {
        keySizes_ = 0;
        count_ = 0;
        more_.clear();
    }
    Span append(std::string_view text) {
        const Span span{static_cast<std::uint32_t>(size_), static_cast<std::uint32_t>(text.size())};
        if (!onHeap_ && text.size() <= kLocalText - size_) {
            if (!text.empty()) std::memcpy(local_.data() + size_, text.data(), text.size());
        } else {
            if (!onHeap_) heap_.assign(data(), size_);
            onHeap_ = true;
            heap_.append(text);
        }
        size_ += text.size();
        return span;
    }
    const char* data() const { return onHeap_ ? heap_.data() : reinterpret_cast<const char*>(local_.data()); }
    std::string_view view(Span s) const { return std::string_view(data() + s.at, s.size); }

    // The buffer: size_ bytes of local_, or of heap_ once they do not fit.
    std::array<unsigned char, kLocalText> local_;
    std::string heap_;
    std::size_t size_ = 0;
    bool onHeap_ = false;
    std::array<Member, kInline> inline_;
    std::vector<Member> more_;  // the members past the first kInline
    std::size_t count_ = 0;
    std::uint64_t keySizes_ = 0;  // sizeBit of every key here
};

}  // namespace game
