#include "platform/rooms/vector_queue.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

using platform::VectorQueue;

namespace {

// What the queue holds, front to back.
std::vector<int> contents(VectorQueue<std::unique_ptr<int>>& q) {
    std::vector<int> out;
    for (auto& p : q) out.push_back(*p);
    return out;
}

}  // namespace

// Scripts of pushes ('p'), takes ('t') and clears ('c') that fill and drain the queue in
// the ways its storage is reused: emptied and refilled, full with taken slots at the front
// (fewer or more than the items left), and grown while items are waiting.
TEST(VectorQueue, KeepsFirstInFirstOutOrderWhateverTheStorageDoes) {
    const std::string scripts[] = {
        "pppttt" "pppttt",
        "pppptpppptpppptttttttttt",
        "pppppppptpppppppp" "ttttttttttttttt",
        "ppppppppttttttpppppppppppttttt" "ppppppppppppppppptttttttttttttttttttt",
        "pptptptptptptptptptptptptptptt",
        "ppppcpppttcpppppppptttc" "pppt",
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script);
        VectorQueue<std::unique_ptr<int>> q;
        std::deque<int> model;
        int next = 0;
        for (char op : script) {
            if (op == 'p') {
                q.push(std::make_unique<int>(next));
                model.push_back(next++);
            } else if (op == 't') {
                ASSERT_FALSE(q.empty());
                EXPECT_EQ(*q.take(), model.front());
                model.pop_front();
            } else {
                q.clear();
                model.clear();
            }
            ASSERT_EQ(q.empty(), model.empty());
            if (!model.empty()) {
                EXPECT_EQ(*q.front(), model.front());
                EXPECT_EQ(*q.back(), model.back());
            }
            EXPECT_EQ(contents(q), std::vector<int>(model.begin(), model.end()));
        }
    }
}

// An item taken or cleared no longer holds what it held, though its slot stays.
TEST(VectorQueue, TakenAndClearedItemsLetGoOfWhatTheyHold) {
    auto held = std::make_shared<int>(1);
    VectorQueue<std::shared_ptr<int>> q;
    for (int i = 0; i < 3; ++i) q.push(std::shared_ptr<int>(held));
    EXPECT_EQ(held.use_count(), 4);
    q.take();
    EXPECT_EQ(held.use_count(), 3);
    q.clear();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_TRUE(q.empty());
}
