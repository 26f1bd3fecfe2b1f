/*
 * Matches quick-game requests from several app instances into rooms inside one process and carries
 * messages between the members. The hub changes rooms and waiting requests at once but doesn't
 * call listeners itself: it posts calls to each client's queue, and that client's frame pump runs
 * them. An instance must be attached before it can leave or be told to fail. Leaving and
 * destruction both go through depart(), which takes the client out and tells the others.
 */
#include "platform/gameservices/real_time.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/app.hpp"
#include "platform/gameservices/game_services.hpp"

namespace platform {

// Owned through the room_ of its members and holding them weakly, so there is no ownership cycle
// and the room goes with its last member.
struct LocalRealTimeHub::Room {
    std::vector<Participant> participants;
    std::vector<std::weak_ptr<Client>> members;  // beside `participants`
};

// One instance's real-time part: what the hub tells it waits in a queue until the
// instance's frame pump delivers it.
class LocalRealTimeHub::Client final : public RealTimeMultiplayer, public std::enable_shared_from_this<Client> {
public:
    Client(std::shared_ptr<LocalRealTimeHub> hub, std::string displayName)
        : hub_(std::move(hub)), displayName_(std::move(displayName)) {}
    // Nothing is posted to the client itself, as its queue dies with it. Weak references to it
    // have already expired here, which is why depart() also erases expired entries.
    ~Client() override { hub_->depart(*this, false); }

    void CreateQuickGame(int minOpponents, int maxOpponents, int variant,
                         std::weak_ptr<RealTimeListener> listener) override {
        // Must come before the request, because post() stores the current listener with each call.
        // Calls queued earlier keep the listener they were posted for.
        listener_ = std::move(listener);
        hub_->request(shared_from_this(), minOpponents, maxOpponents, variant);
    }
    Participant GetSelf() const override { return self_; }
    std::vector<Participant> GetConnectedParticipants() const override {
        return room_ ? room_->participants : std::vector<Participant>{};
    }
    void SendMessageToAll(bool reliable, const std::vector<uint8_t>& data) override {
        hub_->send(*this, reliable, data);
    }

    // Queues a call for the listener of the current quick game.
    void post(std::function<void(RealTimeListener&)> call) { queue_.push_back({listener_, std::move(call)}); }

    void pump() {
        // Calls posted while these run wait for the next frame.
        auto due = std::exchange(queue_, {});
        for (auto& [listener, call] : due)
            if (auto l = listener.lock()) call(*l);
    }
    double nextDue() const { return queue_.empty() ? engine::Pump::idle : engine::Pump::now; }

    // A strong reference, so the hub is still there when the destructor calls depart().
    std::shared_ptr<LocalRealTimeHub> hub_;
    std::string displayName_;
    std::weak_ptr<RealTimeListener> listener_;
    std::shared_ptr<Room> room_;
    Participant self_;
    bool failsToConnect_ = false;
    bool waiting_ = false;

private:
    struct Call {
        std::weak_ptr<RealTimeListener> listener;
        std::function<void(RealTimeListener&)> call;
    };
    std::deque<Call> queue_;
};

void LocalRealTimeHub::attach(engine::App& app, std::string displayName) {
    if (clientOf(app)) throw std::logic_error("the instance is already attached to this hub");
    auto& services = LocalGameServices::of(app);
    if (services.realTime()) throw std::logic_error("the instance already has a real-time part");
    if (displayName.empty()) displayName = "Player " + std::to_string(clients_.size() + 1);
    auto client = std::make_shared<Client>(shared_from_this(), std::move(displayName));
    // The pump's bare pointer adds no reference. The game services own the client, which must
    // outlive the last run of the pump.
    Client* raw = client.get();
    app.addPump(engine::Pump{[raw] { raw->pump(); }, [raw] { return raw->nextDue(); }});
    clients_[&app] = client;
    services.setRealTime(std::move(client));
}

LocalRealTimeHub::Client* LocalRealTimeHub::clientOf(engine::App& app) const {
    auto it = clients_.find(&app);
    return it == clients_.end() ? nullptr : it->second.lock().get();
}

void LocalRealTimeHub::failRoomConnection(engine::App& app, bool fails) {
    Client* c = clientOf(app);
    if (!c) throw std::logic_error("the instance is not attached to this hub");
    // Read when a quick game is requested, so a request already waiting isn't affected.
    c->failsToConnect_ = fails;
}

void LocalRealTimeHub::leave(engine::App& app) {
    Client* c = clientOf(app);
    if (!c) throw std::logic_error("the instance is not attached to this hub");
    depart(*c, true);
}

size_t LocalRealTimeHub::waiting() const {
    return static_cast<size_t>(std::count_if(waiting_.begin(), waiting_.end(),
                                             [](const Request& r) { return !r.client.expired(); }));
}

void LocalRealTimeHub::request(const std::shared_ptr<Client>& client, int minOpponents, int maxOpponents,
                               int variant) {
    client->post([](RealTimeListener& l) { l.OnRoomSetupProgress(20.0f); });
    // Only an exact number of opponents from 1 to 7 is accepted, which makes rooms of 2 to 8
    // players.
    const bool valid = minOpponents >= 1 && maxOpponents == minOpponents && maxOpponents <= 7;
    if (!valid || client->failsToConnect_ || client->room_ || client->waiting_) {
        client->post([](RealTimeListener& l) { l.OnRoomConnected(false); });
        return;
    }
    client->waiting_ = true;
    waiting_.push_back({client, minOpponents, maxOpponents, variant});

    auto matches = [&](const Request& r) {
        return r.minOpponents == minOpponents && r.maxOpponents == maxOpponents && r.variant == variant &&
               !r.client.expired();
    };
    // The extra one is the requester: 3 opponents need four matching requests, the new one
    // included.
    const auto size = static_cast<size_t>(maxOpponents + 1);
    if (static_cast<size_t>(std::count_if(waiting_.begin(), waiting_.end(), matches)) < size) return;

    auto room = std::make_shared<Room>();
    std::vector<std::shared_ptr<Client>> members;
    // Walking from the front seats the longest-waiting clients first and leaves other requests in
    // their order. matches() rejects expired clients, so lock() yields a live one.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (members.size() < size && matches(*it)) {
            members.push_back(it->client.lock());
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& m : members) {
        m->waiting_ = false;
        m->room_ = room;
        // The counter is shared by all rooms and only goes up here, so a player gets a new id with
        // each room.
        m->self_ = {"p" + std::to_string(++nextParticipant_), m->displayName_};
        room->participants.push_back(m->self_);
        room->members.push_back(m);
    }
    // A second pass, because the peer lists need every participant: built in the first loop, the
    // first member's list would be empty.
    for (auto& m : members) {
        std::vector<std::string> peers;
        for (const auto& p : room->participants)
            if (p.id != m->self_.id) peers.push_back(p.id);
        m->post([](RealTimeListener& l) { l.OnRoomSetupProgress(100.0f); });
        m->post([peers](RealTimeListener& l) { l.OnPeersConnected(peers); });
        m->post([](RealTimeListener& l) { l.OnRoomConnected(true); });
    }
}

void LocalRealTimeHub::send(const Client& from, bool reliable, const std::vector<uint8_t>& data) {
    // Without a room the message is dropped, and the sender isn't told.
    if (!from.room_) return;
    // Copied because the call runs in a later frame, when the sender may have left and lost its
    // id.
    const std::string sender = from.self_.id;
    // One copy of the bytes for all recipients.
    const auto shared = std::make_shared<const std::vector<uint8_t>>(data);
    for (const auto& weak : from.room_->members) {
        auto to = weak.lock();
        if (!to || to.get() == &from) continue;
        to->post([reliable, sender, shared](RealTimeListener& l) {
            l.OnRealTimeMessageReceived(reliable, sender, *shared);
        });
    }
}

void LocalRealTimeHub::depart(Client& client, bool tellSelf) {
    // A client is never waiting and in a room at once: request() refuses a second request, and
    // matching clears the flag as it sets the room. So this branch can return early.
    if (client.waiting_) {
        std::erase_if(waiting_, [&](const Request& r) {
            auto c = r.client.lock();
            return !c || c.get() == &client;
        });
        client.waiting_ = false;
        if (tellSelf) client.post([](RealTimeListener& l) { l.OnLeftRoom(); });
        return;
    }
    if (!client.room_) return;
    // The local reference keeps the room alive for the steps below even if this was its last
    // member.
    auto room = std::exchange(client.room_, nullptr);
    const Participant gone = std::exchange(client.self_, {});
    // The lists change now while the listeners hear of it in a later frame, so
    // GetConnectedParticipants() may already lack a player whose departure is still queued.
    std::erase(room->participants, gone);
    std::erase_if(room->members, [&](const std::weak_ptr<Client>& w) {
        auto c = w.lock();
        return !c || c.get() == &client;
    });
    if (tellSelf) client.post([](RealTimeListener& l) { l.OnLeftRoom(); });
    for (const auto& weak : room->members)
        if (auto other = weak.lock()) {
            // The calls carry copies of the participant and its id, since the departed client may
            // be destroyed before they run.
            other->post([gone](RealTimeListener& l) { l.OnParticipantLeft(gone); });
            other->post([id = gone.id](RealTimeListener& l) { l.OnPeersDisconnected({id}); });
        }
}

}  // namespace platform
