#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace platform {

// A first-in first-out queue in one vector that keeps its storage as it drains: a queue that
// fills and empties over and over stops allocating once it has grown. Taken items stay in
// place, moved from, until their slots are used again. It takes 32 bytes, so that a few hot
// fields fit beside it in one cache line.
template <class T>
class VectorQueue {
public:
    bool empty() const { return head_ == tail_; }
    T& front() { return items_[head_]; }
    const T& front() const { return items_[head_]; }
    const T& back() const { return items_[tail_ - 1]; }

    void push(T&& item) {
        if (tail_ < items_.size()) {
            items_[tail_++] = std::move(item);
            return;
        }
        // Full: the taken slots at the front make room, unless they are the fewer.
        if (head_ > 0 && head_ * 2 >= tail_) {
            std::move(begin(), end(), items_.begin());
            tail_ -= head_;
            head_ = 0;
            items_[tail_++] = std::move(item);
            return;
        }
        items_.push_back(std::move(item));
        ++tail_;
    }
    T take() {
        T item = std::move(items_[head_]);
        if (++head_ == tail_) head_ = tail_ = 0;
        return item;
    }
    // Drops every item (what they hold goes with them); the storage stays.
    void clear() {
        items_.clear();
        head_ = tail_ = 0;
    }

    auto begin() { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    auto end() { return items_.begin() + static_cast<std::ptrdiff_t>(tail_); }

private:
    std::vector<T> items_;
    std::uint32_t head_ = 0;  // the first item not yet taken
    std::uint32_t tail_ = 0;  // one past the last item
};

}  // namespace platform
