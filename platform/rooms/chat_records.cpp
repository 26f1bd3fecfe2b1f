/*
 * Lends out records of chat texts: make refills a spare one or adds a new one, and the last
 * release returns it to spare_.
 */
#include "platform/rooms/chat_records.hpp"

namespace platform {

ChatRecords::Ref ChatRecords::make(const std::string& sender, const std::string& roomId, const std::string& text) {
    Record* r;
    if (spare_.empty()) {
        all_.push_back(std::make_unique<Record>());
        r = all_.back().get();
        // Set once: a record stays with its owner through every reuse.
        r->owner = this;
    } else {
        r = spare_.back();
        spare_.pop_back();
    }
    r->chat.sender = sender;
    r->chat.roomId = roomId;
    r->chat.text = text;
    return Ref(r);
}

void ChatRecords::Ref::release(Record* r) {
    if (--r->holders == 0) r->owner->spare_.push_back(r);
}

}  // namespace platform
