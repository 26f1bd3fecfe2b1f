#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/routine.hpp"
#include "game/online/room_client_statics.hpp"
#include "game/shared/match_room_client.hpp"
#include "platform/rooms/room_client.hpp"

namespace game {

class Listener;
class MatchMessageProtocol;

// The scene's room client: the service keys, the local user name, the connection and its
// retry, leaving the room, the back key, the per-frame pump and the in-match messages. It
// owns the service's client, which goes (and disconnects) with the scene.
class RoomClientController : public engine::Behaviour, public MatchRoomClient {
public:
    RoomClientController();
    ~RoomClientController() override;

    void start() override;
    void update() override;
    void onApplicationQuit() override;

    // --- connection ---
    void startRetryConnect(bool isRoomChecking) override;
    void stopRetryConnect();
    engine::Routine retryConnect();
    void initializeServer();
    void connectOrlaxo(const std::string& username, bool isReconnectAttempt);
    void leaveRoom() override;
    void peerMoveSettled() override;

    // --- rooms ---
    // Rooms whose "numOfPlayers" and "betAmount" equal the stored choices (the bounds are unused).
    void getRoomsAndCheck(int minUsers, int maxUsers);
    void createRoom(const std::string& name, const std::string& owner, int maxUsers,
                    const platform::RoomProperties& properties, int cleanupTime);
    // Requests that name a room take its id trimmed of surrounding white space.
    static std::string trimmedId(std::string_view id);
    void subscribeRoom(std::string_view roomId);
    void unsubscribeRoom(std::string_view roomId);
    void joinRoom(std::string_view roomId);
    void getLiveRoomInfo(std::string_view roomId);

    // --- in-match messages (sent through the room's chat) ---
    void SendInitialDataMessage() override;
    void SendMessageDiecRoll() override;
    void SendRealTimeChangeTurnUpdates(const std::string& user) override;
    void SendMessagePlayerMovement(const Player& currentPlayer, int steps, const std::string& movementType) override;
    void SendStartGameMessage() override;
    void SendWinnerModalRealTimeMessage(const std::string& user) override;
    // What the listener hands on: a chat text, a peer update, a member who left.
    void onMsg(const std::string& sender, const std::string& text);
    void onBytes(const std::vector<std::uint8_t>& bytes);
    void onUserLeft(const std::string& user);
    // The room is seated here (seats written, first turn set): the texts kept so far are handled.
    void roomSeated();

    // Developer log, newest line first.
    void Log(const std::string& msg);
    const std::string& getDebug() const { return debug; }

    RoomClientStatics& statics() const { return app().state<RoomClientStatics>(); }
    platform::RoomClient* client() const { return client_.get(); }

private:
    void sendChat(const std::string& text);

    // First, next to the component's own fields that every frame's pump reads.
    std::unique_ptr<platform::RoomClient> client_;
    std::unique_ptr<MatchMessageProtocol> messages_;

public:
    std::string apiKey2;
    std::string secretKey2;
    std::string debug;
    std::string device_id;
    bool useUDP = true;
    Listener* listen = nullptr;
    engine::RoutineHandle retryConnectIE;
    std::string gameType;
    // This scene's client has left its room (leaveRoom acted): a connection made again
    // afterwards takes no room step.
    bool hasLeftRoom = false;
};

}  // namespace game
