#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store_key.hpp"
#include "game/match/peer_command_check.hpp"
#include "game/shared/match_message.hpp"
#include "platform/rooms/vector_queue.hpp"

namespace engine {
class App;
}

namespace game {

class Player;
class PlaySceneController;

// The in-match messages of an online match, both ways: the texts this device sends about its
// own seat, and the receiver of every chat text of the room (the own ones come back too).
// The room client holds one per play scene and hands it each text with its reported sender.
class alignas(64) MatchMessageProtocol {
public:
    using Send = std::function<void(const std::string& text)>;
    // What the room client knows of this device.
    struct Self {
        std::string username;  // the room user name: "sender", and the own id ("myId")
        std::string deviceId;
    };
    // The match controller's start of play, until the controller carries these operations.
    struct PlayStart {
        std::function<void(PlaySceneController&)> startDelayBeforePlayingGame;
        std::function<void(PlaySceneController&)> startPlayingGame;
    };

    MatchMessageProtocol(engine::App& app, Self self, Send send, PlayStart playStart = {});
    ~MatchMessageProtocol();
    MatchMessageProtocol(const MatchMessageProtocol&) = delete;
    MatchMessageProtocol& operator=(const MatchMessageProtocol&) = delete;

    // The room client's initialisation gives the device its room user name.
    void setSelf(Self self);
    const Self& self() const { return self_; }

    // --- sending: each logs "json=" + text, sends it (except the winner's) and returns it;
    // the roll, turn and move messages build nothing (return "") outside "OMP" and "PWF".
    // Those three are built in one buffer: what they return stands until the next of them.
    std::string SendInitialDataMessage();
    std::string SendStartGameMessage();
    const std::string& SendMessageDiecRoll();
    const std::string& SendRealTimeChangeTurnUpdates(const std::string& user);
    const std::string& SendMessagePlayerMovement(const Player& currentPlayer, int steps,
                                                 const std::string& movement_type);
    std::string SendWinnerModalRealTimeMessage(const std::string& user);

    // --- receiving
    // One chat text of the room; `sender` is the member id the room service reports for it.
    // Texts wait, in order, while the room is not yet seated here and while a peer's move
    // is still walking on this board: each is handled against the board its sender saw.
    void onMsg(const std::string& sender, const std::string& msgVal);
    // A member left the room. Once the room is seated, a leave waits behind the texts that
    // came before it.
    void onUserLeft(const std::string& user);
    // The room is seated here: the room client calls it once the member list and the seat ids
    // are written and setInitialTurn() has run. The texts kept so far are handled now, in the
    // order they came.
    void roomSeated();
    bool isRoomSeated() const { return seated_; }
    // The peer's move replayed last has settled on this board: what waited behind it goes on.
    void peerMoveSettled();

    // "oppositeUserId" of seat `seat` ("user1".."user4") with `players` players; `position`
    // is the own index among the first three members, `ids` = oppositeUser1Id..3Id.
    // Rolls and turn changes (and the winner's message):
    static std::string turnOppositeUserId(const std::string& seat, int players, int position, const std::string& own,
                                          const std::array<std::string, 3>& ids);
    // Moves:
    static std::string moveOppositeUserId(const std::string& seat, int players, const std::string& own,
                                          const std::array<std::string, 3>& ids);

private:
    // A text, or a leave (`leave` set, no text), in the order the room delivered it: the
    // sender's id and then the text, in one buffer.
    struct Event {
        std::string data;
        std::size_t senderSize = 0;
        bool leave = false;
        // `buffer` is reused for the data.
        Event(std::string buffer, std::string_view sender, std::string_view text, bool isLeave);
        std::string_view sender() const { return std::string_view(data).substr(0, senderSize); }
        std::string_view text() const { return std::string_view(data).substr(senderSize); }
    };
    // The own roll, move and turn-change texts as they were sent, oldest first, until they
    // come back from the room. Kept only when every value is plain and the text refers to the
    // own id where the checks ask it to, so that the same bytes back from the own id pass
    // every check of a received text and are not acted on: they need no parse.
    class SentTexts {
    public:
        void add(std::string_view text);
        // Whether `text` is one of them; if so, it and the ones sent before it are forgotten.
        bool take(std::string_view text);
        void clear() { first_ = count_ = 0; }

    private:
        static constexpr std::size_t kKept = 8;
        std::size_t first_ = 0, count_ = 0;
        std::array<std::string, kKept> texts_;  // their buffers are reused
    };

    // Whether a new event must wait behind others.
    bool mustWait() const;
    // Queues an event behind the others, in the buffer of one handled before when there is one.
    void hold(std::string_view sender, std::string_view text, bool leave);
    void handleHeld();
    void handle(const Event& event);
    void handle(std::string_view sender, std::string_view msgVal);
    // A text in another form than its builder's: read by MatchMessage::parse().
    void handleParsed(std::string_view sender, std::string_view msgVal);
    // A text read into `built`: checked, then acted on. Its "sender" is the type's key where
    // the type has one, else `senderOutsideKeys` (a member the text holds beside them).
    void act(std::string_view sender, std::string_view msgVal, const MatchMessage::Built& built,
             std::optional<std::string_view> senderOutsideKeys);
    void userLeft(const std::string& user);
    void drop(std::string_view why, std::string_view msgVal);
    // The check for the scene's match controller, made anew when the controller changes.
    PeerCommandCheck* check(PlaySceneController& controller);
    PlaySceneController* controller() const;
    void initialData(PlaySceneController& c, const PeerCommandCheck::Place& from,
                     const std::function<std::string_view(const char*)>& get);
    void send(const std::string& text);
    // Keeps an own text that comes back unread (see SentTexts) when `plain` holds.
    void keepSent(const std::string& text, bool plain);
    // Writes "json=" + `text` to the developer log.
    void logSent(std::string_view text);
    // Whether the stored game type is an online one.
    bool online() const;
    // "oppositeUserId" of a roll, turn change or winner's text about `seat`, on this device.
    std::string_view turnOpposite(std::string_view seat) const;

    // What every received text reads comes first, in the first two cache lines: the check and
    // the own user name's size and address follow the line of the rest.
    engine::App& app_;
    // The scene's match controller as last found, and the scene load it was found in: a scene
    // has one, so it stands until another scene is loaded or it is no longer active.
    mutable PlaySceneController* controller_ = nullptr;
    mutable int controllerLoad_ = 0;
    bool seated_ = false;
    // A peer's move is walking on this board.
    bool replaying_ = false;
    platform::VectorQueue<Event> held_;
    // The check reads the own id in self_.
    std::optional<PeerCommandCheck> check_;
    Self self_;
    SentTexts sent_;

    bool selfPlain_ = false;  // the own user name and device id are plain texts
    // The room's member list (AppState::allUsers).
    const std::vector<std::string>& members_;
    engine::StoreKey gameTypeKey_, turnForKey_, numOfPlayersKey_, diceScoreKey_;
    Send send_;
    PlayStart playStart_;
    // The buffers of events handled, for the next ones held.
    std::vector<std::string> spare_;
    std::string line_;  // the last line logSent wrote, its prefix kept for the next
    std::string turnText_;  // the last roll, turn change or move built
};

}  // namespace game
