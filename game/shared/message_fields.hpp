#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The members of one in-match message, in the order read. A message has a handful, so a
// key is looked up by walking them: no allocation per member beyond its texts.
class MessageFields {
public:
    using Member = std::pair<std::string, std::string>;

    // The value of `key`, or null.
    const std::string* find(std::string_view key) const {
        for (const Member& m : members_)
            if (m.first == key) return &m.second;
        return nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Adds a member; false (and nothing added) when the key is there already.
    bool add(std::string_view key, std::string value) {
        if (contains(key)) return false;
        if (members_.empty()) members_.reserve(8);
        members_.emplace_back(std::string(key), std::move(value));
        return true;
    }
    void clear() { members_.clear(); }
    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    // The same members as `map`, whatever their order.
    template <class Less>
    friend bool operator==(const MessageFields& f, const std::map<std::string, std::string, Less>& map) {
        return f.size() == map.size() && std::all_of(map.begin(), map.end(), [&f](const auto& m) {
                   const std::string* v = f.find(m.first);
                   return v && *v == m.second;
               });
    }

private:
    std::vector<Member> members_;
};

}  // namespace game
