#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The chat texts on their way, each kept once for all its recipients. A record whose last
// recipient has had it is used again for a later text and keeps the room its strings have
// grown, so a text costs no allocation once the records are as long as the texts.
class ChatRecords {
public:
    struct Chat {
        std::string sender, text, roomId;
    };

private:
    // A delivery reads the hold count and the sender's and the text's sizes and addresses:
    // all in the record's first cache line.
    struct alignas(64) Record {
        int holders = 0;
        ChatRecords* owner = nullptr;
        Chat chat;
    };

public:
    // A recipient's hold on a record (empty: none). The record is free again when the last
    // hold goes; the holds must not outlive the records' owner.
    class Ref {
    public:
        Ref() = default;
        Ref(const Ref& o) : r_(o.r_) {
            if (r_) ++r_->holders;
        }
        Ref(Ref&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
        Ref& operator=(Ref o) noexcept {
            std::swap(r_, o.r_);
            return *this;
        }
        ~Ref() {
            if (r_) release(r_);
        }
        explicit operator bool() const { return r_ != nullptr; }
        const Chat& operator*() const { return r_->chat; }
        const Chat* operator->() const { return &r_->chat; }

    private:
        friend class ChatRecords;
        static void release(Record* r);
        explicit Ref(Record* r) : r_(r) { ++r_->holders; }
        Record* r_ = nullptr;
    };

    ChatRecords() = default;
    ChatRecords(const ChatRecords&) = delete;
    ChatRecords& operator=(const ChatRecords&) = delete;

    // A record holding copies of the three texts.
    Ref make(const std::string& sender, const std::string& roomId, const std::string& text);
    // Records made so far, and those free for the next text.
    std::size_t made() const { return all_.size(); }
    std::size_t spare() const { return spare_.size(); }

private:
    std::vector<std::unique_ptr<Record>> all_;
    std::vector<Record*> spare_;
};

}  // namespace platform
