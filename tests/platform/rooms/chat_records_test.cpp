#include "platform/rooms/chat_records.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using platform::ChatRecords;

// A record is used again only once its last hold has gone, and then shows only the new
// texts, whatever the lengths of the old and the new ones.
TEST(ChatRecords, ARecordIsReusedOnlyAfterItsLastHoldAndHoldsOnlyTheNewTexts) {
    ChatRecords records;
    std::optional<ChatRecords::Ref> first = records.make("a long sender name here", "1234567890", std::string(300, 'x'));
    ChatRecords::Ref copy = *first;
    first.reset();
    EXPECT_EQ(records.spare(), 0u);
    const ChatRecords::Ref second = records.make("bob", "42", "short");
    EXPECT_EQ(records.made(), 2u);  // the first is still held
    EXPECT_EQ(copy->text, std::string(300, 'x'));

    copy = ChatRecords::Ref();
    EXPECT_EQ(records.spare(), 1u);
    const ChatRecords::Ref third = records.make("c", "", "y");
    EXPECT_EQ(records.made(), 2u);
    EXPECT_EQ(third->sender, "c");
    EXPECT_EQ(third->roomId, "");
    EXPECT_EQ(third->text, "y");
    EXPECT_EQ(second->sender, "bob");
    EXPECT_EQ(second->text, "short");
}

// Moved holds count once; an empty hold holds nothing.
TEST(ChatRecords, MovedAndAssignedHoldsCountOnce) {
    ChatRecords records;
    ChatRecords::Ref a = records.make("s", "r", "t");
    ChatRecords::Ref b = std::move(a);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    std::vector<ChatRecords::Ref> many(3, b);
    many.push_back(std::move(b));
    many.erase(many.begin(), many.begin() + 3);
    EXPECT_EQ(records.spare(), 0u);
    many.front() = many.front();
    EXPECT_EQ(records.spare(), 0u);
    many.clear();
    EXPECT_EQ(records.spare(), 1u);
}
