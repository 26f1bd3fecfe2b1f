/*
 * Takes the room server's answers and leads an online match from connecting to seating, each
 * answer setting off the next request through RoomClientController. Strangers ("OMP") examine
 * found rooms one at a time and create one when none is left; friends ("PWF") create a room or
 * join one by its code. Both then subscribe, join and ask for the member list until it reaches
 * numOfPlayers, when roomComplete assigns the seats. RoomClientStatics, kept in the app, holds the
 * room id and the progress flags that decide whether a late answer still counts.
 */
#include "game/online/listener.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"
#include "game/match/online_leaves.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/room_client_controller.hpp"
#include "game/online/waiting_modal_controller_omp.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/decimal_integer.hpp"

namespace game {

namespace {

constexpr const char* kDisconnected = "You got disconnected from Server due to poor internet connection! Try Again";
// For a room that fails at subscribing or joining, or whose creator is gone; the next text belongs
// to the main scene's code check.
constexpr const char* kNoSuchRoomPlay = "Either Invalid Room Code or Room Does Not Exist!";
constexpr const char* kNoSuchRoomCheck = "Either Invalid Room Code OR Room Does Not Exist";
constexpr const char* kUnableToCreate = "Unable To Create This Room!";
constexpr const char* kUnableToJoin = "Unable To Join This Room!";

// A room property read as a whole number (an integer, or the text of a decimal integer),
// `absent` when the room has no such property; -1 for any other value.
std::int64_t propertyNumber(const platform::RoomProperties& properties, const std::string& name, std::int64_t absent) {
    auto it = properties.find(name);
    if (it == properties.end()) return absent;
    if (const auto* n = std::get_if<std::int64_t>(&it->second)) return *n;
    // The text "250" gives 250, while "abc" gives -1, which fails the player range in
    // checkRoomCode.
    return decimalInteger64(std::get<std::string>(it->second)).value_or(-1);
}

bool isStake(std::int64_t stake) { return std::ranges::find(kStakeLadder, stake) != kStakeLadder.end(); }

}  // namespace

// Kept in the app and not in the scene, so what the main scene's code check stored is there for
// the play scene's listener.
RoomClientStatics& Listener::statics() const { return app().state<RoomClientStatics>(); }

void Listener::start() {
    // Must sit on the same game object: the handlers below rely on m_orlaxo being set.
    m_orlaxo = gameObject().get<RoomClientController>();
    // Read once, while onConnectDone asks the store each time; a game type changed after this
    // point shows only in the store.
    gameType = store().getString("gameType");
}

void Listener::Log(const std::string& msg) {
    log().write("Listener: " + msg);
}

// Guards the handlers against answers that arrive too late; what names the answer in the log.
// Without a PlaySceneController, as in the main scene, the result is false and the handler goes
// on.
bool Listener::matchCalledOff(const char* what) {
    const auto* match = scene().findObjectOfType<PlaySceneController>();
    if (!match || !match->isMatchCalledOff) return false;
    Log(std::string(what) + " after the match was called off: no further step");
    return true;
}

platform::RoomProperties Listener::roomProperties() const {
    // Written as 64-bit integers, which propertyNumber returns as they are when a friend's code
    // check reads them back.
    return {{"numOfPlayers", std::int64_t{store().getInt("numOfPlayers")}},
            {"betAmount", std::int64_t{store().getInt("betAmount")}}};
}

// ---------------------------------------------------------------- connection

void Listener::onConnectDone(int result) {
    // Each connect answer, good or bad, sets the candidate search back to the first room.
    currentRoomCheckingIndex = 0;
    auto* overlays = scene().findObjectOfType<PanelOpener2>();
    RoomClientStatics& st = statics();
    if (result == platform::RoomResult::Success) {
        Log("connected");
        if (auto* client = m_orlaxo->client()) client->initUDP();
        st.hasConnected = true;
        m_orlaxo->stopRetryConnect();
        // This entry separates the two connection errors handled below: while it is "false" a
        // failed attempt is repeated, afterwards an error means that a working connection was
        // lost.
        if (store().is("isOrlaxoConnected", "false")) store().setString("isOrlaxoConnected", "true");
        if (m_orlaxo->hasLeftRoom) {
            // Connected again after leaving the match's room: no new search, room or join.
            Log("connected again after leaving the room: no room step");
            return;
        }
        if (st.isRoomCheckingFromMainScene) {
            // The main scene's connection serves the room-code check alone: made after the player
            // went back to other choices, it searches, makes and joins no room.
            if (store().is("gameType", "PWF") && store().is("pwfGameType", "joinRoom")) {
                // Set before the request, because checkRoomCode accepts an answer only for this
                // id.
                st.roomid = store().getString("roomCode");
                m_orlaxo->getLiveRoomInfo(st.roomid);
            } else {
                Log("connected for a room-code check no longer asked for: no room step");
            }
            return;
        }
        const int n = store().getInt("numOfPlayers");
        if (store().is("gameType", "OMP")) {
            if (overlays) {
                overlays->CancelConnectingToServerPanelWithoutQuit();
                overlays->OpenWaitingPanel();
            }
            m_orlaxo->getRoomsAndCheck(n, n);
        } else if (store().is("gameType", "PWF")) {
            // A creator has no room id yet and gets one in onCreateRoomDone; a joiner already has
            // it in st.roomid and can subscribe at once.
            if (store().is("pwfGameType", "createRoom")) {
                m_orlaxo->createRoom(kFriendsRoom, st.username, n, roomProperties(), 0);
            } else if (store().is("pwfGameType", "joinRoom")) {
                m_orlaxo->subscribeRoom(st.roomid);
            }
        }
    } else if (result == platform::RoomResult::ConnectionError) {
        // The client is not connected now: a later start of the retry routine (the main
        // scene's next room-code check) connects again instead of asking on a dead connection.
        st.hasConnected = false;
        if (store().is("isOrlaxoConnected", "false")) {
            ++retryAttempts;
            Log("connection error " + std::to_string(retryAttempts));
            // If the limit were 3, errors 1 and 2 would connect again and the third would give up.
            if (retryAttempts < kMaxConnectionErrors) {
                m_orlaxo->connectOrlaxo(st.username, true);
                return;
            }
        } else {
            Log("connection lost");
        }
        // Reached after the last permitted attempt, and at once when an established connection is
        // lost.
        giveUpConnection();
    } else {
        Log("connect result " + std::to_string(result));
    }
}

void Listener::giveUpConnection() {
    m_orlaxo->leaveRoom();
    // Out of the room: a start already on its way would debit a match never played here.
    if (auto* match = scene().findObjectOfType<PlaySceneController>()) match->callOffMatch();
    // The play scene's overlays are tried first, then the main scene's navigator, since the
    // connection can fail in either scene.
    if (auto* overlays = scene().findObjectOfType<PanelOpener2>()) {
        overlays->OpenDisconnectedPanel(kDisconnected);
    } else if (auto* navigator = scene().findObjectOfType<PanelOpener>()) {
        navigator->CancelCheckingRoomPanel();
        navigator->OpenCustomPanelUsingNoInternet(kDisconnected);
    }
}

void Listener::onDisconnectDone(int result) { Log("disconnected " + std::to_string(result)); }

void Listener::onInitUDPDone(int result) { Log("UDP " + std::to_string(result)); }

// ---------------------------------------------------------------- strangers' search

void Listener::onGetMatchedRoomsDone(int result, const std::vector<platform::RoomData>& rooms) {
    if (matchCalledOff("room search answer")) return;
    if (result != platform::RoomResult::Success) {
        Log("room search failed " + std::to_string(result));
        return;
    }
    // Friends' rooms are private: only matchmaking rooms are candidates.
    std::vector<std::string> ids;
    for (const auto& room : rooms)
        if (room.name == kMatchmakingRoom) ids.push_back(room.id);
    // With no candidate to examine, this player opens a room for others to find.
    if (ids.empty()) {
        createMatchmakingRoom();
        return;
    }
    allRoomIds = std::move(ids);
    RoomClientStatics& st = statics();
    // A room is being entered already: the new list is kept, but none of its rooms is examined.
    if (st.roomAvailable) return;
    // The new list may be shorter than the index expects. With index 2 and two ids, nextCandidate
    // steps to 3, finds no id there and creates a room.
    if (currentRoomCheckingIndex < 0 || currentRoomCheckingIndex >= static_cast<int>(allRoomIds.size())) {
        nextCandidate();
        return;
    }
    // Marks the coming answer as an examination; a full room counts as complete only under
    // "AfterJoining", which onUserJoinedRoom sets.
    st.LiveRoomInfoCalledFrom = "BeforeJoining";
    m_orlaxo->getLiveRoomInfo(allRoomIds[static_cast<size_t>(currentRoomCheckingIndex)]);
}

void Listener::createMatchmakingRoom() {
    const int n = store().getInt("numOfPlayers");
    m_orlaxo->createRoom(kMatchmakingRoom, statics().username, n, roomProperties(), 0);
}

// Moves the search on by one room. With three ids, index 0 goes to 1 and then to 2, and the next
// call creates a room. roomAvailable must be false by the time the answer comes, or
// strangersRoomAnswer passes over it.
void Listener::nextCandidate() {
    ++currentRoomCheckingIndex;
    if (currentRoomCheckingIndex < static_cast<int>(allRoomIds.size())) {
        statics().LiveRoomInfoCalledFrom = "BeforeJoining";
        m_orlaxo->getLiveRoomInfo(allRoomIds[static_cast<size_t>(currentRoomCheckingIndex)]);
    } else {
        createMatchmakingRoom();
    }
}

// ---------------------------------------------------------------- live room answers

void Listener::onGetLiveRoomInfoDone(int result, const platform::LiveRoomInfo& info) {
    RoomClientStatics& st = statics();
    // The main scene's code check arrives through the same callback; the flag keeps it away from
    // the seating steps below.
    if (st.isRoomCheckingFromMainScene) {
        checkRoomCode(result, info);
        return;
    }
    if (matchCalledOff("live room answer")) return;
    if (result != platform::RoomResult::Success) {
        Log("live room answer " + std::to_string(result));
        return;
    }
    if (gameType == "PWF") {
        // Once seated, a further answer must not run roomComplete a second time.
        if (!info.members || isSeated) return;
        // For a joiner already in the room the owner has to be among the members: owner "A" with
        // the members "B" and "C" means that A has left.
        if (st.hasJoinedRoom && joinedOthersRoom(info.room) &&
            std::ranges::find(*info.members, info.room.owner) == info.members->end()) {
            Log("the room's creator is gone: the code is stale");
            leaveRoomWithoutCreator();
            noSuchRoom();
            return;
        }
        // Stored first, because roomComplete reads the members from AppState.
        app().state<AppState>().allUsers = *info.members;
        // Full, asked for after a join notice, and joined by this player: all three must hold. Two
        // members in a room for four only update allUsers.
        if (static_cast<int>(info.members->size()) == store().getInt("numOfPlayers") &&
            st.LiveRoomInfoCalledFrom == "AfterJoining" && st.hasJoinedRoom)
            roomComplete();
    } else if (gameType == "OMP") {
        strangersRoomAnswer(info);
    }
}

// Weighs the member count against the players wanted. With n = 4, an examined room with no list or
// up to 3 members is entered; one with 4 members is complete if this player has joined it, and
// otherwise sends the search on.
void Listener::strangersRoomAnswer(const platform::LiveRoomInfo& info) {
    RoomClientStatics& st = statics();
    if (isSeated) return;
    const int n = store().getInt("numOfPlayers");
    // Only the candidate under examination, while no room is taken, is taken or passed: the
    // room being entered is left to its subscribe and join answers, and a late answer for a
    // room passed already would take a second room or move the search on twice.
    auto examined = [&] {
        if (!st.roomAvailable && isCandidate(info.room.id)) return true;
        Log("room " + info.room.id + " is not the candidate under examination: no step");
        return false;
    };
    if (!info.members) {
        if (!examined()) return;
        if (st.hasSubscribedRoom) m_orlaxo->unsubscribeRoom(info.room.id);
        // Set before the subscribe request, so that a second answer for the same room no longer
        // passes examined().
        st.roomAvailable = true;
        st.roomid = info.room.id;
        m_orlaxo->subscribeRoom(st.roomid);
        return;
    }
    app().state<AppState>().allUsers = *info.members;
    const int members = static_cast<int>(info.members->size());
    if (members < n) {
        if (st.hasJoinedRoom) return;  // waiting in the room for the others
        if (!examined()) return;
        st.roomAvailable = true;
        st.roomid = info.room.id;
        m_orlaxo->subscribeRoom(st.roomid);
    } else if (members == n) {
        // A full room is this player's own only after the join; otherwise others filled it before
        // this player could enter.
        if (st.LiveRoomInfoCalledFrom == "AfterJoining" && st.hasJoinedRoom) {
            roomComplete();
            return;
        }
        if (!examined()) return;
        if (st.hasSubscribedRoom) m_orlaxo->unsubscribeRoom(info.room.id);
        // A single candidate that is full leaves nothing to step to, so a room is created
        // directly. The list cannot be empty here, because examined() has just found the id in it.
        if (allRoomIds.size() == 1) createMatchmakingRoom();
        else if (allRoomIds.size() >= 2) nextCandidate();
    }
}

bool Listener::isCandidate(const std::string& roomId) const {
    // The bounds come first: after the last candidate has been passed, the index points beyond the
    // list.
    return currentRoomCheckingIndex >= 0 && currentRoomCheckingIndex < static_cast<int>(allRoomIds.size()) &&
           allRoomIds[static_cast<size_t>(currentRoomCheckingIndex)] == roomId;
}

// The main scene's check of a friends' room code before the play scene loads.
void Listener::checkRoomCode(int result, const platform::LiveRoomInfo& info) {
    // Only the answer for the code to be joined decides: one for a code asked about earlier
    // says nothing of the room the play scene would join.
    if (!info.room.id.empty() && info.room.id != RoomClientController::trimmedId(statics().roomid)) {
        Log("room code check: an answer for an earlier code, no step");
        return;
    }
    // An answer without a room id also gets this far, as the check above compares ids only when
    // there is one.
    if (result == platform::RoomResult::ResourceNotFound) {
        refuseRoomCode(kNoSuchRoomCheck);
        return;
    }
    if (result != platform::RoomResult::Success) {
        Log("room code check failed " + std::to_string(result));
        refuseRoomCode(kDisconnected);
        return;
    }
    // Only a friends' room with a stake of the ladder and two to four players can be joined.
    const auto stake = propertyNumber(info.properties, "betAmount", store().getInt("betAmount"));
    // A room without the property is judged by this player's own stored value; unreadable text
    // becomes -1, which lies outside 2 to 4.
    const auto players = propertyNumber(info.properties, "numOfPlayers", store().getInt("numOfPlayers"));
    if (info.room.name != kFriendsRoom || !isStake(stake) || players < 2 || players > 4) {
        refuseRoomCode(kNoSuchRoomCheck);
        return;
    }
    const auto coins = decimalInteger64(store().getString("coins"));
    // Coins that do not read as a whole number refuse the join just as too few do. A stake equal
    // to the coins is accepted: 500 against 500 passes, 500 against 499 does not.
    if (!coins || stake > *coins) {
        refuseRoomCode("Insufficient Coins To Join This Room!");
        return;
    }
    // Stored only by a check still under way: the player may have gone back to other choices.
    if (auto* navigator = scene().findObjectOfType<PanelOpener>())
        navigator->OpenPlayGamePWF(static_cast<int>(stake), static_cast<int>(players));
}

void Listener::refuseRoomCode(const std::string& heading) {
    auto* navigator = scene().findObjectOfType<PanelOpener>();
    // Without the navigator there is no checking panel to close and nowhere to show the heading.
    if (!navigator) return;
    navigator->CancelCheckingRoomPanel();
    navigator->OpenCustomPanelUsingNoInternet(heading);
}

// ---------------------------------------------------------------- created, subscribed, joined

void Listener::onCreateRoomDone(int result, const platform::RoomData& room) {
    if (matchCalledOff("room created")) return;
    if (result != platform::RoomResult::Success) {
        Log("room not created " + std::to_string(result));
        if (gameType == "PWF") giveUpRoom(kUnableToCreate);
        return;
    }
    // The room's id doubles as the code given to friends: a joiner's "roomCode" is used as the
    // room id in onConnectDone.
    store().setString("roomCode", room.id);
    statics().roomid = room.id;
    m_orlaxo->subscribeRoom(room.id);
}

void Listener::onSubscribeRoomDone(int result, const platform::RoomData& room) {
    if (matchCalledOff("subscribe answer")) return;
    RoomClientStatics& st = statics();
    if (result == platform::RoomResult::Success) {
        // Recorded before the join. The room joined next is st.roomid and not the answer's room,
        // so whoever subscribes must have set that id first.
        st.hasSubscribedRoom = true;
        if (gameType == "PWF" || gameType == "OMP") m_orlaxo->joinRoom(st.roomid);
        return;
    }
    Log("not subscribed to " + room.id + ": " + std::to_string(result));
    // "pwfGameType" may still hold the choice of an earlier friends' match, so strangers' play is
    // ruled out by its own game type.
    if (result == platform::RoomResult::ResourceNotFound && store().is("pwfGameType", "joinRoom") && gameType != "OMP") {
        if (st.isRoomCheckingFromMainScene) {
            if (auto* navigator = scene().findObjectOfType<PanelOpener>())
                navigator->OpenApiErrorPanelUsingNoInternet(kNoSuchRoomPlay);
        } else {
            noSuchRoom();
        }
    } else if (gameType == "PWF") {
        giveUpRoom(kUnableToJoin);
    } else if (gameType == "OMP") {
        // The candidate could not be taken: on to the next one, as after a refused join.
        st.roomAvailable = false;
        nextCandidate();
    }
}

void Listener::onJoinRoomDone(int result, const platform::RoomData& room) {
    if (matchCalledOff("join answer")) {
        // A join that took effect after the leave is undone.
        if (result == platform::RoomResult::Success) m_orlaxo->leaveRoom();
        return;
    }
    RoomClientStatics& st = statics();
    if (result == platform::RoomResult::Success) {
        state = 1;
        // Joining seats nobody yet: that waits for a join notice and then a live answer with the
        // full number of members.
        st.hasJoinedRoom = true;
        // Strangers have had their waiting panel since onConnectDone; friends get theirs only when
        // the join has succeeded.
        if (gameType == "PWF")
            if (auto* overlays = scene().findObjectOfType<PanelOpener2>()) {
                overlays->CancelConnectingToServerPanelWithoutQuit();
                overlays->OpenWaitingPanelPWF();
            }
        return;
    }
    Log("not joined to " + room.id + ": " + std::to_string(result));
    if (gameType == "OMP") {
        m_orlaxo->unsubscribeRoom(st.roomid);
        // Cleared before the next candidate is asked about; while it is set, examined() turns
        // every answer away and the search would stand still.
        st.roomAvailable = false;
        nextCandidate();
    } else if (gameType == "PWF") {
        // Only a joiner can have entered a wrong code; a creator, or a join that failed for
        // another reason, gets the general message.
        if (result == platform::RoomResult::ResourceNotFound && store().is("pwfGameType", "joinRoom")) noSuchRoom();
        else giveUpRoom(kUnableToJoin);
    }
}

// An empty owner counts as unknown and not as somebody else. Without that test, a room reported
// with no owner would look like one its creator had left.
bool Listener::joinedOthersRoom(const platform::RoomData& room) const {
    return store().is("pwfGameType", "joinRoom") && !room.owner.empty() && room.owner != statics().username;
}

void Listener::leaveRoomWithoutCreator() {
    m_orlaxo->leaveRoom();
    statics().hasJoinedRoom = false;  // answers still on their way find no room to complete
}

void Listener::noSuchRoom() {
    if (auto* overlays = scene().findObjectOfType<PanelOpener2>()) {
        overlays->CancelConnectingToServerPanelWithoutQuit();
        overlays->OpenApiErrorPanelUsingNoInternet(kNoSuchRoomPlay);
    }
}

// Also used when creating, subscribing or joining failed, so there may be no joined room to leave.
// Unlike noSuchRoom, it asks to leave before it shows the message.
void Listener::giveUpRoom(const std::string& heading) {
    m_orlaxo->leaveRoom();
    if (auto* overlays = scene().findObjectOfType<PanelOpener2>()) {
        overlays->CancelConnectingToServerPanelWithoutQuit();
        overlays->OpenDisconnectedPanel(heading);
    }
}

// ---------------------------------------------------------------- the room is complete

void Listener::onUserJoinedRoom(const platform::RoomData& room, const std::string& userName) {
    Log(userName + " joined " + room.id);
    if (matchCalledOff("join notice")) return;
    RoomClientStatics& st = statics();
    // The notice itself is not counted. It only asks for the member list again, and this mark
    // allows that answer to complete the room.
    st.LiveRoomInfoCalledFrom = "AfterJoining";
    m_orlaxo->getLiveRoomInfo(st.roomid);
}

// Fills in the other players' ids from this player's point of view, then starts the match. The ids
// come from allUsers, which the caller must have stored beforehand.
void Listener::roomComplete() {
    RoomClientStatics& st = statics();
    myId = st.username;
    auto* match = scene().findObjectOfType<PlaySceneController>();
    // Returns before isSeated is set, so a later answer can still seat the room once there is a
    // match.
    if (!match) return;
    // Live answers of both game types stop at this flag from now on, so the seating runs once.
    isSeated = true;
    match->isRoomSeated = true;
    const auto& members = app().state<AppState>().allUsers;
    const int n = store().getInt("numOfPlayers");
    if (n == 2) {
        // The one member who is not this player is the opponent, kept in the id that seat 3 uses
        // in the larger rooms.
        for (const auto& member : members)
            if (member != myId) match->oppositeUser2Id = member;
    } else if (n == 3 || n == 4) {
        std::string* seats[] = {&match->oppositeUser1Id, &match->oppositeUser2Id, &match->oppositeUser3Id};
        for (int i = 0; i < n && i < static_cast<int>(members.size()); ++i) {
            const int number = OnlineSeats::seatNumber(members, myId, members[static_cast<size_t>(i)], n);
            // Seat 2 goes to index 0 (oppositeUser1Id), seat 3 to index 1 and seat 4 to index 2; a
            // number outside 2 to 4 writes nothing.
            if (number >= 2 && number <= 4) *seats[number - 2] = members[static_cast<size_t>(i)];
        }
    }
    Log("room complete");
    if (gameType == "OMP")
        if (auto* waiting = scene().findObjectOfType<WaitingModalControllerOMP>()) waiting->disableBackButton();
    // The opponents' ids are in place by now; the room client hears of the seating only after the
    // first turn is set.
    match->setInitialTurn();
    m_orlaxo->roomSeated();
}

// ---------------------------------------------------------------- handed on

void Listener::onUserLeftRoom(const platform::RoomData& room, const std::string& userName) {
    Log(userName + " left " + room.id);
    // Before seating, a leave only frees a place; but without its creator the room never starts.
    if (gameType == "PWF" && !isSeated && statics().hasJoinedRoom && joinedOthersRoom(room) &&
        userName == room.owner) {
        Log("the room's creator left before the game started");
        leaveRoomWithoutCreator();
        if (auto* overlays = scene().findObjectOfType<PanelOpener2>()) {
            overlays->CancelConnectingToServerPanelWithoutQuit();
            overlays->OpenDisconnectedPanel(OnlineLeaves::kLeftBeforeStart);
        }
        return;
    }
    // Reached by leaves after the seating and by earlier ones that are not the creator's; what
    // follows is left to the room client.
    m_orlaxo->onUserLeft(userName);
}

// The room id is dropped; the room client receives just the sender and the text.
void Listener::onChatReceived(const std::string& sender, const std::string& /*roomId*/, const std::string& text) {
    m_orlaxo->onMsg(sender, text);
}

// Bytes are handed on alike, whether or not they came by UDP.
void Listener::onUpdatePeersReceived(const std::vector<std::uint8_t>& bytes, bool /*fromUdp*/) { m_orlaxo->onBytes(bytes); }

// Only logged: code that unsubscribes goes straight on to its next step without waiting for this
// answer.
void Listener::onUnSubscribeRoomDone(int result, const platform::RoomData& room) {
    Log("unsubscribed " + room.id + ": " + std::to_string(result));
}

void Listener::onLeaveRoomDone(int result, const platform::RoomData& room) {
    Log("left " + room.id + ": " + std::to_string(result));
}

// A failed message is logged and not sent again from here; success stays silent.
void Listener::onSendChatDone(int result) {
    if (result != platform::RoomResult::Success) Log("chat not sent " + std::to_string(result));
}

void Listener::onSendUpdateDone(int result) {
    if (result != platform::RoomResult::Success) Log("update not sent " + std::to_string(result));
}

}  // namespace game
