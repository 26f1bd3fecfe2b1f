/*
 * Finds the objects of a tag through a hash table with linear probing. rebuild() makes the table
 * and the grouped object list afresh, and find() returns a span into that list, valid until the
 * next rebuild. Both probe by hash() and holds(), which must agree on what makes two tags equal.
 */
#include "engine/tag_index.hpp"

#include <bit>
#include <cstring>

#include "engine/game_object.hpp"

namespace engine {

namespace {

// Tags are short: hashed and compared a word at a time, the words overlapping as needed.
uint64_t word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

uint64_t half(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The first and the last eight bytes (four for shorter texts; the bytes of shorter still).
std::pair<uint64_t, uint64_t> ends(std::string_view t) {
    const char* p = t.data();
    const size_t n = t.size();
    // For 11 bytes the words cover bytes 0 to 7 and 3 to 10, so up to 16 bytes are covered in
    // full.
    if (n >= 8) return {word(p), word(p + n - 8)};
    if (n >= 4) return {half(p), half(p + n - 4)};
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return {w, 0};
}

}  // namespace

// Longer tags with the same length and ends collide; holds() tells them apart.
uint32_t TagIndex::hash(std::string_view tag) {
    const auto [a, b] = ends(tag);
    const unsigned __int128 m = static_cast<unsigned __int128>(a ^ 0x9E3779B97F4A7C15ull ^ tag.size()) * (b ^ 0xD6E8FEB86659FD93ull);
    return static_cast<uint32_t>(static_cast<uint64_t>(m) ^ static_cast<uint64_t>(m >> 64));
}

bool TagIndex::holds(const Slot& s, std::string_view tag) const {
    if (s.size == kLong) return tag.size() > kInline && objects_[s.begin]->tag() == tag;
    if (s.size != tag.size()) return false;
    if (ends(tag) != ends({s.text, s.size})) return false;
    // For 17 to 23 bytes the ends leave a gap within bytes 8 to 15, which this word closes.
    return tag.size() <= 16 || word(tag.data() + 8) == word(s.text + 8);
}

std::span<GameObject* const> TagIndex::find(std::string_view tag) const {
    if (slots_.empty() || tag.empty()) return {};
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash(tag) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        // Slots are never freed singly, so a free one ends the search; as half the table or more
        // is free, one is always met.
        if (s.count == 0) return {};
        if (holds(s, tag)) return {objects_.data() + s.begin, s.count};
    }
}

// Returns the tag's slot or the free one where it belongs, which the caller must fill.
TagIndex::Slot& TagIndex::slotFor(std::string_view tag) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash(tag) & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.count == 0 || holds(s, tag)) return s;
    }
}

void TagIndex::rebuild(const std::vector<std::unique_ptr<GameObject>>& objects) {
    std::vector<GameObject*> tagged;
    for (const auto& o : objects)
        if (!o->tag().empty()) tagged.push_back(o.get());
    // Five tagged objects give max(8, 10), rounded up to 16 slots.
    slots_.assign(std::bit_ceil(std::max<size_t>(8, 2 * tagged.size())), Slot{});
    // Count each tag's objects; while counting, objects_ holds the first object of each tag.
    objects_.clear();
    std::vector<Slot*> slotOf;
    slotOf.reserve(tagged.size());
    for (GameObject* o : tagged) {
        const std::string& tag = o->tag();
        Slot& s = slotFor(tag);
        if (s.count == 0) {
            s.begin = static_cast<uint32_t>(objects_.size());
            objects_.push_back(o);
            if (tag.size() <= kInline) {
                s.size = static_cast<uint8_t>(tag.size());
                std::memcpy(s.text, tag.data(), tag.size());
            } else {
                s.size = kLong;
            }
        }
        ++s.count;
        slotOf.push_back(&s);
    }
    // Runs in the order of the tags' first objects, then filled in creation order.
    std::vector<Slot*> order(objects_.size());
    // For objects tagged A, B, A the counts are 2 and 1, so A begins at 0 and B at 2, and objects_
    // ends as A, A, B.
    for (Slot* s : slotOf) order[s->begin] = s;
    uint32_t next = 0;
    for (Slot* s : order) {
        s->begin = next;
        next += s->count;
    }
    std::vector<uint32_t> filled(slots_.size(), 0);
    objects_.assign(tagged.size(), nullptr);
    for (size_t k = 0; k < tagged.size(); ++k) {
        Slot* s = slotOf[k];
        objects_[s->begin + filled[s - slots_.data()]++] = tagged[k];
    }
}

}  // namespace engine
