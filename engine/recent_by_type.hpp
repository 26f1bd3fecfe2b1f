#pragma once
#include <array>
#include <cstddef>
#include <typeinfo>

namespace engine {

// The last few answers of a lookup by type, found by the address of the type's
// type_info without hashing its name. A miss only means asking the full lookup again.
template <class V, size_t N = 4>
class RecentByType {
public:
    // Whether an answer for the type is kept (it may be null); sets `value` when it is.
    bool find(const std::type_info& type, V*& value) const {
        for (const auto& s : slots_)
            if (s.type == &type) {
                value = s.value;
                return true;
            }
        return false;
    }
    void remember(const std::type_info& type, V* value) { slots_[next_++ % N] = {&type, value}; }
    void clear() { slots_.fill({}); }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        V* value = nullptr;
    };
    std::array<Slot, N> slots_{};
    unsigned next_ = 0;
};

}  // namespace engine
