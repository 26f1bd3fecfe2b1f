/*
 * Requests change rooms and sessions at once, while their results are queued in the sessions they
 * concern and reach listeners when those sessions are pumped. A request usually passes
 * requireConnection(), then any injected refusal, then the room checks, and ends in tell() or
 * post(), which both go through enqueue(). enqueue() fixes the due time and a sequence number
 * shared by all sessions, and pump() uses both to decide how far to run. The hub keeps plain
 * pointers to sessions it does not own, so close() has to take a session out of the lists before
 * it is destroyed.
 */
#include "platform/rooms/room_hub.hpp"

#include <algorithm>

#include "engine/app.hpp"

namespace platform {

namespace {

// Keeps the order of what remains, which a room's join order depends on; an absent pointer changes
// nothing.
template <class T>
void erase(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

template <class T>
bool contains(const std::vector<T*>& v, const T* p) {
    return std::find(v.begin(), v.end(), p) != v.end();
}

}  // namespace

// The one generator feeds both room ids and latencies, so an extra draw for either shifts the
// values that follow.
RoomHub::RoomHub(std::uint64_t seed) : random_(seed) {}

// The Apps' pumps may outlive the hub: they see no sessions.
RoomHub::~RoomHub() {
    // The lists are shared and can outlive this object, while the session pointers in them may not
    // stay valid; an emptied list reports idle.
    for (auto& [app, rec] : apps_) rec.sessions->open.clear();
}

// The listener is looked up at delivery, not when queueing, so one set in between gets the
// callback, and a null one drops it without holding up the queue.
template <class Call>
void RoomHub::tell(RoomSession& s, Call call) {
    post(s, [call = std::move(call)](RoomSession& self) {
        if (self.listener) call(*self.listener);
    });
}

// Attaching twice keeps the existing record, with its faults, hold and session list.
void RoomHub::attach(engine::App& app) { apps_.try_emplace(&app); }

void RoomHub::detach(engine::App& app) {
    // Walks a copy, because close() removes the session from sessions_ during the loop.
    for (RoomSession* s : std::vector<RoomSession*>(sessions_))
        if (s->app == &app) {
            close(*s);
            // Cleared after close(), which still needs the App to find its record and report
            // dropped deliveries. From here post() ignores the session.
            s->app = nullptr;
        }
    // The list may have other holders after the record is erased, so it is emptied first.
    if (AppRecord* rec = record(&app)) rec->sessions->open.clear();
    apps_.erase(&app);
}

// The caller owns the session and must close() it before letting it go. For an App that is not
// attached the session works, but the App's faults, holds and due time do not cover it.
std::shared_ptr<RoomSession> RoomHub::open(engine::App& app) {
    auto s = std::make_shared<RoomSession>();
    s->app = &app;
    s->chats = chats_;
    sessions_.push_back(s.get());
    if (AppRecord* rec = record(&app)) {
        rec->sessions->open.push_back(s.get());
        // A hold placed before this client existed applies to it too.
        s->heldUntil = rec->heldUntil;
    }
    return s;
}

void RoomHub::close(RoomSession& s) {
    if (s.closed) return;
    // Runs while the session is still open and named, so that the room's subscribers get the leave
    // notice with its user name.
    endConnection(s);
    s.closed = true;
    s.listener = nullptr;
    const bool queued = !s.queue.empty();
    // Queue and steps are emptied together: a Step delivery takes one entry from steps, so
    // clearing one alone would pair deliveries with the wrong closures.
    s.queue.clear();
    s.steps.clear();
    erase(sessions_, &s);
    if (AppRecord* rec = record(s.app)) erase(rec->sessions->open, &s);
    // Reported after the session has left the App's list, so a due time read from the hook no
    // longer counts it.
    if (queued) deliveriesChanged(s);
}

// --- Requests ---------------------------------------------------------------------------

template <class Call>
bool RoomHub::requireConnection(RoomSession& s, Call refusal) {
    // A session still connecting is refused as well; it counts as connected once its answer has
    // been delivered.
    if (s.state == RoomSession::State::Connected) return true;
    tell(s, std::move(refusal));
    return false;
}

void RoomHub::connect(RoomSession& s, const std::string& userName) {
    if (s.closed) return;
    using State = RoomSession::State;
    if (s.state != State::Disconnected) {
        // Asking again under the same name is answered like the first; another name is refused.
        if (s.userName != userName) {
            tell(s, [](RoomListener& l) { l.onConnectDone(RoomResult::BadRequest); });
            return;
        }
        // Judged at delivery, by which time the first answer, queued earlier, has settled the
        // state.
        post(s, [](RoomSession& self) {
            const bool ok = self.state == State::Connected;
            if (self.listener) self.listener->onConnectDone(ok ? RoomResult::Success : RoomResult::ConnectionError);
        });
        return;
    }
    AppRecord* rec = record(s.app);
    // The injected failure is used up before the name is checked, so a connect with an empty or
    // taken name also consumes one.
    if (rec && rec->failConnects > 0) {
        --rec->failConnects;
        tell(s, [](RoomListener& l) { l.onConnectDone(RoomResult::ConnectionError); });
        return;
    }
    // Names are unique over the sessions of all Apps, and a session still connecting already holds
    // its name.
    const bool taken = std::any_of(sessions_.begin(), sessions_.end(), [&](const RoomSession* o) {
        return o != &s && o->state != State::Disconnected && o->userName == userName;
    });
    if (userName.empty() || taken) {
        tell(s, [](RoomListener& l) { l.onConnectDone(RoomResult::BadRequest); });
        return;
    }
    s.state = State::Connecting;
    s.userName = userName;
    // Tells this connect from a later one. Connect at attempt 0, disconnect (attempt becomes 1)
    // and connect again: the first answer carries 0 and fails, the second carries 1 and succeeds.
    const std::uint64_t attempt = s.attempt;
    // Connected once the answer is delivered; an end of the connection before that fails it.
    post(s, [attempt](RoomSession& self) {
        const bool ok = self.attempt == attempt && self.state != State::Disconnected;
        if (ok) self.state = State::Connected;
        if (self.listener) self.listener->onConnectDone(ok ? RoomResult::Success : RoomResult::ConnectionError);
    });
}

void RoomHub::initUDP(RoomSession& s) {
    if (s.closed) return;
    if (!requireConnection(s, [](RoomListener& l) { l.onInitUDPDone(RoomResult::ConnectionError); })) return;
    // Set at once, before the answer arrives, and lost when the connection ends; sendUpdatePeers()
    // reads it from both ends.
    s.udp = true;
    tell(s, [](RoomListener& l) { l.onInitUDPDone(RoomResult::Success); });
}

void RoomHub::disconnect(RoomSession& s) {
    if (s.closed) return;
    if (s.state == RoomSession::State::Disconnected) {
        tell(s, [](RoomListener& l) { l.onDisconnectDone(RoomResult::ConnectionError); });
        return;
    }
    // Ending the connection does not close the session, so the answer below can still be queued,
    // and answers queued earlier are still delivered.
    endConnection(s);
    tell(s, [](RoomListener& l) { l.onDisconnectDone(RoomResult::Success); });
}

void RoomHub::getRoomsWithProperties(RoomSession& s, const RoomProperties& properties) {
    if (s.closed) return;
    if (!requireConnection(s, [](RoomListener& l) { l.onGetMatchedRoomsDone(RoomResult::ConnectionError, {}); }))
        return;
    std::vector<RoomData> found;
    for (const Room& r : rooms_) {
        // No given properties match every room. Kind counts as well as value: the integer 1 does
        // not match the text "1".
        const bool match = std::all_of(properties.begin(), properties.end(), [&](const auto& p) {
            auto it = r.properties.find(p.first);
            return it != r.properties.end() && it->second == p.second;
        });
        if (match) found.push_back(r.data);
    }
    // The result is a copy taken now; a room created before delivery is not in it.
    tell(s, [found = std::move(found)](RoomListener& l) { l.onGetMatchedRoomsDone(RoomResult::Success, found); });
}

// The creator neither joins nor subscribes to the new room; both take their own requests.
void RoomHub::createRoom(RoomSession& s, const std::string& name, const std::string& owner, int maxUsers,
                         const RoomProperties& properties) {
    if (s.closed) return;
    if (!requireConnection(s, [](RoomListener& l) { l.onCreateRoomDone(RoomResult::ConnectionError, {}); })) return;
    if (maxUsers < 1) {
        tell(s, [](RoomListener& l) { l.onCreateRoomDone(RoomResult::BadRequest, {}); });
        return;
    }
    Room room;
    room.data = RoomData{newRoomId(), owner, name, maxUsers};
    room.properties = properties;
    // Growing rooms_ can move the rooms, so a Room pointer from find() must not be kept across
    // this call.
    rooms_.push_back(std::move(room));
    tell(s, [data = rooms_.back().data](RoomListener& l) { l.onCreateRoomDone(RoomResult::Success, data); });
}

void RoomHub::subscribeRoom(RoomSession& s, const std::string& roomId) {
    if (s.closed) return;
    // Answers given without looking at the room carry just the id that was asked for.
    const RoomData asked{roomId, "", "", 0};
    if (!requireConnection(s, [asked](RoomListener& l) { l.onSubscribeRoomDone(RoomResult::ConnectionError, asked); }))
        return;
    // Comes after the connection check, so an unconnected request uses up no refusal, and before
    // the lookup, so even an unknown room can be refused.
    if (auto refused = takeRefusal(RoomRequest::Subscribe, s, roomId)) {
        tell(s, [asked, code = *refused](RoomListener& l) { l.onSubscribeRoomDone(code, asked); });
        return;
    }
    Room* r = find(roomId);
    if (!r) {
        tell(s, [asked](RoomListener& l) { l.onSubscribeRoomDone(RoomResult::ResourceNotFound, asked); });
        return;
    }
    // Subscribing again succeeds but adds no second entry, which would double every notice.
    if (!contains(r->subscribers, &s)) r->subscribers.push_back(&s);
    tell(s, [data = r->data](RoomListener& l) { l.onSubscribeRoomDone(RoomResult::Success, data); });
}

void RoomHub::unsubscribeRoom(RoomSession& s, const std::string& roomId) {
    if (s.closed) return;
    const RoomData asked{roomId, "", "", 0};
    if (!requireConnection(s, [asked](RoomListener& l) { l.onUnSubscribeRoomDone(RoomResult::ConnectionError, asked); }))
        return;
    Room* r = find(roomId);
    if (!r) {
        tell(s, [asked](RoomListener& l) { l.onUnSubscribeRoomDone(RoomResult::ResourceNotFound, asked); });
        return;
    }
    // Succeeds even when the session was not subscribed.
    erase(r->subscribers, &s);
    tell(s, [data = r->data](RoomListener& l) { l.onUnSubscribeRoomDone(RoomResult::Success, data); });
}

// The checks run in a fixed order that decides the code: connection, injected refusal, unknown
// room, already in a room, full. A member asking to join its own full room thus gets BadRequest,
// not ResourceMoved.
void RoomHub::joinRoom(RoomSession& s, const std::string& roomId) {
    if (s.closed) return;
    const RoomData asked{roomId, "", "", 0};
    auto answer = [&](int code, const RoomData& data) {
        tell(s, [code, data](RoomListener& l) { l.onJoinRoomDone(code, data); });
    };
    if (!requireConnection(s, [asked](RoomListener& l) { l.onJoinRoomDone(RoomResult::ConnectionError, asked); }))
        return;
    if (auto refused = takeRefusal(RoomRequest::Join, s, roomId)) return answer(*refused, asked);
    Room* r = find(roomId);
    if (!r) return answer(RoomResult::ResourceNotFound, asked);
    // One joined room at a time: the room in use must be left first.
    if (!s.joinedRoom.empty()) return answer(RoomResult::BadRequest, r->data);
    // With maxUsers 2 and two members, 2 >= 2 refuses the third.
    if (static_cast<int>(r->members.size()) >= r->data.maxUsers) return answer(RoomResult::ResourceMoved, r->data);
    r->members.push_back(&s);
    s.joinedRoom = r->data.id;
    // Queued before the notices, so a subscribed member hears of its own success first.
    answer(RoomResult::Success, r->data);
    for (RoomSession* sub : r->subscribers)
        tell(*sub, [data = r->data, name = s.userName](RoomListener& l) { l.onUserJoinedRoom(data, name); });
}

void RoomHub::leaveRoom(RoomSession& s, const std::string& roomId) {
    if (s.closed) return;
    const RoomData asked{roomId, "", "", 0};
    if (!requireConnection(s, [asked](RoomListener& l) { l.onLeaveRoomDone(RoomResult::ConnectionError, asked); }))
        return;
    Room* r = find(roomId);
    if (!r) {
        tell(s, [asked](RoomListener& l) { l.onLeaveRoomDone(RoomResult::ResourceNotFound, asked); });
        return;
    }
    if (s.joinedRoom != roomId) {
        tell(s, [data = r->data](RoomListener& l) { l.onLeaveRoomDone(RoomResult::BadRequest, data); });
        return;
    }
    // Queued before removeMember() sends the notices, so a subscribed member gets its answer
    // first.
    tell(s, [data = r->data](RoomListener& l) { l.onLeaveRoomDone(RoomResult::Success, data); });
    removeMember(s);
}

void RoomHub::getLiveRoomInfo(RoomSession& s, const std::string& roomId) {
    if (s.closed) return;
    LiveRoomInfo asked;
    asked.room.id = roomId;
    if (!requireConnection(s, [asked](RoomListener& l) { l.onGetLiveRoomInfoDone(RoomResult::ConnectionError, asked); }))
        return;
    const Room* r = find(roomId);
    if (!r) {
        tell(s, [asked](RoomListener& l) { l.onGetLiveRoomInfoDone(RoomResult::ResourceNotFound, asked); });
        return;
    }
    // The members and properties are those at the time of the request, not of the delivery.
    tell(s, [i = info(*r)](RoomListener& l) { l.onGetLiveRoomInfoDone(RoomResult::Success, i); });
}

void RoomHub::sendChat(RoomSession& s, const std::string& text) {
    if (s.closed) return;
    if (!requireConnection(s, [](RoomListener& l) { l.onSendChatDone(RoomResult::ConnectionError); })) return;
    // A session in no room has an empty joinedRoom, which matches no ten-digit id, so the lookup
    // fails and the chat is refused.
    Room* r = find(s.joinedRoom);
    if (!r) {
        tell(s, [](RoomListener& l) { l.onSendChatDone(RoomResult::BadRequest); });
        return;
    }
    // The sender's answer goes in ahead of its own copy of the chat.
    post(s, RoomSession::Kind::ChatSent);
    // Every member, then each subscriber who is none: one record of the chat for all of them.
    const ChatRecords::Ref chat = chats_->make(s.userName, r->data.id, text);
    for (RoomSession* o : r->members) post(*o, RoomSession::Kind::Chat, chat);
    // Members are skipped here, since a subscribed member would otherwise get the chat twice.
    for (RoomSession* sub : r->subscribers)
        if (!contains(r->members, sub)) post(*sub, RoomSession::Kind::Chat, chat);
}

// Unlike chat, updates do not reach subscribers who are not members. A sender alone in its room
// still gets Success.
void RoomHub::sendUpdatePeers(RoomSession& s, const std::vector<std::uint8_t>& bytes, bool useUdp) {
    if (s.closed) return;
    if (!requireConnection(s, [](RoomListener& l) { l.onSendUpdateDone(RoomResult::ConnectionError); })) return;
    Room* r = find(s.joinedRoom);
    if (!r) {
        tell(s, [](RoomListener& l) { l.onSendUpdateDone(RoomResult::BadRequest); });
        return;
    }
    tell(s, [](RoomListener& l) { l.onSendUpdateDone(RoomResult::Success); });
    // One copy of the bytes for all recipients.
    const auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    // The recipient sees the UDP flag if the sender asked for it and both ends had initialised UDP
    // by the time of sending.
    for (RoomSession* o : r->members)
        if (o != &s)
            tell(*o, [shared, udp = useUdp && s.udp && o->udp](RoomListener& l) { l.onUpdatePeersReceived(*shared, udp); });
}

// --- Leaving ----------------------------------------------------------------------------

void RoomHub::removeMember(RoomSession& s) {
    // Finds nothing when the session is in no room, so endConnection() can call this
    // unconditionally.
    Room* r = find(s.joinedRoom);
    s.joinedRoom.clear();
    if (!r) return;
    erase(r->members, &s);
    for (RoomSession* sub : r->subscribers)
        tell(*sub, [data = r->data, name = s.userName](RoomListener& l) { l.onUserLeftRoom(data, name); });
}

void RoomHub::endConnection(RoomSession& s) {
    if (s.state == RoomSession::State::Disconnected) return;
    // Subscriptions go before the membership, so the leaving session is not sent a notice of its
    // own departure.
    for (Room& r : rooms_) erase(r.subscribers, &s);
    removeMember(s);
    s.state = RoomSession::State::Disconnected;
    s.udp = false;
    // Makes a connect answer still in the queue fail on delivery. userName is left as it was.
    ++s.attempt;
}

// --- Delivery ---------------------------------------------------------------------------

void RoomHub::post(RoomSession& s, std::function<void(RoomSession&)> run) {
    if (s.closed || !s.app) return;
    // Step deliveries and closures are queued in pairs and taken in the same order, so nothing may
    // push to one without the other.
    s.steps.push(std::move(run));
    enqueue(s, RoomSession::Kind::Step, {});
}

void RoomHub::post(RoomSession& s, RoomSession::Kind kind, const ChatRecords::Ref& chat) {
    if (s.closed || !s.app) return;
    enqueue(s, kind, chat);
}

// The due time is the latest of three: now plus latency, the App's hold, and the last delivery
// queued. At time 1.0 with latency 0.2 and a last delivery due at 1.5, the new one is due at 1.5,
// not 1.2. Due times therefore never fall along a queue, and its front is the earliest.
void RoomHub::enqueue(RoomSession& s, RoomSession::Kind kind, const ChatRecords::Ref& chat) {
    double due = std::max(s.app->clock().time() + latency(), s.heldUntil);
    if (!s.queue.empty()) due = std::max(due, s.queue.back().due);
    s.queue.push({due, ++seq_, kind, chat});
    deliveriesChanged(s, due);
}


void RoomHub::pump(RoomSession& s) {
    // What a callback asks for now is answered in a later pump.
    const std::uint64_t last = seq_;
    // Counts nested pumps, as a callback may pump the same session again; the session is released
    // by the outermost one.
    ++s.pumping;
    // Without the sequence limit and with zero latency, a callback that makes a new request each
    // time could keep this loop running forever.
    while (s.hasDue() && s.queue.front().seq <= last) {
        // Taken out before it runs, because the callback may close the session and clear the
        // queue.
        RoomSession::Delivery d = s.queue.take();
        switch (d.kind) {
        case RoomSession::Kind::Step: s.steps.take()(s); break;
        case RoomSession::Kind::Chat:
            if (s.listener) s.listener->onChatReceived(d.chat->sender, d.chat->roomId, d.chat->text);
            break;
        case RoomSession::Kind::ChatSent:
            if (s.listener) s.listener->onSendChatDone(RoomResult::Success);
            break;
        }
    }
    // The last pump of a session whose client has gone lets it go (the client closed it first).
    if (--s.pumping == 0 && s.closed && s.keptForPump) std::shared_ptr<RoomSession>(std::move(s.keptForPump));
}

double RoomHub::nextDue(const RoomSession& s) const {
    return s.queue.empty() ? engine::Pump::idle : s.queue.front().due;
}

// Looking at the front of each queue is enough, since due times do not fall along a queue.
double AppSessions::nextDue() const {
    double due = engine::Pump::idle;
    for (const RoomSession* s : open)
        if (!s->queue.empty()) due = std::min(due, s->queue.front().due);
    return due;
}

// For an App not attached this is a new empty list that a later attach() does not fill, so attach
// first and ask afterwards.
std::shared_ptr<const AppSessions> RoomHub::sessionsOf(const engine::App& app) const {
    auto it = apps_.find(&app);
    return it == apps_.end() ? std::make_shared<const AppSessions>() : it->second.sessions;
}

double RoomHub::latency() {
    // A fixed latency draws no random number, so switching between a fixed and a random one
    // changes the room ids that follow.
    if (latencyMax_ <= latencyMin_) return latencyMin_;
    // The top 53 bits give a fraction from 0 up to but not including 1. With bounds 0.1 and 0.3, a
    // fraction of 0.5 gives 0.2 seconds.
    const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return latencyMin_ + (latencyMax_ - latencyMin_) * unit;
}

// --- Faults -----------------------------------------------------------------------------

void RoomHub::setLatency(double minSeconds, double maxSeconds) {
    // Negative bounds become 0 and a maximum below the minimum is raised to it: (0.5, 0.2) means a
    // fixed 0.5. Deliveries already queued keep their times.
    latencyMin_ = std::max(0.0, minSeconds);
    latencyMax_ = std::max(latencyMin_, maxSeconds);
}

void RoomHub::failNextConnects(engine::App& app, int n) {
    // Replaces the remaining count rather than adding to it, so 0 cancels pending failures.
    if (AppRecord* rec = record(&app)) rec->failConnects = std::max(0, n);
}

// Stops at the first match, as connect() lets one live session at most hold a name. A session
// still connecting is ended and counted too.
bool RoomHub::loseConnection(const std::string& userName) {
    for (RoomSession* s : sessions_)
        if (s->state != RoomSession::State::Disconnected && s->userName == userName) {
            const bool wasConnected = s->state == RoomSession::State::Connected;
            endConnection(*s);
            // A connection still being made fails through its own pending answer.
            if (wasConnected) tell(*s, [](RoomListener& l) { l.onConnectDone(RoomResult::ConnectionError); });
            return true;
        }
    return false;
}

// The names are copied before any connection ends, so the count returned is that of the sessions
// live at the start.
int RoomHub::loseConnection(engine::App& app) {
    std::vector<std::string> names;
    for (const RoomSession* s : sessions_)
        if (s->app == &app && s->state != RoomSession::State::Disconnected) names.push_back(s->userName);
    for (const auto& n : names) loseConnection(n);
    return static_cast<int>(names.size());
}

void RoomHub::refuseNext(RoomRequest request, engine::App& app, int result) {
    if (AppRecord* rec = record(&app))
        (request == RoomRequest::Join ? rec->refuseJoin : rec->refuseSubscribe).push_back(result);
}

// The room need not exist yet. Pushing right after the entry is made keeps the lists non-empty, as
// takeRefusal() expects.
void RoomHub::refuseNextOfRoom(RoomRequest request, const std::string& roomId, int result) {
    (request == RoomRequest::Join ? refuseJoinOfRoom_ : refuseSubscribeOfRoom_)[roomId].push_back(result);
}

// The App's refusals come before the room's, and one is used per request. With 6 queued for the
// App and 4 for the room, the first join gets 6 and the next gets 4.
std::optional<int> RoomHub::takeRefusal(RoomRequest request, const RoomSession& s, const std::string& roomId) {
    if (AppRecord* rec = record(s.app)) {
        auto& q = request == RoomRequest::Join ? rec->refuseJoin : rec->refuseSubscribe;
        if (!q.empty()) {
            const int code = q.front();
            q.pop_front();
            return code;
        }
    }
    auto& byRoom = request == RoomRequest::Join ? refuseJoinOfRoom_ : refuseSubscribeOfRoom_;
    auto it = byRoom.find(roomId);
    if (it == byRoom.end()) return std::nullopt;
    const int code = it->second.front();
    it->second.pop_front();
    // Exhausted entries are removed, so front() above is not called on an empty list.
    if (it->second.empty()) byRoom.erase(it);
    return code;
}

void RoomHub::holdDeliveries(engine::App& app, double seconds) {
    AppRecord* rec = record(&app);
    if (!rec) return;
    const double until = app.clock().time() + std::max(0.0, seconds);
    // A hold can be extended but not shortened: 5 seconds at time 10 holds until 15, and 1 second
    // at time 11 leaves it there.
    rec->heldUntil = std::max(rec->heldUntil, until);
    for (RoomSession* s : rec->sessions->open) {
        s->heldUntil = rec->heldUntil;
        // Raising to a common floor keeps the order: 12, 14, 20 with a hold until 15 become 15,
        // 15, 20.
        for (auto& d : s->queue) d.due = std::max(d.due, until);
        // Passes no due time, because several may have moved and the App's must be read afresh.
        if (!s->queue.empty()) deliveriesChanged(*s);
    }
}

// --- Rooms ------------------------------------------------------------------------------

// Newest first: rooms stay once made, and the ones in use are the late ones.
RoomHub::Room* RoomHub::find(const std::string& roomId) {
    // The pointer returned is good until rooms_ next grows.
    for (auto r = rooms_.rbegin(); r != rooms_.rend(); ++r)
        if (r->data.id == roomId) return &*r;
    return nullptr;
}

const RoomHub::Room* RoomHub::find(const std::string& roomId) const {
    for (auto r = rooms_.rbegin(); r != rooms_.rend(); ++r)
        if (r->data.id == roomId) return &*r;
    return nullptr;
}

// Null for an App not attached, and for a null App; callers then go on without faults or holds.
RoomHub::AppRecord* RoomHub::record(const engine::App* app) {
    auto it = apps_.find(app);
    return it == apps_.end() ? nullptr : &it->second;
}

std::string RoomHub::newRoomId() {
    for (;;) {
        // The remainder runs from 0 to 8,999,999,999, so ids run from 1000000000 to 9999999999. An
        // id already in use is drawn again.
        std::string id = std::to_string(1'000'000'000 + random_() % 9'000'000'000ULL);  // ten digits
        if (!find(id)) return id;
    }
}

LiveRoomInfo RoomHub::info(const Room& room) const {
    LiveRoomInfo i;
    i.room = room.data;
    i.properties = room.properties;
    // An empty room leaves members unset rather than set to an empty list.
    if (!room.members.empty()) {
        i.members.emplace();
        for (const RoomSession* m : room.members) i.members->push_back(m->userName);
    }
    return i;
}

std::vector<RoomData> RoomHub::rooms() const {
    std::vector<RoomData> all;
    for (const Room& r : rooms_) all.push_back(r.data);
    return all;
}

std::optional<LiveRoomInfo> RoomHub::liveRoom(const std::string& roomId) const {
    const Room* r = find(roomId);
    if (!r) return std::nullopt;
    return info(*r);
}

}  // namespace platform
