#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The last few answers of a lookup by type, found by the type's number (TypeNumber, never 0)
// in 48 bytes for four answers. A miss only means asking the full lookup again; a type
// numbered beyond 16 bits is never kept.
template <class V, size_t N = 4>
class RecentByType {
public:
    // Whether an answer for the type is kept (it may be null); sets `value` when it is.
    bool find(uint32_t type, V*& value) const {
        for (size_t i = 0; i < N; ++i)
            if (types_[i] == type) {
                value = values_[i];
                return true;
            }
        return false;
    }
    void remember(uint32_t type, V* value) {
        if (type > UINT16_MAX) return;
        types_[next_] = static_cast<uint16_t>(type);
        values_[next_] = value;
        next_ = static_cast<uint8_t>((next_ + 1) % N);
    }
    void clear() { types_.fill(0); }

private:
    std::array<V*, N> values_{};
    std::array<uint16_t, N> types_{};  // 0: free
    uint8_t next_ = 0;
};

}  // namespace engine
