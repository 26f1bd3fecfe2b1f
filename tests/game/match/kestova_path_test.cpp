// The strangers' match over the game services' real-time rooms, between play scenes and
// bare participants on one local hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/widgets.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/waiting_modal_controller_omp.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/match_room_client.hpp"
#include "platform/gameservices/game_services.hpp"
#include "platform/gameservices/real_time.hpp"
#include "tests/support/loopback_backend.hpp"
#include "tests/support/play_scene_fixture.hpp"

namespace {

using platform::LocalGameServices;
using platform::LocalRealTimeHub;
using testing_support::Harness;
using testing_support::PlaySceneFixture;
using Outcome = LocalGameServices::Outcome;

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A bare participant's inbox.
struct Inbox : platform::RealTimeListener {
    std::vector<std::string> messages;
    bool connected = false;
    void OnRoomSetupProgress(float) override {}
    void OnRoomConnected(bool success) override { connected = success; }
    void OnLeftRoom() override {}
    void OnParticipantLeft(const platform::Participant&) override {}
    void OnPeersConnected(const std::vector<std::string>&) override {}
    void OnPeersDisconnected(const std::vector<std::string>&) override {}
    void OnRealTimeMessageReceived(bool, const std::string& sender, const std::vector<uint8_t>& data) override {
        messages.push_back(sender + " " + std::string(data.begin(), data.end()));
    }
};

// A strangers' play scene that signs in as asked; any room client of the scene is switched
// off so that only the game-services room is in play. With a backend, the stake debit at the
// start of play reaches it.
std::unique_ptr<PlaySceneFixture> strangersScene(int players, const std::string& name, const std::string& picture,
                                                 testing_support::LoopbackBackend* backend = nullptr) {
    auto play = std::make_unique<PlaySceneFixture>(
        testing_support::PlayChoice{.gameType = "OMP", .players = players}, Harness::Options{},
        [backend](PlaySceneFixture& f) {
            for (auto* room : f.game.scene().findObjectsOfType<game::MatchRoomClient>())
                if (auto* b = dynamic_cast<engine::Behaviour*>(room)) b->gameObject().setActive(false);
            if (!backend) return;
            auto& s = f.game.store();
            s.setString("API_PATH", backend->root() + "api/");
            s.setString("update_coins_path", "update_coins_new.php");
            s.setString("u_id", "42");
            s.setString("coins", "1000");
            s.setString("isLoggedIn", "true");
            s.setInt("betAmount", 500);
            game::BuildSettings::of(f.game.app()).set("probeUrl", backend->root() + "probe");
        });
    play->game.store().setString("u_f_name", name);
    play->game.store().setString("profile_picture", picture);
    return play;
}

// One participant: a game instance in the real play scene, or a bare one the test speaks through.
struct Member {
    std::unique_ptr<PlaySceneFixture> play;
    std::unique_ptr<Harness> bare;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    Harness& harness() { return play ? static_cast<Harness&>(play->game) : *bare; }
    platform::RealTimeMultiplayer& rt() { return *LocalGameServices::of(harness().app()).realTime(); }
    std::string id() { return rt().GetSelf().id; }
    void say(const std::string& text) { rt().SendMessageToAll(true, bytes(text)); }
    void say(const std::vector<uint8_t>& data) { rt().SendMessageToAll(true, data); }
};

// Instances on one hub and one virtual time, stepped frame by frame in member order.
// `kinds` gives the members in the order they ask for the game: 'g' a play scene, 'p' a
// bare participant.
struct Room {
    explicit Room(const std::string& kinds, bool withBackend = false) : players(static_cast<int>(kinds.size())) {
        if (withBackend) {
            backend = std::make_unique<testing_support::LoopbackBackend>();
            backend->reply("probe", {200, "ok"});
            backend->reply("update_coins_new.php",
                           {200, R"({"res":"success","message":"debited","user_info":{"u_id":"42","coins":"500"}})"});
        }
        for (char kind : kinds) {
            Member m;
            const std::string n = std::to_string(members.size() + 1);
            if (kind == 'g') m.play = strangersScene(players, "Name" + n, n, backend.get());
            else m.bare = std::make_unique<Harness>();
            hub->attach(m.harness().app(), "Player" + n);
            members.push_back(std::move(m));
        }
    }
    void frames(int n) {
        for (int f = 0; f < n; ++f)
            for (auto& m : members) m.harness().runFrames(1);
    }
    void runFor(double seconds) { frames(static_cast<int>(std::ceil(seconds / 0.005 - 1e-9))); }
    // Each member asks in turn: a play scene enters the path and asks 3 s after its sign-in.
    void connect() {
        for (auto& m : members) {
            const size_t before = hub->waiting();
            if (m.play) m.play->controller().enableKestovaServices();
            else m.rt().CreateQuickGame(players - 1, players - 1, 0, m.inbox);
            for (int f = 0; f < 1000 && hub->waiting() == before; ++f) frames(1);
        }
        frames(2);
    }
    game::PlaySceneController& c(int i) { return members[i].play->controller(); }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (auto& m : members) out.push_back(m.id());
        return out;
    }

    std::unique_ptr<testing_support::LoopbackBackend> backend;  // made before the instances, gone after them
    int players;
    std::shared_ptr<LocalRealTimeHub> hub = std::make_shared<LocalRealTimeHub>();
    std::vector<Member> members;
};

int linesWith(engine::Log& log, const std::string& part) {
    int n = 0;
    for (const auto& line : log.lines())
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

// Seat of the member at index i, seen from index p, in a room of n (the local player at "user1").
std::string seatFrom(int p, int i, int n) {
    if (i == p) return "user1";
    if (n == 2) return "user3";
    return "user" + std::to_string(((i - p) % 4 + 4) % 4 + 1);
}

TEST(KestovaPath, SignInOutcomesAndTheCheckThreeSecondsLater) {
    struct Case {
        const char* what;
        Outcome outcome;
        bool realTime;
        bool signedIn;
    };
    const Case cases[] = {{"signed in", Outcome::Success, true, true},
                          {"failed", Outcome::Failure, true, false},
                          {"no player", Outcome::SuccessWithoutPlayer, true, false},
                          {"no real-time part", Outcome::Success, false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto play = strangersScene(3, "Asha", "7");
        auto hub = std::make_shared<LocalRealTimeHub>();
        if (k.realTime) hub->attach(play->game.app());
        auto& services = LocalGameServices::of(play->game.app());
        services.setOutcome(k.outcome, 0.5);
        EXPECT_TRUE(play->shown("ConnectingToServerPanel"));

        play->controller().enableKestovaServices();
        ASSERT_EQ(services.initialized().size(), 1u);
        EXPECT_EQ(services.initialized()[0], (platform::GameServicesConfig{true, true, false, true}));
        EXPECT_EQ(services.debugLog(), std::vector<bool>{true});
        EXPECT_EQ(services.activations(), 1);
        EXPECT_EQ(services.authentications(), 1);

        play->game.runFor(0.5 + 3.0 - 0.02);
        EXPECT_EQ(linesWith(play->game.log(), "ProcessAuthenticationOMP: "), 1);
        EXPECT_TRUE(play->shown("ConnectingToServerPanel")) << "nothing before three seconds";
        EXPECT_FALSE(play->shown("WaitingModalPanel"));
        play->game.runFor(0.03);

        EXPECT_EQ(play->shown("UnableToProceedPanel"), !k.signedIn);
        EXPECT_EQ(play->shown("ConnectingToServerPanel"), !k.signedIn);
        EXPECT_EQ(play->shown("WaitingModalPanel"), k.signedIn);
        EXPECT_EQ(hub->waiting(), k.signedIn && k.realTime ? 1u : 0u);
        EXPECT_EQ(linesWith(play->game.log(), "no real-time part"), k.realTime ? 0 : 1);
    }

    // The friends' game type configures the client and signs nobody in.
    auto play = strangersScene(2, "Asha", "7");
    play->game.store().setString("gameType", "PWF");
    play->controller().enableKestovaServices();
    play->game.runFor(4);
    EXPECT_EQ(LocalGameServices::of(play->game.app()).activations(), 1);
    EXPECT_EQ(LocalGameServices::of(play->game.app()).authentications(), 0);
    EXPECT_FALSE(play->shown("WaitingModalPanel"));
}

// From every own position in rooms of two, three and four: the own id, the participants, the
// opponents by the seats they take, the first turn, the locked back button, and nothing sent.
TEST(KestovaPath, RoomConnectedFromEachPositionForEachSize) {
    for (int n = 2; n <= 4; ++n)
        for (int p = 0; p < n; ++p) {
            SCOPED_TRACE(std::to_string(n) + " players, own position " + std::to_string(p));
            std::string kinds(n, 'p');
            kinds[p] = 'g';
            Room room(kinds);
            room.connect();
            auto& c = room.c(p);
            const auto ids = room.ids();
            EXPECT_EQ(c.myId, ids[p]);
            EXPECT_EQ(c.participants, ids);
            std::map<std::string, std::string> bySeat;
            for (int i = 0; i < n; ++i) bySeat[seatFrom(p, i, n)] = ids[i];
            EXPECT_EQ(c.oppositeUser1Id, bySeat["user2"]);
            EXPECT_EQ(c.oppositeUser2Id, bySeat["user3"]);
            EXPECT_EQ(c.oppositeUser3Id, bySeat["user4"]);
            for (int i = 0; i < n; ++i) EXPECT_EQ(c.kestovaSeatOf(ids[i]), seatFrom(p, i, n)) << i;
            EXPECT_EQ(c.kestovaSeatOf("stranger"), "");
            EXPECT_EQ(room.members[p].harness().store().getString("turnFor"), seatFrom(p, 0, n))
                << "the first participant plays first";
            auto& waiting = room.members[p].harness().component<game::WaitingModalControllerOMP>("WaitingModalPanel");
            EXPECT_FALSE(waiting.BackButton->get<engine::Button>()->interactable);
            EXPECT_TRUE(room.members[p].play->shown("WaitingModalPanel"));
            for (int i = 0; i < n; ++i)
                if (i != p) {
                    EXPECT_TRUE(room.members[i].inbox->messages.empty()) << "nothing is sent on connecting";
                }
        }
}

TEST(KestovaPath, AFailedRoomConnectionOnlyWritesALine) {
    Room room("gp");
    room.hub->failRoomConnection(room.members[0].harness().app());
    room.c(0).enableKestovaServices();
    room.runFor(3.1);
    EXPECT_EQ(linesWith(room.members[0].harness().log(), "OnRoomConnected: false"), 1);
    EXPECT_EQ(room.c(0).myId, "");
    EXPECT_TRUE(room.c(0).participants.empty());
    EXPECT_TRUE(room.members[0].play->shown("WaitingModalPanel"));
    auto& waiting = room.members[0].harness().component<game::WaitingModalControllerOMP>("WaitingModalPanel");
    EXPECT_TRUE(waiting.BackButton->get<engine::Button>()->interactable);
}

// The callbacks that only log: setup progress, peers, a participant leaving, the own leave.
TEST(KestovaPath, RoomEventsAreLogged) {
    Room room("gpp");
    room.connect();
    auto& log = room.members[0].harness().log();
    EXPECT_GE(linesWith(log, "OnRoomSetupProgress: "), 2);
    EXPECT_EQ(linesWith(log, "OnPeersConnected: " + room.members[1].id() + " " + room.members[2].id()), 1);
    const std::string leaver = room.members[2].id();
    room.hub->leave(room.members[2].harness().app());
    room.hub->leave(room.members[0].harness().app());
    room.frames(2);
    EXPECT_EQ(linesWith(log, "OnParticipantLeft: " + leaver + " Player3"), 1);
    EXPECT_EQ(linesWith(log, "OnPeersDisconnected: " + leaver), 1);
    EXPECT_EQ(linesWith(log, "OnLeftRoom"), 1);
}

// The scene's listener and sign-in go with the scene: what arrives afterwards is dropped.
TEST(KestovaPath, NothingReachesAPlaySceneThatIsGone) {
    Room room("gp");
    room.connect();
    auto& game = room.members[0].play->game;
    game.addScene("Elsewhere", [](engine::Scene& s) { s.create("Nothing"); });
    game.load("Elsewhere");
    room.members[1].say("dice_roll:user1,stranger,4");  // would be dropped with a line
    room.frames(10);
    EXPECT_EQ(linesWith(game.log(), "OnRealTimeMessageReceived"), 0);

    auto play = strangersScene(2, "Asha", "7");
    LocalGameServices::of(play->game.app()).setOutcome(Outcome::Success, 1.0);
    play->controller().enableKestovaServices();
    play->game.addScene("Elsewhere", [](engine::Scene& s) { s.create("Nothing"); });
    play->game.load("Elsewhere");
    play->game.runFor(4.5);
    EXPECT_EQ(linesWith(play->game.log(), "ProcessAuthenticationOMP"), 0);
    EXPECT_TRUE(LocalGameServices::of(play->game.app()).isSignedIn());
}

// A room of four: the play scene at position 1, bare participants at 0 ("user4"), 2 ("user2")
// and 3 ("user3") speaking to it.
struct Receiving : Room {
    Receiving() : Room("pgpp", true) {
        connect();
        me = members[1].id();
        for (int i : {0, 2, 3}) idOf[seatFrom(1, i, 4)] = members[i].id();
    }
    game::PlaySceneController& controller() { return c(1); }
    PlaySceneFixture& play() { return *members[1].play; }
    Member& at(const std::string& seat) {
        for (int i : {0, 2, 3})
            if (seatFrom(1, i, 4) == seat) return members[i];
        throw std::logic_error("no member at " + seat);
    }
    // The text with "{me}", "{user2}", "{user3}", "{user4}" replaced by those ids.
    std::string fill(std::string text) {
        const std::map<std::string, std::string> ids = {
            {"{me}", me}, {"{user2}", idOf["user2"]}, {"{user3}", idOf["user3"]}, {"{user4}", idOf["user4"]}};
        for (const auto& [key, id] : ids)
            for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), id);
        return text;
    }
    std::string dieFace(int seat) {
        return play().game.component<engine::Image>("DiceUser" + std::to_string(seat)).sprite;
    }
    // What a peer's message could change.
    std::vector<std::string> state() {
        std::vector<std::string> out{play().game.store().getString("turnFor"), controller().user2Name,
                                     controller().user3Name, controller().user4Name};
        for (int s = 1; s <= 4; ++s) out.push_back(dieFace(s));
        for (int q = 1; q <= 4; ++q)
            for (int m = 1; m <= 4; ++m) {
                const auto a = play().addressOf(testing_support::token(q, m));
                out.push_back(std::to_string(a.quadrant) + std::to_string(a.line) + std::to_string(a.position));
            }
        return out;
    }
    std::string me;
    std::map<std::string, std::string> idOf;
};

// Every drop of a malformed or untrusted text, and the texts that are ignored: the play
// scene's state stays as it was, and each drop is one log line giving the reason.
TEST(KestovaPath, MalformedAndForgedTextsChangeNothing) {
    struct Case {
        const char* from;  // seat of the bare participant that sends
        std::string text;
        const char* reason;  // "" when ignored without a line
    };
    const Case cases[] = {
        {"user2", "dice_roll:user2,{user2}", "too few fields"},
        {"user2", "dice_roll:user2,{user2},x", "the roll is no integer"},
        {"user2", "dice_roll:user2,{user2},4.5", "the roll is no integer"},
        {"user2", "dice_roll:user2,{user2},0", "the roll is not 1 to 6"},
        {"user2", "dice_roll:user2,{user2},7", "the roll is not 1 to 6"},
        {"user2", "dice_roll:user3,{user3},4", "names another sender"},
        {"user2", "dice_roll:user1,{me},4", ""},
        {"user3", "step_movement:user3,{user3},3", "too few fields"},
        {"user3", "step_movement:user3,{user3},three,q3player1", "the steps are no integer"},
        {"user3", "step_movement:user3,{user3},9,q3player1", "the steps are not 1 to 6"},
        {"user3", "step_movement:user3,{user3},3,q3token1", "no token named"},
        {"user3", "step_movement:user3,{user4},3,q4player1", "names another sender"},
        {"user3", "initial_movement:user3,{user3},z,q3player1", "the steps are no integer"},
        {"user3", "initial_movement:user3,{user2},0,q2player1", "names another sender"},
        {"user3", "initial_movement:user1,{me},0,q1player1", ""},
        {"user4", "turn_change:user2", "too few fields"},
        {"user4", "turn_change:user2,stranger", "names no participant"},
        {"user4", "initial_data:{user4},Dee,3,x,fb", "too few fields"},
        {"user4", "initial_data:{user2},Dee,3,x,fbD,imgD,fb,no", "names another sender"},
        {"user4", "initial_data_confirm:{user4},Dee,3,device", ""},
        {"user4", "hello", ""},
        {"user4", ":::", "no type"},
    };
    Receiving room;
    auto& log = room.play().game.log();
    const auto before = room.state();
    for (const auto& k : cases) {
        const std::string text = room.fill(k.text);
        SCOPED_TRACE(text);
        const std::string type = text.substr(0, text.find(':'));
        const std::string line = "dropped " + (type.empty() ? std::string("an empty message") : type) + " from " +
                                 room.at(k.from).id() + ": " + k.reason;
        const int drops = linesWith(log, "dropped"), these = linesWith(log, line);
        room.at(k.from).say(text);
        room.runFor(1.0);
        EXPECT_EQ(room.state(), before);
        if (*k.reason) {
            EXPECT_EQ(linesWith(log, line), these + 1);
        }
        EXPECT_EQ(linesWith(log, "dropped"), drops + (*k.reason ? 1 : 0));
    }

    room.at("user2").say(std::vector<uint8_t>{'d', 'i', 'c', 'e', 0xC3, 0x28, ':'});
    room.runFor(0.1);
    EXPECT_EQ(linesWith(log, "dropped a message from " + room.idOf["user2"] + ": not UTF-8"), 1);

    // Another game type ignores every text.
    room.play().game.store().setString("gameType", "PWF");
    room.at("user2").say(room.fill("dice_roll:user1,{user2},4"));
    room.runFor(1.0);
    EXPECT_EQ(room.state(), before);
}

// A peer's move of a token that is not where the move starts from is dropped: a token out of
// its base, or home, is not brought out again, a token in its base or home takes no steps,
// and none walks past home. Every token stays where it stands and is drawn as it was.
TEST(KestovaPath, AMoveOfATokenNotWhereTheMoveStartsIsDropped) {
    struct Case {
        const char* type;
        game::BoardAddress at;  // where q3player2 stands
        const char* reason;
    };
    const game::BoardAddress base{0, 0, 0};
    const Case cases[] = {
        {"initial_movement", {3, 1, 5}, "a token that is not in its base"},
        {"initial_movement", {4, 3, 2}, "a token that is not in its base"},
        {"initial_movement", testing_support::kHome, "a token that is not in its base"},
        {"step_movement", base, "a token that is not on the board"},
        {"step_movement", testing_support::kHome, "a token that is not on the board"},
        {"step_movement", {3, 2, 4}, "more steps than the token has squares left"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + std::to_string(k.at.quadrant) + std::to_string(k.at.line) +
                     std::to_string(k.at.position));
        Receiving room;
        if (k.at.quadrant != 0) room.play().put("q3player2", k.at);
        room.runFor(0.1);
        auto drawing = [&] {
            std::vector<float> out;
            for (int q = 1; q <= 4; ++q)
                for (int m = 1; m <= 4; ++m) {
                    const std::string name = testing_support::token(q, m);
                    const engine::Vec3 at = room.play().drawn(name), scale = room.play().scale(name);
                    out.insert(out.end(), {at.x, at.y, scale.x, scale.y});
                }
            return out;
        };
        const auto before = room.state();
        const auto drawn = drawing();
        const std::string steps = std::string(k.type) == "initial_movement" ? "0" : "5";
        room.at("user3").say(room.fill(std::string(k.type) + ":user3,{user3}," + steps + ",q3player2"));
        room.runFor(3.0);
        EXPECT_EQ(room.play().addressOf("q3player2"), k.at);
        EXPECT_EQ(room.state(), before);
        EXPECT_EQ(drawing(), drawn);
        EXPECT_EQ(linesWith(room.play().game.log(),
                            "dropped " + std::string(k.type) + " from " + room.idOf["user3"] + ": " + k.reason),
                  1);
    }

    // The squares left exactly: the walk ends at home.
    Receiving room;
    room.play().put("q3player2", {3, 2, 4});
    room.at("user3").say(room.fill("step_movement:user3,{user3},3,q3player2"));
    room.runFor(3.0);
    EXPECT_EQ(room.play().addressOf("q3player2"), testing_support::kHome);
}

// The rows of the receive table, each from the seat its sender takes on this device.
TEST(KestovaPath, ReceivedTextsEnterTheMatchForTheSendersSeat) {
    Receiving room;
    auto& c = room.controller();
    auto& s = room.play().game.store();

    // Rolls: replayed on the sender's die; empty pieces between separators do not count.
    room.at("user2").say(room.fill("dice_roll:user1,{user2},5"));
    room.runFor(1.0);
    EXPECT_EQ(room.dieFace(2), "Numbers/Side5");
    room.at("user4").say(room.fill("::dice_roll::,user1,,{user4},,3,"));
    room.runFor(1.0);
    EXPECT_EQ(room.dieFace(4), "Numbers/Side3");
    EXPECT_EQ(s.getInt("diceScore"), 0) << "a replay stores no roll";

    // Moves: the sender's quadrant, the token number from the name.
    room.at("user3").say(room.fill("initial_movement:user1,{user3},0,q1player2"));
    room.runFor(1.5);
    EXPECT_EQ(room.play().addressOf("q3player2"), (game::BoardAddress{3, 1, 2}));
    room.at("user3").say(room.fill("step_movement:user1,{user3},3,anything_player2"));
    room.runFor(2.0);
    EXPECT_EQ(room.play().addressOf("q3player2"), (game::BoardAddress{3, 1, 5}));
    room.at("user4").say(room.fill("initial_movement:user4,{user4},0,player4"));
    room.runFor(1.5);
    EXPECT_EQ(room.play().addressOf("q4player4"), (game::BoardAddress{4, 1, 2}));

    // Turn changes: the seat of the participant named, whoever sends.
    room.at("user2").say(room.fill("turn_change:none,{user3}"));
    room.runFor(0.1);
    EXPECT_EQ(s.getString("turnFor"), "user3");
    room.at("user2").say(room.fill("turn_change:user3,{me}"));
    room.runFor(0.1);
    EXPECT_EQ(s.getString("turnFor"), "user1");

    // Profiles: each seat's fields, heading, picture and waiting-screen slot; play may start
    // once every opponent's is in.
    auto& waiting = room.play().game.component<game::WaitingModalControllerOMP>("WaitingModalPanel");
    auto heading = [&](int seat) { return c.heading(seat)->get<engine::Text>()->text; };
    auto picture = [&](int seat) {
        return room.play().game.component<engine::RawImage>("diceProfleImageUser" + std::to_string(seat)).texture;
    };
    auto slot = [](engine::GameObject* o) { return o->getInChildren<engine::Text>()->text; };
    room.at("user2").say(room.fill("initial_data:{user2},Bea,5,x,fbB,imgB,facebook,yes"));
    room.runFor(0.1);
    EXPECT_EQ(c.user2Name, "Bea");
    EXPECT_EQ(c.user2ProfilePic, "5");
    EXPECT_EQ(c.user2FbName, "fbB");
    EXPECT_EQ(c.user2FbImage, "imgB");
    EXPECT_EQ(c.user2OnlineLoginType, "facebook");
    EXPECT_EQ(c.user2IsFbPicUpdated, "yes");
    EXPECT_TRUE(c.isUser2InitialDataSet);
    EXPECT_EQ(heading(2), "Bea");
    EXPECT_EQ(picture(2), "Avatars/5");
    EXPECT_EQ(heading(1), "Name2");
    EXPECT_EQ(picture(1), "Avatars/2");
    EXPECT_EQ(slot(waiting.OppositePlayer1ImageHeading), "Bea");
    EXPECT_FALSE(c.isOpenGamePlay);

    room.at("user4").say(room.fill("initial_data:{user4},Dee,9,x,fbD,imgD,guest,no"));
    room.at("user3").say(room.fill("initial_data:{user3},Cy,21,x,fbC,imgC,guest,no"));
    room.runFor(0.1);
    EXPECT_EQ(c.user4Name, "Dee");
    EXPECT_EQ(c.user3Name, "Cy");
    EXPECT_TRUE(c.isUser3InitialDataSet && c.isUser4InitialDataSet);
    EXPECT_EQ(picture(3), "Avatars/default_user") << "an unknown avatar id";
    EXPECT_EQ(slot(waiting.OppositePlayer3ImageHeading), "Dee");
    EXPECT_EQ(slot(waiting.OppositePlayer2ImageHeading), "Cy");
    EXPECT_TRUE(c.isOpenGamePlay);
    EXPECT_TRUE(waiting.PlayersFoundText->activeInHierarchy());

    // The start delay: a profile during its wait starts play at once.
    room.runFor(0.5);
    EXPECT_FALSE(c.isGamePlayStarted);
    EXPECT_TRUE(room.play().shown("WaitingModalPanel"));
    room.at("user3").say(room.fill("initial_data:{user3},Cy,21,x,fbC,imgC,guest,no"));
    room.runFor(0.02);
    EXPECT_TRUE(c.isGamePlayStarted);
    EXPECT_FALSE(room.play().shown("WaitingModalPanel"));
}

// Two peers' moves of different tokens that come in one burst: each token walks all its
// steps and is drawn on the square it ends on.
TEST(KestovaPath, APeersMoveLeavesAnotherTokensWalkAlone) {
    Receiving room;
    room.play().put("q3player1", {3, 1, 2});
    room.play().put("q4player1", {4, 1, 2});
    room.at("user3").say(room.fill("step_movement:user3,{user3},4,q3player1"));
    room.at("user4").say(room.fill("step_movement:user4,{user4},2,q4player1"));
    room.runFor(4.0);
    const struct {
        const char* token;
        game::BoardAddress at;
        int quadrant;
    } ends[] = {{"q3player1", {3, 1, 6}, 3}, {"q4player1", {4, 1, 4}, 4}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.token);
        EXPECT_EQ(room.play().addressOf(e.token), e.at);
        const engine::Vec3 drawn = room.play().drawn(e.token);
        const engine::Vec2 square = testing_support::pointOf(e.at, e.quadrant);
        EXPECT_NEAR(drawn.x, square.x, 1e-3);
        EXPECT_NEAR(drawn.y, square.y, 1e-3);
    }
}

// A peer's moves of one token that come in one burst (the texts of a six and the move after
// it, held up on the way): each walk starts where the one before it ended, and the token is
// drawn on the square it ends on.
TEST(KestovaPath, ABurstOfMovesOfOneTokenWalksThemOneAfterAnother) {
    struct Case {
        const char* what;
        std::optional<game::BoardAddress> from;  // where q3player1 stands; unset: in its base
        std::vector<std::string> texts;
        game::BoardAddress at;
    };
    const Case cases[] = {
        {"out of the base, then three steps", std::nullopt,
         {"initial_movement:user3,{user3},0,q3player1", "step_movement:user3,{user3},3,q3player1"}, {3, 1, 5}},
        {"two steps twice", game::BoardAddress{3, 1, 2},
         {"step_movement:user3,{user3},2,q3player1", "step_movement:user3,{user3},2,q3player1"}, {3, 1, 6}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Receiving room;
        if (k.from) room.play().put("q3player1", *k.from);
        for (const auto& text : k.texts) room.at("user3").say(room.fill(text));
        room.runFor(5.0);
        EXPECT_EQ(room.play().addressOf("q3player1"), k.at);
        const engine::Vec3 drawn = room.play().drawn("q3player1");
        const engine::Vec2 square = testing_support::pointOf(k.at, 3);
        EXPECT_NEAR(drawn.x, square.x, 1e-3);
        EXPECT_NEAR(drawn.y, square.y, 1e-3);
    }
}

// After the waiting screen gave up, a profile still on its way is shown on its seat but
// finds nobody: the screen keeps telling that no players were found, and play never starts.
TEST(KestovaPath, AProfileAfterTheWaitingTimedOutFindsNobody) {
    Room room("gp");
    room.connect();
    auto& play = *room.members[0].play;
    auto& waiting = play.game.component<game::WaitingModalControllerOMP>("WaitingModalPanel");
    room.runFor(61);
    ASSERT_TRUE(waiting.NoPlayersFoundText->activeInHierarchy());
    room.members[1].say("initial_data:" + room.members[1].id() + ",Ann,1,x,f,i,guest,no");
    room.runFor(3);
    EXPECT_EQ(room.c(0).user3Name, "Ann");
    EXPECT_TRUE(waiting.NoPlayersFoundText->activeInHierarchy());
    EXPECT_FALSE(waiting.PlayersFoundText->activeInHierarchy());
    EXPECT_TRUE(play.shown("WaitingModalPanel"));
    EXPECT_FALSE(room.c(0).isGamePlayStarted);
    EXPECT_TRUE(waiting.BackButton->get<engine::Button>()->interactable);
}

// A stranger who asks only after the waiting screen gave up still completes the room: the
// screen stays on no players found with its way back open, and no seat or turn is set up.
TEST(KestovaPath, ARoomConnectedAfterTheWaitingTimedOutLocksNoWayBack) {
    Room room("gp");
    auto& play = *room.members[0].play;
    auto& waiting = play.game.component<game::WaitingModalControllerOMP>("WaitingModalPanel");
    room.c(0).enableKestovaServices();
    room.runFor(3.0 + 61);
    ASSERT_TRUE(waiting.NoPlayersFoundText->activeInHierarchy());
    ASSERT_EQ(room.hub->waiting(), 1u);
    const std::string turn = play.game.store().getString("turnFor");

    room.members[1].rt().CreateQuickGame(1, 1, 0, room.members[1].inbox);
    room.runFor(1.0);
    ASSERT_TRUE(room.members[1].inbox->connected);
    EXPECT_TRUE(waiting.BackButton->get<engine::Button>()->interactable);
    EXPECT_TRUE(waiting.NoPlayersFoundText->activeInHierarchy());
    EXPECT_EQ(play.game.store().getString("turnFor"), turn);
    EXPECT_FALSE(room.c(0).DiceUser1->interactable);
    EXPECT_TRUE(room.c(0).participants.empty());
}

// The match has ended here (the local player won) while the peer's texts still come: none of
// them plays behind the results. No token walks or sounds, no die is offered, the turn stays.
TEST(KestovaPath, TextsAfterTheMatchEndedHereChangeNothing) {
    Room room("gp");
    room.connect();
    auto& play = *room.members[0].play;
    for (int m = 2; m <= 4; ++m) play.put(testing_support::token(1, m), testing_support::kHome);
    play.put("q1player1", {1, 2, 5});
    play.put("q3player1", {3, 1, 2});
    play.tap("q1player1", 2);
    room.runFor(2.0);
    ASSERT_TRUE(room.c(0).isWinnerModalOpened);
    ASSERT_TRUE(play.shown("WinnerPanel"));
    auto& s = play.game.store();
    const std::string turn = s.getString("turnFor");
    const bool dieOffered = room.c(0).DiceUser1->interactable;
    const std::string face = play.game.component<engine::Image>("DiceUser3").sprite;
    const size_t sounds = play.game.audio().played().size();

    const std::string peer = room.members[1].id(), me = room.c(0).myId;
    room.members[1].say("dice_roll:user3," + peer + ",4");
    room.members[1].say("step_movement:user3," + peer + ",4,q3player1");
    room.members[1].say("turn_change:user3," + me);
    room.runFor(3.0);
    EXPECT_EQ(play.addressOf("q3player1"), (game::BoardAddress{3, 1, 2}));
    EXPECT_EQ(s.getString("turnFor"), turn);
    EXPECT_EQ(room.c(0).DiceUser1->interactable, dieOffered);
    EXPECT_EQ(play.game.component<engine::Image>("DiceUser3").sprite, face);
    EXPECT_EQ(play.game.audio().played().size(), sounds);
    EXPECT_TRUE(play.shown("WinnerPanel"));
}

// Three players from position 1: the seats are "user1", "user2" and "user4"; a mover at
// "user4" walks quadrant 4 and its profile fills waiting slot 3. Two players: quadrant 3.
// Three players show waiting slots 1 and 3, the two opponents in seat order.
TEST(KestovaPath, SmallerRoomsUseTheirSeats) {
    {
        Room room("pgp");
        room.connect();
        auto& c = room.c(1);
        auto& play = *room.members[1].play;
        ASSERT_EQ(c.kestovaSeatOf(room.members[0].id()), "user4");
        room.members[0].say("initial_movement:user1," + room.members[0].id() + ",0,q1player3");
        room.runFor(1.5);
        EXPECT_EQ(play.addressOf("q4player3"), (game::BoardAddress{4, 1, 2}));
        EXPECT_EQ(play.addressOf("q3player1"), (game::BoardAddress{0, 0, 0}));

        auto& waiting = play.game.component<game::WaitingModalControllerOMP>("WaitingModalPanel");
        auto slot = [](engine::GameObject* o) { return o->getInChildren<engine::Text>()->text; };
        room.members[0].say("initial_data:" + room.members[0].id() + ",Ann,1,x,f,i,guest,no");
        room.runFor(0.1);
        EXPECT_EQ(c.user4Name, "Ann");
        EXPECT_EQ(slot(waiting.OppositePlayer3ImageHeading), "Ann");
        EXPECT_FALSE(c.isOpenGamePlay);
        room.members[2].say("initial_data:" + room.members[2].id() + ",Ben,2,x,f,i,guest,no");
        room.runFor(0.1);
        EXPECT_EQ(c.user2Name, "Ben");
        EXPECT_EQ(slot(waiting.OppositePlayer1ImageHeading), "Ben");
        EXPECT_TRUE(c.isOpenGamePlay);
    }
    {
        // From position 2 the seats are "user3" and "user4": "user3" takes the first slot.
        Room room("ppg");
        room.connect();
        auto& c = room.c(2);
        auto& waiting = room.members[2].harness().component<game::WaitingModalControllerOMP>("WaitingModalPanel");
        auto slot = [](engine::GameObject* o) { return o->getInChildren<engine::Text>()->text; };
        EXPECT_EQ(c.oppositeUser1Id, "");
        room.members[0].say("initial_data:" + room.members[0].id() + ",Ann,1,x,f,i,guest,no");
        room.members[1].say("initial_data:" + room.members[1].id() + ",Ben,2,x,f,i,guest,no");
        room.runFor(0.1);
        EXPECT_EQ(c.user3Name, "Ann");
        EXPECT_EQ(c.user4Name, "Ben");
        EXPECT_EQ(slot(waiting.OppositePlayer1ImageHeading), "Ann");
        EXPECT_EQ(slot(waiting.OppositePlayer3ImageHeading), "Ben");
        EXPECT_TRUE(c.isOpenGamePlay);
    }
    {
        Room room("gp");
        room.connect();
        auto& play = *room.members[0].play;
        room.members[1].say("initial_movement:user3," + room.members[1].id() + ",0,q1player1");
        room.runFor(1.5);
        EXPECT_EQ(play.addressOf("q3player1"), (game::BoardAddress{3, 1, 2}));
        room.members[1].say("initial_data:" + room.members[1].id() + ",Ann,1,x,f,i,guest,no");
        room.runFor(0.1);
        EXPECT_EQ(room.c(0).user3Name, "Ann");
        EXPECT_TRUE(room.c(0).isOpenGamePlay);
    }
}

// What the senders write, for each seat on turn and room size.
TEST(KestovaPath, SenderTexts) {
    struct Case {
        std::string kinds;
        int local;
        std::string turnFor;
        std::string idOf;  // "me", "user2".."user4" (the member at that seat) or "none"
    };
    const Case cases[] = {
        {"gpp", 0, "user1", "me"},   {"gpp", 0, "user2", "user2"}, {"gpp", 0, "user3", "user3"},
        {"pgp", 1, "user4", "user4"}, {"gp", 0, "user3", "user3"},  {"gp", 0, "user2", "me"},
        {"gppp", 0, "user4", "user4"}, {"gppp", 0, "", "none"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kinds + " " + k.turnFor);
        Room room(k.kinds);
        room.connect();
        auto& c = room.c(k.local);
        auto& s = room.members[k.local].harness().store();
        const int n = room.players;
        std::string id = k.idOf == "me" ? c.myId : "none";
        for (int i = 0; i < n; ++i)
            if (seatFrom(k.local, i, n) == k.idOf) id = room.members[i].id();
        s.setString("turnFor", k.turnFor);
        s.setInt("diceScore", 4);
        c.SendMessageDiecRollKestova();
        room.frames(2);
        const int other = k.local == 0 ? 1 : 0;
        const std::string turn = k.turnFor.empty() ? "none" : k.turnFor;
        EXPECT_EQ(room.members[other].inbox->messages,
                  std::vector<std::string>{c.myId + " dice_roll:" + turn + "," + id + ",4"});
    }

    Room room("gp");
    room.connect();
    auto& s = room.members[0].harness().store();
    s.setString("u_f_name", "Asha, the: first");
    s.setString("profile_picture", "");
    room.c(0).SendInitialDataConfirmMessage();
    s.setString("gameType", "PWF");
    room.c(0).SendInitialDataConfirmMessage();  // strangers only
    s.setString("gameType", "vsComp");
    room.c(0).SendMessageDiecRollKestova();  // online only
    room.frames(2);
    const std::string device = room.members[0].harness().app().application().deviceId();
    EXPECT_EQ(room.members[1].inbox->messages,
              std::vector<std::string>{room.c(0).myId + " initial_data_confirm:" + room.c(0).myId +
                                       ",Asha  the  first,none," + device});
}

// Four play scenes: a roll that one of them sends replays on the others' die of its seat.
TEST(KestovaPath, ARollSentByOneReplaysOnTheOthers) {
    Room room("gggg");
    room.connect();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(room.c(i).participants, room.ids()) << i;
    auto& s = room.members[2].harness().store();
    s.setString("turnFor", "user1");
    s.setInt("diceScore", 6);
    room.c(2).SendMessageDiecRollKestova();
    room.runFor(1.0);
    for (int i : {0, 1, 3}) {
        const std::string seat = seatFrom(i, 2, 4);
        EXPECT_EQ(room.members[i].harness().component<engine::Image>("DiceUser" + seat.substr(4)).sprite,
                  "Numbers/Side6")
            << i;
    }
}

}  // namespace
