/*
 * Runs an online match's play scene against its message protocol without a network. Incoming texts
 * are handed straight to the protocol, and outgoing ones are collected in a list instead of
 * travelling anywhere. Sends that start in the scene go from its controller through a small room
 * client into that same protocol. Seating needs the controller's room client and own id set first,
 * and ends by notifying the protocol. The result can then be read back from the store, the scene
 * and the log.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/match_messages.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/match_message.hpp"
#include "game/shared/match_room_client.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace online_testing {

// The room client's part in the messages: its senders hand over to the protocol.
class ProtocolRoom : public game::MatchRoomClient {
public:
    explicit ProtocolRoom(game::MatchMessageProtocol& p) : p_(p) {}
    // Does nothing, as does leaveRoom: this client holds no connection to retry or close.
    void startRetryConnect(bool) override {}
    void SendInitialDataMessage() override { p_.SendInitialDataMessage(); }
    void SendMessageDiecRoll() override { p_.SendMessageDiecRoll(); }
    void SendRealTimeChangeTurnUpdates(const std::string& user) override { p_.SendRealTimeChangeTurnUpdates(user); }
    void SendMessagePlayerMovement(const game::Player& player, int steps, const std::string& type) override {
        p_.SendMessagePlayerMovement(player, steps, type);
    }
    void SendStartGameMessage() override { p_.SendStartGameMessage(); }
    void SendWinnerModalRealTimeMessage(const std::string& user) override { p_.SendWinnerModalRealTimeMessage(user); }
    void leaveRoom() override {}
    void peerMoveSettled() override { p_.peerMoveSettled(); }

private:
    // Held by reference, so the protocol has to outlive this client.
    game::MatchMessageProtocol& p_;
};

struct Options {
    int players = 4;
    std::vector<std::string> members = {"a", "b", "c", "d"};
    std::string own = "a";
    std::string gameType = "OMP";
    // When false, the constructor skips seat(), so a test can act on the unseated room and call
    // seat() itself later.
    bool seated = true;
};

// The real "PlayScene" of an online match with its message protocol: the member list, the
// own id and the seat ids written as the room client writes them once the room is complete.
struct MessageRoom : testing_support::PlaySceneFixture {
    // The base builds the game first, because the protocol takes game.app(). The two start hooks
    // only count their calls, so no start delay or play start is run from here.
    explicit MessageRoom(const Options& o = {})
        : PlaySceneFixture({.gameType = o.gameType, .players = o.players}),
          options(o),
          protocol(game.app(), {o.own, "dev"}, [this](const std::string& t) { sent.push_back(t); },
                   {.startDelayBeforePlayingGame = [this](game::PlaySceneController&) { ++startDelays; },
                    .startPlayingGame = [this](game::PlaySceneController&) { ++playStarts; }}),
          room(protocol) {
        controller().m_orlaxo = &room;
        controller().myId = o.own;
        if (o.seated) seat();
    }

    // The room is complete: members, seat ids, then the protocol is told.
    void seat() {
        auto& c = controller();
        game.app().state<game::AppState>().allUsers = options.members;
        for (const auto& m : options.members) {
            if (m == options.own) continue;
            // A two-player match has one opponent field, the one "user3" fills in larger matches.
            // Members must then hold just two ids: with the default list, b, c and d would
            // overwrite each other and leave "d".
            if (options.players == 2) c.oppositeUser2Id = m;
            else {
                // Field numbers run one below seat numbers: a member at "user3" goes into
                // oppositeUser2Id.
                const std::string s = game::OnlineSeats::seatOf(options.members, options.own, m, options.players);
                (s == "user2" ? c.oppositeUser1Id : s == "user3" ? c.oppositeUser2Id : c.oppositeUser3Id) = m;
            }
        }
        protocol.roomSeated();
    }

    // Writes the turn straight to the store, with no message involved; passTurn goes through the
    // protocol instead.
    void turnFor(const std::string& seat) { game.store().setString("turnFor", seat); }
    std::string turn() { return game.store().getString("turnFor"); }
    // A text as the room service delivers it, reported from `from`.
    void deliver(const std::string& from, const std::string& text) { protocol.onMsg(from, text); }
    // An empty `about` means the roll concerns its sender; pass another id to make the two differ.
    void roll(const std::string& from, int score, const std::string& about = "") {
        deliver(from, game::MatchMessage::diceRoll("user1", from, about.empty() ? from : about, score, "x"));
    }
    void step(const std::string& from, const std::string& token, int steps) {
        deliver(from, game::MatchMessage::movement("step_movement", "user1", from, from, steps, token));
    }
    // Carries 0 steps, unlike step(), and differs from it in the message type.
    void leave(const std::string& from, const std::string& token) {
        deliver(from, game::MatchMessage::movement("initial_movement", "user1", from, from, 0, token));
    }
    void passTurn(const std::string& from, const std::string& to) {
        deliver(from, game::MatchMessage::turnChange("user1", from, to, "x"));
    }
    // The name also yields two other fields: "bo" gives "fb_bo" and "img_bo".
    void profile(const std::string& from, const std::string& name, const std::string& picture = "3") {
        deliver(from, game::MatchMessage::initialData(from, name, picture, "fb_" + name, "img_" + name, "guest",
                                                      "false", "x"));
    }
    std::string face(int seat) { return controller().dice(seat)->gameObject().get<engine::Image>()->sprite; }
    std::string heading(int seat) {
        return controller().heading(seat)->get<engine::Text>()->text;
    }
    // Every token's place, the turn and the dice faces.
    std::string board() {
        std::string out = turn();
        for (int q = 1; q <= 4; ++q) {
            out += " |" + face(q);
            for (int m = 1; m <= 4; ++m) {
                const auto a = addressOf(testing_support::token(q, m));
                out += " " + std::to_string(a.quadrant) + std::to_string(a.line) + std::to_string(a.position);
            }
        }
        return out;
    }
    // Counts over the whole log, so compare with an earlier count to judge a single message.
    int droppedLines() {
        int n = 0;
        for (const auto& l : game.log().lines())
            if (l.starts_with("onMsg: dropped")) ++n;
        return n;
    }

    Options options;
    std::vector<std::string> sent;
    int startDelays = 0, playStarts = 0;
    // Declared after the list and counters its callbacks use and before the room that refers to
    // it, since members are built in this order and destroyed in reverse.
    game::MatchMessageProtocol protocol;
    ProtocolRoom room;
};

}  // namespace online_testing
