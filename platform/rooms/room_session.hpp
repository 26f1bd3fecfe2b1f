#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app.hpp"
#include "platform/rooms/chat_records.hpp"
#include "platform/rooms/room_client.hpp"
#include "platform/rooms/vector_queue.hpp"

namespace platform {

// One client's side of the local service: its connection, its room and its queue of
// callbacks. Owned by the client; the hub keeps a pointer while the client lives.
struct alignas(64) RoomSession {
    enum class State { Disconnected, Connecting, Connected };
    // What a delivery hands over: the next of `steps` to run, a chat text to the listener, or
    // the success of a chat sent.
    enum class Kind : std::uint8_t { Step, Chat, ChatSent };
    struct Delivery {
        double due;
        std::uint64_t seq;
        Kind kind;
        ChatRecords::Ref chat;  // a Chat's
    };

    // What queueing, the due check and the pump read, in the first cache line.
    engine::App* app = nullptr;  // null once the App has gone
    VectorQueue<Delivery> queue;  // due times never decrease; empty once closed or the App has gone
    double heldUntil = 0;  // no delivery is due before (the App's deliveries are held back)
    RoomListener* listener = nullptr;
    int pumping = 0;  // pumps running on the session (a callback may pump again)
    bool closed = false;

    State state = State::Disconnected;
    std::string userName;      // while connecting or connected
    std::uint64_t attempt = 0;  // bumped whenever the connection ends
    bool udp = false;
    std::string joinedRoom;    // empty: none
    std::shared_ptr<const ChatRecords> chats;  // the hub's, which the queued chats are held in
    VectorQueue<std::function<void(RoomSession&)>> steps;  // one for each queued Step
    // The session itself, when its client went while a pump ran on it: it goes as the pump ends.
    // Only a closed session holds itself.
    std::shared_ptr<RoomSession> keptForPump;

    // Whether the pump has a delivery to run now, on the App's clock.
    bool hasDue() const {
        return !queue.empty() && queue.front().due <= app->clock().time() + engine::kTimeEpsilon;
    }
};

}  // namespace platform
