// The strangers' match over the game services' real-time rooms: sign-in, quick game, seats
// from the room's participants, and the colon-and-comma texts exchanged with the peers.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/match_token_mover.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/peer_command_check.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/match/waiting_screen_omp.hpp"
#include "game/shared/decimal_integer.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"
#include "platform/gameservices/game_services.hpp"
#include "platform/gameservices/real_time.hpp"

namespace game {

using namespace fields;

// Adapts the services' listener interface to the controller: each callback is passed straight on,
// and a leaving participant is reduced to id and display name. It keeps a plain reference, so the
// controller must still exist whenever the services call back; sharing the listener does not
// prolong the controller's life.
struct PlaySceneController::KestovaListener final : platform::RealTimeListener {
    explicit KestovaListener(PlaySceneController& controller) : c(controller) {}
    void OnRoomSetupProgress(float percent) override { c.OnRoomSetupProgress(percent); }
    void OnRoomConnected(bool success) override { c.OnRoomConnected(success); }
    void OnLeftRoom() override { c.OnLeftRoom(); }
    void OnParticipantLeft(const platform::Participant& p) override { c.OnParticipantLeft(p.id, p.displayName); }
    void OnPeersConnected(const std::vector<std::string>& ids) override { c.OnPeersConnected(ids); }
    void OnPeersDisconnected(const std::vector<std::string>& ids) override { c.OnPeersDisconnected(ids); }
    void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                   const std::vector<uint8_t>& data) override {
        c.OnRealTimeMessageReceived(isReliable, senderId, data);
    }
    PlaySceneController& c;
};

namespace {

// May be null when the services offer no real-time part, so each caller tests the result before
// using it.
platform::RealTimeMultiplayer* realTimeOf(engine::App& app) { return platform::GameServices::of(app).realTime(); }

// The non-empty pieces of `text` between separators.
std::vector<std::string> piecesOf(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t begin = 0;
    // The bound is inclusive so that a text ending in a separator, or an empty one, takes one last
    // pass that adds nothing and then moves begin past the size. "a,,b" gives "a" and "b": later
    // pieces move up, which is why positions count only if the sender leaves no field empty.
    while (begin <= text.size()) {
        size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) end = text.size();
        if (end > begin) out.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}

bool isUtf8(const std::vector<uint8_t>& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t b = bytes[i];
        int more = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow and gives the top bits of the
        // code point. For C3 A9, more is 1 and cp starts at 3; the next byte adds 0x29, making
        // 0xE9.
        if ((b & 0xE0) == 0xC0) more = 1, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) more = 2, cp = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) more = 3, cp = b & 0x07;
        else return false;
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // data is refused instead of read past.
        if (i + more >= bytes.size()) return false;
        for (int k = 1; k <= more; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (bytes[i + k] & 0x3F);
        }
        static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses code points written longer than needed, surrogates, and values above 0x10FFFF.
        // C0 80, for example, decodes to 0, which is below the 0x80 a two-byte sequence must
        // reach.
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// A message text: the type, a colon, the fields joined by commas. A field may hold no
// separator and may not be empty (the receiver drops empty pieces): separators become
// spaces and an empty field is "none".
std::string colonText(std::string_view type, std::initializer_list<std::string> fields) {
    std::string text(type);
    text += ':';
    bool first = true;
    // Iterates by copy because the elements of an initializer_list are const and the separators
    // are replaced in place. The fields "user1", "p7" and "4" under "dice_roll" become
    // "dice_roll:user1,p7,4".
    for (std::string f : fields) {
        for (char& ch : f)
            if (ch == ':' || ch == ',') ch = ' ';
        if (f.empty()) f = "none";
        if (!first) text += ',';
        text += f;
        first = false;
    }
    return text;
}

// Token k of "player1".."player4" in a token name, first match in that order; 0 for none.
int tokenNumberOf(const std::string& name) {
    // Only the digit after "player" counts: "buttonq3player2" gives 2, and the seat has to come
    // from elsewhere in the message.
    for (int k = 1; k <= 4; ++k)
        if (name.find("player" + std::to_string(k)) != std::string::npos) return k;
    return 0;
}

// A missing object, or one without the text widget, is skipped quietly, so callers pass their
// scene fields without testing them. The texture setter below works the same way.
void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = text;
}

void setTexture(engine::GameObject* o, const std::string& texture) {
    if (!o) return;
    if (auto* r = o->get<engine::RawImage>()) r->texture = texture;
}

}  // namespace

// ---------------------------------------------------------------- sign-in and quick game

void PlaySceneController::enableKestovaServices() {
    // Made once and then reused, so sign-in and the quick game report to the same listener;
    // createQuickGame makes it if this method has not run.
    if (!kestovaListener) kestovaListener = std::make_shared<KestovaListener>(*this);
    auto& services = platform::GameServices::of(app());
    services.setUp(platform::GameServicesConfig::playerIdentity());
    log().write("enableKestovaServices");
    // Only "OMP" signs in here. The answer goes through ProcessAuthenticationOMP to the delayed
    // check, which creates the room.
    if (store().is(keys().gameType, "OMP"))
        services.authenticate(kestovaListener, [this](bool success) { ProcessAuthenticationOMP(success); });
}

// The result is only logged. Success or failure alike starts the routine, which asks the services
// for the sign-in state itself after its wait.
void PlaySceneController::ProcessAuthenticationOMP(bool success) {
    log().write(std::string("ProcessAuthenticationOMP: ") + (success ? "true" : "false"));
    startRoutine(delayForCheckingKestova(), "delayForCheckingKestova");
}

engine::Routine PlaySceneController::delayForCheckingKestova() {
    co_await engine::wait(3.0f);
    // Read after the three seconds, not taken from the callback, so the state at this moment
    // decides. Not signed in ends the routine before any room is asked for or the waiting panel
    // opens.
    if (!platform::GameServices::of(app()).isSignedIn()) {
        if (panelOpener2) panelOpener2->OpenUnableToProceedNew();
        co_return;
    }
    if (panelOpener2) panelOpener2->CancelConnectingToServerPanelWithoutQuit();
    if (store().is(keys().gameType, "OMP")) {
        const int players = store().getInt(keys().numOfPlayers);
        if (players == 4) CreateQuickGame4Players();
        else if (players == 3) CreateQuickGame3Players();
        else if (players == 2) CreateQuickGame2Players();
    }
    if (panelOpener2) panelOpener2->OpenWaitingPanel();
}

namespace {

// Takes the number of opponents, not of players: a match for four asks for 3, since the local
// player is not counted. The same number is passed twice so that the room has exactly that many.
void createQuickGame(PlaySceneController& c, int opponents) {
    platform::RealTimeMultiplayer* rt = realTimeOf(c.app());
    if (!rt) {
        c.log().write("CreateQuickGame: the game services have no real-time part");
        return;
    }
    if (!c.kestovaListener) c.kestovaListener = std::make_shared<PlaySceneController::KestovaListener>(c);
    rt->CreateQuickGame(opponents, opponents, 0, c.kestovaListener);
}

}  // namespace

void PlaySceneController::CreateQuickGame2Players() { createQuickGame(*this, 1); }
void PlaySceneController::CreateQuickGame3Players() { createQuickGame(*this, 2); }
void PlaySceneController::CreateQuickGame4Players() { createQuickGame(*this, 3); }

void PlaySceneController::CreateWithInvitationScreen2Players() {}
void PlaySceneController::CreateWithInvitationScreen3Players() {}
void PlaySceneController::CreateWithInvitationScreen4Players() {}

// ---------------------------------------------------------------- the room

std::string PlaySceneController::kestovaSeatOf(const std::string& id) const {
    // Seats are relative to this device: the own id is "user1" on every device, so the same person
    // has different seats on different screens. Needs myId and participants, which OnRoomConnected
    // fills. An empty result means the id is unknown, empty, or the player count is not 2 to 4.
    const int players = store().getInt(keys().numOfPlayers);
    if (players < 2 || players > 4 || id.empty()) return "";
    // Only the first numOfPlayers participants can hold a seat; the smaller of the two sizes keeps
    // the end inside a list that is still short.
    const auto end = participants.begin() + std::min<size_t>(participants.size(), static_cast<size_t>(players));
    if (std::find(participants.begin(), end, id) == end) return "";
    if (id == myId) return "user1";
    // With two players the opponent sits at "user3", not "user2". With participants A and B and B
    // being this device, B gets "user1" and A gets "user3".
    if (players == 2) return "user3";
    return OnlineSeats::seatOf(participants, myId, id, players);
}

// Turns the connected room into seats. The order matters: myId and participants come first because
// kestovaSeatOf reads both, then the opponent ids, and finally the first turn, which needs the
// filled list.
void PlaySceneController::OnRoomConnected(bool success) {
    log().write(std::string("OnRoomConnected: ") + (success ? "true" : "false"));
    if (!success) return;
    // The waiting gave up before: the room comes too late to seat anyone or lock the way back.
    if (isMatchCalledOff) {
        log().write("OnRoomConnected: the match was called off before; the room is not taken");
        return;
    }
    platform::RealTimeMultiplayer* rt = realTimeOf(app());
    if (!rt) return;
    myId = rt->GetSelf().id;
    participants.clear();
    for (const auto& p : rt->GetConnectedParticipants()) participants.push_back(p.id);
    // The players seated at "user2", "user3" and "user4"; empty for a seat nobody takes.
    oppositeUser1Id.clear(), oppositeUser2Id.clear(), oppositeUser3Id.clear();
    // Indexed by seat number less one. Entry 0 is null because seat 1 is the local player, hence
    // the test for seat 2 or higher before the entry is followed; the first participant found for
    // a seat keeps it.
    std::string* const opponents[4] = {nullptr, &oppositeUser1Id, &oppositeUser2Id, &oppositeUser3Id};
    for (const auto& id : participants) {
        const int seat = Seats::number(kestovaSeatOf(id));
        if (seat >= 2 && opponents[seat - 1]->empty()) *opponents[seat - 1] = id;
    }
    if (auto* waiting = scene().findObjectOfType<WaitingScreenOMP>()) waiting->disableBackButton();
    SetInitialTurnKestova();
}

void PlaySceneController::OnRoomSetupProgress(float percent) {
    log().write("OnRoomSetupProgress: " + std::to_string(percent));
}

void PlaySceneController::OnLeftRoom() { log().write("OnLeftRoom"); }

void PlaySceneController::OnParticipantLeft(const std::string& participantId, const std::string& displayName) {
    log().write("OnParticipantLeft: " + participantId + " " + displayName);
}

void PlaySceneController::OnPeersConnected(const std::vector<std::string>& participantIds) {
    std::string ids;
    for (const auto& id : participantIds) ids += " " + id;
    log().write("OnPeersConnected:" + ids);
}

void PlaySceneController::OnPeersDisconnected(const std::vector<std::string>& participantIds) {
    std::string ids;
    for (const auto& id : participantIds) ids += " " + id;
    log().write("OnPeersDisconnected:" + ids);
}

// The first participant in the list begins, and each device stores that person's seat as seen from
// itself. With two players A and B, A's device stores "user1" and B's stores "user3". The devices
// agree only if their participant lists have the same order.
void PlaySceneController::SetInitialTurnKestova() {
    const int players = store().getInt(keys().numOfPlayers);
    if (players < 2 || players > 4) return;
    const std::string first = participants.empty() ? std::string() : participants[0];
    std::string seat;
    // An unknown or absent first participant leaves the seat empty, and that empty value is stored
    // too.
    if (players >= 3) seat = kestovaSeatOf(first);
    else if (!first.empty() && first == myId) seat = "user1";
    else if (participants.size() > 1 && participants[1] == myId) seat = "user3";
    store().setString(keys().turnFor[0], seat);
    updateTurn();
}

// ---------------------------------------------------------------- messages

namespace {

void sendToRoom(PlaySceneController& c, const std::string& text) {
    platform::RealTimeMultiplayer* rt = realTimeOf(c.app());
    if (!rt) {
        c.log().write("real-time message not sent: the game services have no real-time part");
        return;
    }
    // The text goes out as bare bytes without a terminator; true asks for reliable delivery.
    // handleKestovaText splits the same bytes again on the other side.
    rt->SendMessageToAll(true, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

void PlaySceneController::SendMessageDiecRollKestova() {
    auto& s = store();
    if (!s.is(keys().gameType, "OMP") && !s.is(keys().gameType, "PWF")) return;
    const std::string turnFor = s.getString(keys().turnFor[0]);
    const int players = s.getInt(keys().numOfPlayers);
    // Remains "none" if the stored turn names no seat, which keeps the field filled so that the
    // score after it stays third.
    std::string id = "none";
    if (players == 3 || players == 4) {
        const int seat = Seats::number(turnFor);
        const std::string* ids[4] = {&myId, &oppositeUser1Id, &oppositeUser2Id, &oppositeUser3Id};
        if (seat >= 1) id = *ids[seat - 1];
    } else if (players == 2) {
        // Matches the two-player seating, where the opponent is "user3" and its id is therefore in
        // oppositeUser2Id.
        id = turnFor == "user3" ? oppositeUser2Id : myId;
    }
    // The receiver takes the player from the second field and the roll from the third. The first
    // is the seat as this device sees it, which would mean someone else on another device.
    sendToRoom(*this, colonText("dice_roll", {turnFor, id, std::to_string(s.getInt(keys().diceScore[0]))}));
}

void PlaySceneController::SendInitialDataConfirmMessage() {
    auto& s = store();
    if (!s.is(keys().gameType, "OMP")) return;
    // An empty name or picture is sent as "none" by colonText, so the device id remains the fourth
    // field.
    sendToRoom(*this, colonText("initial_data_confirm", {myId, s.getString("u_f_name"), s.getString("profile_picture"),
                                                         app().application().deviceId()}));
}

void PlaySceneController::OnRealTimeMessageReceived(bool, const std::string& senderId,
                                                    const std::vector<uint8_t>& data) {
    // A move walks from where the one before it ended: a text that comes while a peer's move
    // walks waits for it. Once the match has ended here nothing waits (a walk that ended it
    // never settles).
    if (!isWinnerModalOpened && (kestovaReplaying_ || !kestovaHeld_.empty())) {
        kestovaHeld_.emplace_back(senderId, data);
        return;
    }
    handleKestovaText(senderId, data);
}

void PlaySceneController::kestovaMoveSettled() {
    // Cleared before the loop, which would otherwise not run. The loop ends as soon as a handled
    // text starts another walk; the rest stay queued until that walk settles and calls this again.
    kestovaReplaying_ = false;
    // Each is taken out first: a move that settles at once handles the next from inside.
    while (!kestovaReplaying_ && !kestovaHeld_.empty()) {
        // Moved into locals because pop_front destroys the element, while the handler still needs
        // sender and bytes.
        auto [sender, data] = std::move(kestovaHeld_.front());
        kestovaHeld_.pop_front();
        handleKestovaText(sender, data);
    }
}

// Checks a peer's text and carries it out. The first colon piece is the type, the second is split
// at commas into fields, and further pieces are ignored. Each branch verifies all it needs before
// it touches the game, so a dropped message leaves no half-done move or roll.
void PlaySceneController::handleKestovaText(const std::string& senderId, const std::vector<uint8_t>& data) {
    auto& s = store();
    if (!s.is(keys().gameType, "OMP")) return;
    auto drop = [&](const std::string& what, const std::string& why) {
        log().write("OnRealTimeMessageReceived: dropped " + what + " from " + senderId + ": " + why);
    };
    // Nothing more is played behind the results.
    if (isWinnerModalOpened) return drop("a message", "the match has ended here");
    if (!isUtf8(data)) return drop("a message", "not UTF-8");
    const std::vector<std::string> pieces = piecesOf(std::string(data.begin(), data.end()), ':');
    if (pieces.empty()) return drop("an empty message", "no type");
    const std::string& type = pieces[0];
    const std::vector<std::string> f = pieces.size() > 1 ? piecesOf(pieces[1], ',') : std::vector<std::string>{};
    const int players = s.getInt(keys().numOfPlayers);
    const bool seated = players >= 2 && players <= 4;
    // Logs the drop itself, so a branch only has to return. It must come before any f[...] access,
    // since the number of fields is whatever the peer sent.
    auto needs = [&](size_t n) {
        if (f.size() >= n) return true;
        drop(type, "too few fields");
        return false;
    };

    if (type == "initial_data") {
        if (!needs(8)) return;
        // A peer may describe only itself; otherwise one participant could overwrite another's
        // profile.
        if (f[0] != senderId) return drop(type, "names another sender");
        const std::string seat = seated ? kestovaSeatOf(f[0]) : "user1";
        if (seat.empty()) return drop(type, "not from a participant");
        setText(headingPlayer1, s.getString("u_f_name"));
        setTexture(diceProfleImageUser1, getTextureToLoad(s.getString("profile_picture")));
        const int n = Seats::number(seat);
        // Seat 1 is the local player, whose heading and picture were just set from the store. The
        // indexes n - 1 and n - 2 below rely on n being at least 2.
        if (n < 2) return;
        const std::string texture = getTextureToLoad(f[2]);
        setTexture(this->*kProfileImages[n - 1], texture);
        setText(heading(n), f[1]);
        struct Profile {
            std::string *name, *picture, *fbName, *fbImage, *loginType, *fbPicUpdated;
            bool* set;
        };
        // Rows run from "user2" to "user4", hence profiles[n - 2]. The ids array further down has
        // the same order, and the readiness loop compares the two by index.
        const Profile profiles[3] = {
            {&user2Name, &user2ProfilePic, &user2FbName, &user2FbImage, &user2OnlineLoginType, &user2IsFbPicUpdated,
             &isUser2InitialDataSet},
            {&user3Name, &user3ProfilePic, &user3FbName, &user3FbImage, &user3OnlineLoginType, &user3IsFbPicUpdated,
             &isUser3InitialDataSet},
            {&user4Name, &user4ProfilePic, &user4FbName, &user4FbImage, &user4OnlineLoginType, &user4IsFbPicUpdated,
             &isUser4InitialDataSet}};
        const Profile& p = profiles[n - 2];
        *p.name = f[1], *p.picture = f[2], *p.fbName = f[4], *p.fbImage = f[5], *p.loginType = f[6];
        *p.fbPicUpdated = f[7];
        *p.set = true;

        // Waiting-screen slots: 1 for "user2", 2 for "user3", 3 for "user4"; three players
        // show slots 1 and 3 only, their two opponents in seat order.
        int slot = n - 1;
        // If the opponents sit at "user3" and "user4", nobody is at "user2" and "user3" takes slot
        // 1; if they sit at "user2" and "user3", it takes slot 3. The other opponent always has
        // the remaining slot.
        if (players == 3 && n == 3) slot = oppositeUser1Id.empty() ? 1 : 3;
        auto* waiting = scene().findObjectOfType<WaitingScreenOMP>();
        if (waiting) waiting->setOppositeUserData(slot, f[1], texture, f[6], f[4], f[5], f[7]);

        const std::string* ids[3] = {&oppositeUser1Id, &oppositeUser2Id, &oppositeUser3Id};
        // Play opens once every taken seat has its profile; empty seats are left out. With two
        // players only isUser3InitialDataSet counts. The any flag keeps play closed while no
        // opponent id is known, when all would still be true.
        bool all = true, any = false;
        for (int k = 0; k < 3; ++k)
            if (!ids[k]->empty()) any = true, all = all && *profiles[k].set;
        if (any && all) isOpenGamePlay = true;
        // Called off before play (the waiting timed out): the profile is shown, nobody is found.
        if (isOpenGamePlay && !isMatchCalledOff) {
            if (waiting) waiting->enablePlayersFound();
            startDelayBeforePlayingGame();
        }
        return;
    }

    if (type == "turn_change") {
        if (!needs(2)) return;
        if (!seated) return;
        // The id names the player whose turn it becomes, so unlike the other types it is not
        // compared with the sender. Each device translates it into its own seat numbering.
        const std::string seat = kestovaSeatOf(f[1]);
        if (seat.empty()) return drop(type, "names no participant");
        commands().changeTurn(Seats::number(seat), Origin::Peer);
        updateTurn();
        return;
    }

    if (type == "dice_roll") {
        if (!needs(3)) return;
        // A text naming this player is passed over without a log line; what is left must name its
        // own sender, so nobody can roll for another.
        if (!seated || f[1] == myId) return;
        if (f[1] != senderId) return drop(type, "names another sender");
        const std::optional<int> roll = decimalInteger(f[2]);
        if (!roll) return drop(type, "the roll is no integer");
        if (*roll < 1 || *roll > 6) return drop(type, "the roll is not 1 to 6");
        const std::string seat = kestovaSeatOf(f[1]);
        if (seat.empty()) return drop(type, "not from a participant");
        commands().roll(Seats::number(seat), Origin::Peer, *roll);
        return;
    }

    if (type == "initial_movement" || type == "step_movement") {
        if (!needs(4)) return;
        if (!seated || f[1] == myId) return;
        if (f[1] != senderId) return drop(type, "names another sender");
        const std::optional<int> steps = decimalInteger(f[2]);
        if (!steps) return drop(type, "the steps are no integer");
        const bool leavesBase = type == "initial_movement";
        // Leaving the base does not use the step count, so its range is checked only for a walk;
        // the field must still be an integer in both cases.
        if (!leavesBase && (*steps < 1 || *steps > 6)) return drop(type, "the steps are not 1 to 6");
        const int token = tokenNumberOf(f[3]);
        if (token == 0) return drop(type, "no token named");
        const std::string seat = kestovaSeatOf(f[1]);
        if (seat.empty()) return drop(type, "not from a participant");
        engine::Button* button = tokenButton(Seats::number(seat), token);
        // The token's own mover, so that a replay never stops another token's walk.
        auto* mover = button ? button->gameObject().get<MatchTokenMover>() : nullptr;
        if (!mover) mover = scene().findObjectOfType<MatchTokenMover>();
        if (!button || !mover) return drop(type, "no such token on the board");
        const TokenMove move = leavesBase ? TokenMove::outOfBase() : TokenMove::walk(*steps);
        // Four tokens per seat, counted from index 1: token 2 of seat 3 is 4 * 2 + 2 = 10, and
        // token 4 of seat 4 is 16.
        const Player* record = allPlayers[4 * (Seats::number(seat) - 1) + token].get();
        // A non-empty answer is the reason for refusal and goes to the log. Asked before
        // kestovaReplaying_ is set, because a refused move would never settle and later texts
        // would wait for it.
        if (std::string why = PeerCommandCheck::unfitFor(record, move); !why.empty()) return drop(type, why);
        // Set first: a move that settles at once reports it from inside.
        kestovaReplaying_ = true;
        commands().move(*mover, *button, move, Origin::Peer);
        return;
    }
    // Any other type, "initial_data_confirm" included, has no handler.
}

}  // namespace game
