/*
 * Runs the play scene's connection to its room and passes in-match texts between the scene and the
 * message protocol. start() must come first, since it reads the keys and builds the protocol;
 * startRetryConnect() then starts a routine that reaches initializeServer(), where the client is
 * created, and connectOrlaxo(). Until those have run, the room requests and message calls find a
 * null pointer and do nothing. Connection progress is shared through RoomClientStatics and the
 * stored "isOrlaxoConnected" text, which gates each connect.
 */
#include "game/online/room_client_controller.hpp"

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/match/online_leaves.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/listener.hpp"
#include "game/online/match_messages.hpp"
#include "game/shared/build_settings.hpp"
#include "platform/rooms/room_service.hpp"

namespace game {

// Cuts from the first to the last character that isn't white space, keeping inner spaces. For "
// 42\n" first is 1 and the last is 2, so 2 - 1 + 1 = 2 characters remain: "42". An empty or
// all-blank id gives an empty string.
std::string RoomClientController::trimmedId(std::string_view id) {
    constexpr std::string_view space = " \t\n\r\f\v";
    const size_t first = id.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return std::string(id.substr(first, id.find_last_not_of(space) - first + 1));
}

// The client goes with the scene: it leaves its room and disconnects, telling nobody here.
RoomClientController::RoomClientController() = default;

// The body runs before the members are destroyed, so the listener is detached while the client
// still exists and its teardown has no listener to call.
RoomClientController::~RoomClientController() {
    if (client_) client_->setListener(nullptr);
}

void RoomClientController::start() {
    RoomClientStatics& st = statics();
    // The statics belong to the app, not to this component, so a value left by an earlier scene
    // would send retryConnect() down its connected branch instead of to initializeServer().
    st.hasConnected = false;
    st.isRoomCheckingFromMainScene = false;
    listen = gameObject().get<Listener>();
    device_id = app().application().deviceId();
    gameType = store().getString("gameType");
    auto& settings = BuildSettings::of(app());
    apiKey2 = settings.roomApiKey();
    secretKey2 = settings.roomSecretKey();
    log().addSecret(apiKey2);
    log().addSecret(secretKey2);
    MatchMessageProtocol::PlayStart playStart{
        [](PlaySceneController& c) { c.startDelayBeforePlayingGame(); },
        [](PlaySceneController& c) { c.startPlayingGame(); }};
    // The user name here is whatever the statics hold so far; initializeServer() makes the real
    // one and passes it on with setSelf(). Capturing this is sound because the protocol is owned
    // by this object.
    messages_ = std::make_unique<MatchMessageProtocol>(app(), MatchMessageProtocol::Self{st.username, device_id},
                                                       [this](const std::string& text) { sendChat(text); }, playStart);
}

// ---------------------------------------------------------------- connection

void RoomClientController::startRetryConnect(bool isRoomChecking) {
    statics().isRoomCheckingFromMainScene = isRoomChecking;
    // The main scene's check follows the mode chosen since the scene started.
    gameType = store().getString("gameType");
    if (listen) listen->gameType = gameType;
    // The running routine is stopped before its handle is overwritten; otherwise two attempts
    // could run side by side, the older one out of reach.
    stopRetryConnect();
    retryConnectIE = engine::makeRoutine(retryConnect(), "retryConnect");
    startRoutine(retryConnectIE);
}

void RoomClientController::stopRetryConnect() {
    if (retryConnectIE) stopRoutine(retryConnectIE);
}

// Makes one pass without looping, so another attempt takes another startRetryConnect(). When
// already connected, it acts only for a "PWF" check asked for by the main scene.
engine::Routine RoomClientController::retryConnect() {
    RoomClientStatics& st = statics();
    if (st.hasConnected) {
        if (gameType == "PWF" && st.isRoomCheckingFromMainScene) {
            st.roomid = store().getString("roomCode");
            getLiveRoomInfo(st.roomid);
            if (auto* navigator = scene().findObjectOfType<PanelOpener>()) navigator->OpenCheckingRoomPanel();
        }
    } else {
        initializeServer();
    }
    co_await engine::wait(1.0f);
}

void RoomClientController::initializeServer() {
    RoomClientStatics& st = statics();
    st.hasConnected = st.roomAvailable = st.hasJoinedRoom = st.hasSubscribedRoom = false;
    // Must be written before connectOrlaxo() below, which returns at once unless the stored text
    // is "false".
    store().setString("isOrlaxoConnected", "false");
    st.LiveRoomInfoCalledFrom = "BeforeJoining";

    // The clock's ticks go in front of the stored name, so 1000 ticks and "ann" give "1000_ann",
    // and a later attempt gets a new id. The statics, the protocol and the match controller must
    // all receive this same id.
    st.username = std::to_string(app().clock().utcTicks()) + "_" + store().getString("username");
    st.myId = st.username;
    if (messages_) messages_->setSelf({st.username, device_id});
    if (auto* match = scene().findObjectOfType<PlaySceneController>()) match->myId = st.username;

    // An existing client is kept, so the keys count only when the first one is created.
    if (!client_) client_ = platform::RoomService::of(app()).createClient(apiKey2, secretKey2);
    client_->setListener(listen);
    connectOrlaxo(st.username, false);
}

// An open connection is not opened again: "PWF" goes straight to asking about the stored room
// code, while "OMP" does nothing more. Other game types never connect here.
void RoomClientController::connectOrlaxo(const std::string& username, bool /*isReconnectAttempt*/) {
    if (!client_ || !store().is("isOrlaxoConnected", "false")) return;
    if (gameType == "PWF") {
        if (!client_->isConnected()) {
            client_->connect(username);
        } else {
            RoomClientStatics& st = statics();
            st.roomid = store().getString("roomCode");
            getLiveRoomInfo(st.roomid);
        }
    } else if (gameType == "OMP") {
        if (!client_->isConnected()) client_->connect(username);
    }
}

// Without a live connection nothing changes, not even hasLeftRoom.
void RoomClientController::leaveRoom() {
    if (!client_ || !client_->isConnected()) return;
    const std::string id = trimmedId(statics().roomid);
    client_->leaveRoom(id);
    client_->unsubscribeRoom(id);
    store().setString("isOrlaxoConnected", "false");
    hasLeftRoom = true;
    // Out of the room before play started here: a start still on its way begins nothing.
    if (auto* match = scene().findObjectOfType<PlaySceneController>()) match->callOffMatch();
}

void RoomClientController::update() {
    if (app().input().backKeyDown()) app().quit();
    if (client_) client_->pump();
}

// Only disconnects; leaveRoom() and its state changes are not run.
void RoomClientController::onApplicationQuit() {
    if (client_) client_->disconnect();
}

// ---------------------------------------------------------------- rooms

void RoomClientController::getRoomsAndCheck(int /*minUsers*/, int /*maxUsers*/) {
    if (!client_) return;
    // Both choices are widened to 64-bit integers for the property values; stored choices of 2 and
    // 500 ask for rooms with exactly those two.
    client_->getRoomsWithProperties({{"numOfPlayers", std::int64_t{store().getInt("numOfPlayers")}},
                                     {"betAmount", std::int64_t{store().getInt("betAmount")}}});
}

void RoomClientController::createRoom(const std::string& name, const std::string& owner, int maxUsers,
                                      const platform::RoomProperties& properties, int /*cleanupTime*/) {
    if (client_) client_->createRoom(name, owner, maxUsers, properties);
}

void RoomClientController::subscribeRoom(std::string_view roomId) {
    if (client_) client_->subscribeRoom(trimmedId(roomId));
}

void RoomClientController::unsubscribeRoom(std::string_view roomId) {
    if (client_) client_->unsubscribeRoom(trimmedId(roomId));
}

void RoomClientController::joinRoom(std::string_view roomId) {
    if (client_) client_->joinRoom(trimmedId(roomId));
}

void RoomClientController::getLiveRoomInfo(std::string_view roomId) {
    if (client_) client_->getLiveRoomInfo(trimmedId(roomId));
}

// ---------------------------------------------------------------- in-match messages

void RoomClientController::SendInitialDataMessage() {
    // The protocol sends the text itself, through the sendChat() callback given in start(), so the
    // returned copy is dropped here and in the calls below.
    if (messages_) messages_->SendInitialDataMessage();
}

void RoomClientController::SendMessageDiecRoll() {
    if (messages_) messages_->SendMessageDiecRoll();
}

void RoomClientController::SendRealTimeChangeTurnUpdates(const std::string& user) {
    if (messages_) messages_->SendRealTimeChangeTurnUpdates(user);
}

void RoomClientController::SendMessagePlayerMovement(const Player& currentPlayer, int steps,
                                                     const std::string& movementType) {
    if (messages_) messages_->SendMessagePlayerMovement(currentPlayer, steps, movementType);
}

void RoomClientController::SendStartGameMessage() {
    if (messages_) messages_->SendStartGameMessage();
}

void RoomClientController::SendWinnerModalRealTimeMessage(const std::string& user) {
    // Unlike the others, this text is built and logged but not sent to the room.
    if (messages_) messages_->SendWinnerModalRealTimeMessage(user);
}

void RoomClientController::sendChat(const std::string& text) {
    // A text that comes while disconnected is dropped, not queued for later.
    if (client_ && client_->isConnected()) client_->sendChat(text);
}

void RoomClientController::onMsg(const std::string& sender, const std::string& text) {
    if (messages_) messages_->onMsg(sender, text);
}

void RoomClientController::roomSeated() {
    if (messages_) messages_->roomSeated();
}

void RoomClientController::onBytes(const std::vector<std::uint8_t>& bytes) {
    // Only the size is logged; the bytes themselves change nothing in the match.
    Log("onBytes " + std::to_string(bytes.size()));
}

void RoomClientController::onUserLeft(const std::string& user) {
    Log("onUserLeft");
    Log("numOfPlayers=" + std::to_string(store().getInt("numOfPlayers")));
    // The protocol can hold the leave behind texts that came earlier. Before start() has built it
    // there is no such queue, so the leave goes directly to the match controller, if the scene has
    // one.
    if (messages_) messages_->onUserLeft(user);
    else if (auto* match = scene().findObjectOfType<PlaySceneController>()) OnlineLeaves(*match).onUserLeft(user);
}

void RoomClientController::peerMoveSettled() {
    // Texts held during a peer's walk wait for this call, so it must follow each replayed move.
    if (messages_) messages_->peerMoveSettled();
}

void RoomClientController::Log(const std::string& msg) {
    // Logging "a" and then "b" leaves "b\na\n".
    debug = msg + "\n" + debug;
    log().write("RoomClientController: " + msg);
}

}  // namespace game
