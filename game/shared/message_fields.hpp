#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The members of one in-match message, in the order read. A message has a handful, so a
// key is looked up by walking them. Their texts sit back to back in one buffer: no
// allocation per member.
class MessageFields {
public:
    // The value of `key`, or nothing. A view into these fields: valid until the next add or clear.
    std::optional<std::string_view> find(std::string_view key) const {
        for (const Member& m : members_)
            if (view(m.key) == key) return view(m.value);
        return std::nullopt;
    }
    bool contains(std::string_view key) const { return find(key).has_value(); }
    // Adds a member; false (and nothing added) when the key is there already.
    bool add(std::string_view key, std::string_view value) {
        if (contains(key)) return false;
        if (members_.empty()) members_.reserve(8);
        members_.push_back({append(key), append(value)});
        return true;
    }
    // Room for `bytes` of keys and values.
    void reserve(std::size_t bytes) { text_.reserve(bytes); }
    void clear() {
        members_.clear();
        text_.clear();
    }
    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }

    // The same members as `map`, whatever their order.
    template <class Less>
    friend bool operator==(const MessageFields& f, const std::map<std::string, std::string, Less>& map) {
        return f.size() == map.size() && std::all_of(map.begin(), map.end(), [&f](const auto& m) {
                   const auto v = f.find(m.first);
                   return v && *v == m.second;
               });
    }

private:
    struct Span {
        std::uint32_t at = 0, size = 0;
    };
    struct Member {
        Span key, value;
    };
    Span append(std::string_view text) {
        const Span span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())};
        text_.append(text);
        return span;
    }
    std::string_view view(Span s) const { return std::string_view(text_.data() + s.at, s.size); }

    std::string text_;
    std::vector<Member> members_;
};

}  // namespace game
