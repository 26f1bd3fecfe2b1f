#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// The objects of a scene by tag, each tag's in creation order. An open-addressed table of
// the tags holds short ones inline, so finding a tag touches one slot and no object; the
// objects of a tag lie side by side, tags in the order of their first object.
class TagIndex {
public:
    void rebuild(const std::vector<std::unique_ptr<GameObject>>& objects);
    std::span<GameObject* const> find(std::string_view tag) const;

private:
    static constexpr size_t kInline = 23;
    static constexpr uint8_t kLong = 0xFF;  // compared with the first object's tag instead
    struct alignas(32) Slot {
        uint32_t begin = 0;
        uint32_t count = 0;  // 0: free
        uint8_t size = 0;    // of the tag, or kLong
        char text[kInline] = {};
    };
    static uint32_t hash(std::string_view tag);
    bool holds(const Slot& s, std::string_view tag) const;
    Slot& slotFor(std::string_view tag);

    std::vector<Slot> slots_;  // a power of two, at most half full
    std::vector<GameObject*> objects_;
};

}  // namespace engine
