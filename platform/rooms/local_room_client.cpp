/*
 * Passes room requests on to a shared hub, naming its own session as the one to act on. The client
 * keeps no room state itself: the connection state and the listener live in the session, and pump
 * lets the hub work through what is due there. Destroying the client closes its session at the
 * hub.
 */
#include "platform/rooms/local_room_client.hpp"

#include "platform/rooms/room_hub.hpp"

namespace platform {

LocalRoomClient::LocalRoomClient(std::shared_ptr<RoomHub> hub, std::shared_ptr<RoomSession> session)
    : hub_(std::move(hub)), session_(std::move(session)) {}

LocalRoomClient::~LocalRoomClient() {
    hub_->close(*session_);
    // Covers a client destroyed while its session is being pumped, as from a listener's callback.
    // The session then holds a reference to itself, so it outlives the client until that field is
    // cleared.
    if (session_->pumping > 0) session_->keptForPump = std::move(session_);
}

void LocalRoomClient::setListener(RoomListener* listener) {
    if (!session_->closed) session_->listener = listener;
}

void LocalRoomClient::connect(const std::string& userName) { hub_->connect(*session_, userName); }

bool LocalRoomClient::isConnected() const { return session_->state == RoomSession::State::Connected; }

void LocalRoomClient::initUDP() { hub_->initUDP(*session_); }

void LocalRoomClient::disconnect() { hub_->disconnect(*session_); }

void LocalRoomClient::getRoomsWithProperties(const RoomProperties& properties) {
    hub_->getRoomsWithProperties(*session_, properties);
}

void LocalRoomClient::createRoom(const std::string& name, const std::string& owner, int maxUsers,
                                 const RoomProperties& properties) {
    hub_->createRoom(*session_, name, owner, maxUsers, properties);
}

void LocalRoomClient::subscribeRoom(const std::string& roomId) { hub_->subscribeRoom(*session_, roomId); }

void LocalRoomClient::unsubscribeRoom(const std::string& roomId) { hub_->unsubscribeRoom(*session_, roomId); }

void LocalRoomClient::joinRoom(const std::string& roomId) { hub_->joinRoom(*session_, roomId); }

void LocalRoomClient::leaveRoom(const std::string& roomId) { hub_->leaveRoom(*session_, roomId); }

void LocalRoomClient::getLiveRoomInfo(const std::string& roomId) { hub_->getLiveRoomInfo(*session_, roomId); }

void LocalRoomClient::sendChat(const std::string& text) { hub_->sendChat(*session_, text); }

void LocalRoomClient::sendUpdatePeers(const std::vector<std::uint8_t>& bytes, bool useUdp) {
    hub_->sendUpdatePeers(*session_, bytes, useUdp);
}

void LocalRoomClient::pump() {
    // Asks the session first, so a frame with nothing due does not enter the hub.
    if (session_->hasDue()) pumpDue();
}

void LocalRoomClient::pumpDue() { hub_->pump(*session_); }

double LocalRoomClient::nextDue() const { return hub_->nextDue(*session_); }

}  // namespace platform
