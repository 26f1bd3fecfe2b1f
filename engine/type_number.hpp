#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

// A small number for each type asked about, from 1, given on first use: an index for tables
// by type.
class TypeNumber {
public:
    template <class T>
    static uint32_t of() {
        static const uint32_t number = next_.fetch_add(1, std::memory_order_relaxed) + 1;
        return number;
    }

private:
    static inline std::atomic<uint32_t> next_{0};
};

}  // namespace engine
