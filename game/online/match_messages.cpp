/*
 * Builds and sends the texts of an online match and applies those that come back from the room.
 * Outgoing rolls, moves and turn changes are remembered, so that their echo can be recognised.
 * Incoming messages wait in a queue until roomSeated is called, and while a peer's move is
 * replayed messages and leaves wait for peerMoveSettled. A message then passes through a quick
 * reader or the full parser into act, which checks its sender and applies it to the scene's
 * PlaySceneController, with PeerCommandCheck judging rolls, moves and turn changes.
 */
#include "game/online/match_messages.hpp"

#include <optional>
#include <span>
#include <string_view>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/online_leaves.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/peer_command_check.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/waiting_modal_controller_omp.hpp"
#include "game/online/waiting_modal_controller_pwf.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/decimal_integer.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/match_message.hpp"
#include "game/shared/plain_text.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"

namespace game {

namespace {

using C = PlaySceneController;

// Per remote seat 2..4 (index seat - 2): the fields an "initial_data" fills.
constexpr bool C::*kInitialDataSet[3] = {&C::isUser2InitialDataSet, &C::isUser3InitialDataSet,
                                         &C::isUser4InitialDataSet};
constexpr std::string C::*kFbImage[3] = {&C::user2FbImage, &C::user3FbImage, &C::user4FbImage};
constexpr std::string C::*kName[3] = {&C::user2Name, &C::user3Name, &C::user4Name};
constexpr std::string C::*kProfilePic[3] = {&C::user2ProfilePic, &C::user3ProfilePic, &C::user4ProfilePic};
constexpr std::string C::*kFbName[3] = {&C::user2FbName, &C::user3FbName, &C::user4FbName};
constexpr std::string C::*kLoginType[3] = {&C::user2OnlineLoginType, &C::user3OnlineLoginType,
                                           &C::user4OnlineLoginType};
constexpr std::string C::*kFbPicUpdated[3] = {&C::user2IsFbPicUpdated, &C::user3IsFbPicUpdated,
                                              &C::user4IsFbPicUpdated};

// A missing object, or one without the component, is passed over, so callers need not test the
// scene's optional widgets.
void showTexture(engine::GameObject* o, const std::string& texture) {
    if (auto* picture = o ? o->get<engine::RawImage>() : nullptr) picture->texture = texture;
}

void showText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->get<engine::Text>() : nullptr) t->text = text;
}

using SeatIds = std::array<std::string_view, 3>;

// Views into the controller's own strings, so the result must be used before those ids change.
// Without a controller all three are empty.
SeatIds seatIds(const PlaySceneController* c) {
    if (!c) return {};
    return {c->oppositeUser1Id, c->oppositeUser2Id, c->oppositeUser3Id};
}

// `position()` (the own index among the first three members) and `ids()` are asked only
// when the seat needs them.
template <class Position, class Ids>
std::string_view turnOppositeOf(std::string_view seat, int players, std::string_view own, Position position,
                                Ids ids) {
    // The result is a view of `own`, of one of the ids or of the literal "none", so it lives no
    // longer than they do. A seat without a number, or a player count outside 2 to 4, gives
    // "none".
    const int s = Seats::number(seat);
    if (s == 0 || players < 2 || players > 4) return "none";
    if (s == 1) return own;
    // Two players sit at seats 1 and 3, so the opponent is the second id. Seats 2 and 4 fall back
    // to the own name.
    if (players == 2) return s == 3 ? ids()[1] : own;
    if (players == 4) return ids()[s - 2];
    // With three players the ids in use depend on the own place. From place 0, seat 2 gives ids[0]
    // and seat 3 gives ids[1]. From place 1, where seat 3 stays empty, seat 2 gives ids[0] and
    // seat 4 gives ids[2].
    const int p = position();
    if (p == 0) return ids()[s - 2];
    // Three players away from the first place: the next member and the one after it.
    if (s == 2) return p == 1 ? ids()[0] : ids()[1];
    return ids()[2];
}

// Differs from turnOppositeOf with three players: the own place is not asked for, seat 4 gives
// "none", and seats 2 and 3 give ids[0] and ids[1].
template <class Ids>
std::string_view moveOppositeOf(std::string_view seat, int players, std::string_view own, Ids ids) {
    const int s = Seats::number(seat);
    if (s == 0 || players < 2 || players > 4) return "none";
    if (s == 1) return own;
    if (players == 2) return s == 3 ? ids()[1] : own;
    if (players == 3 && s == 4) return "none";
    return ids()[s - 2];
}

using Type = MatchMessage::Type;

// Where the values a handler reads sit among MatchMessage::keysOf(type); -1 where a type
// has no such key.
struct Layout {
    int sender = -1, opposite = -1, diceScore = -1, steps = -1, token = -1;
};

// A linear search, constexpr so that the layout table can be built during compilation. initialData
// uses it at run time as well.
constexpr int indexOf(std::span<const std::string_view> keys, std::string_view key) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return static_cast<int>(i);
    return -1;
}

// Worked out from keysOf during compilation, so the positions follow any change to a type's key
// list. The table is indexed by the number of the type, which must therefore stay below kTypes.
constexpr std::array<Layout, MatchMessage::kTypes> kLayouts = [] {
    std::array<Layout, MatchMessage::kTypes> all{};
    for (std::size_t t = 0; t < all.size(); ++t) {
        const auto keys = MatchMessage::keysOf(static_cast<Type>(t));
        all[t] = {indexOf(keys, "sender"), indexOf(keys, "oppositeUserId"), indexOf(keys, "diceScore"),
                  indexOf(keys, "steps"), indexOf(keys, "currentPlayerName")};
    }
    return all;
}();

// handleParsed stores one value per key of the type, so a type with more keys than kMostKeys has
// to stop the build.
static_assert([] {
    for (std::size_t t = 0; t < MatchMessage::kTypes; ++t)
        if (MatchMessage::keysOf(static_cast<Type>(t)).size() > MatchMessage::kMostKeys) return false;
    return true;
}());

// The slot of remote seat 2..4 on a waiting screen.
void fillSlot(WaitingModalController& screen, int seat, const std::string& name, const std::string& texture,
              const std::string& loginType, const std::string& fbName, const std::string& fbImage,
              const std::string& fbPicUpdated) {
    // Seat 2 fills the screen's first opposite slot, seat 3 the second and seat 4 the third. For
    // other seats nothing happens.
    if (seat == 2) screen.setOppositeUser1Data(name, texture, loginType, fbName, fbImage, fbPicUpdated);
    else if (seat == 3) screen.setOppositeUser2Data(name, texture, loginType, fbName, fbImage, fbPicUpdated);
    else if (seat == 4) screen.setOppositeUser3Data(name, texture, loginType, fbName, fbImage, fbPicUpdated);
}

}  // namespace

// The plainness test reads self_, not the parameter, which has been moved from by then. The store
// keys are looked up once here, so the messages sent on each turn need no lookup by name.
MatchMessageProtocol::MatchMessageProtocol(engine::App& app, Self self, Send send, PlayStart playStart)
    : app_(app),
      self_(std::move(self)),
      selfPlain_(PlainText::isPlain(self_.username) && PlainText::isPlain(self_.deviceId)),
      members_(app.state<AppState>().allUsers),
      gameTypeKey_(app.store().key("gameType")),
      turnForKey_(app.store().key("turnFor")),
      numOfPlayersKey_(app.store().key("numOfPlayers")),
      diceScoreKey_(app.store().key("diceScore")),
      send_(std::move(send)),
      playStart_(std::move(playStart)) {}

MatchMessageProtocol::~MatchMessageProtocol() = default;

// Everything derived from the identity is renewed with it: the plainness flag at once, the check
// on the next call of check(). Changing self_ alone would leave the check judging by the former
// name.
void MatchMessageProtocol::setSelf(Self self) {
    self_ = std::move(self);
    selfPlain_ = PlainText::isPlain(self_.username) && PlainText::isPlain(self_.deviceId);
    sent_.clear();  // sent under the old name
    check_.reset();  // it knows the own id
}

// The found controller is cached, since most messages need it. A search runs again after a scene
// load, when the object is inactive, or when the last search found nothing.
PlaySceneController* MatchMessageProtocol::controller() const {
    engine::Scene* scene = app_.scene();
    if (!scene) return nullptr;
    const int load = app_.scenes().loads();
    // The order of the tests matters: the load count is compared before the cached pointer is
    // used, so a controller left from an earlier scene is never dereferenced.
    if (!controller_ || load != controllerLoad_ || !controller_->gameObject().activeInHierarchy()) {
        controller_ = scene->findObjectOfType<PlaySceneController>();
        controllerLoad_ = load;
    }
    return controller_;
}

// One check serves one controller and keeps its state between messages. Another controller, as
// after a scene load, gets a new one.
PeerCommandCheck* MatchMessageProtocol::check(PlaySceneController& c) {
    if (!check_ || &check_->controller() != &c) check_.emplace(c, self_.username);
    return &*check_;
}

// ---------------------------------------------------------------- sending

void MatchMessageProtocol::send(const std::string& text) {
    // Logged before the callback runs, so the text is in the log even when no callback is set.
    logSent(text);
    if (send_) send_(text);
}

// line_ keeps its prefix and its capacity between calls. After "json=abc" it is cut back to the
// five characters of "json=" and the next text is appended, so a long enough buffer is not
// allocated anew.
void MatchMessageProtocol::logSent(std::string_view text) {
    constexpr std::string_view kPrefix = "json=";
    if (line_.size() < kPrefix.size()) line_.assign(kPrefix);
    line_.resize(kPrefix.size());
    app_.log().write(line_.append(text));
}

// A text with a value that is not plain is not remembered. Its echo then takes the long way
// through act, which ignores own rolls, moves and turn changes too, so leaving a text out costs
// time and changes nothing else.
void MatchMessageProtocol::keepSent(const std::string& text, bool plain) {
    if (selfPlain_ && plain) sent_.add(text);
}

// A ring of kKept texts, oldest at first_. When it is full the oldest gives up its place, and
// assign can reuse that string's storage.
void MatchMessageProtocol::SentTexts::add(std::string_view text) {
    if (count_ == kKept) {
        first_ = (first_ + 1) % kKept;
        --count_;
    }
    texts_[(first_ + count_) % kKept].assign(text);
    ++count_;
}

// Looks from the oldest on. A hit removes the text and all older ones: with A, B and C kept,
// taking B moves first_ past B and lowers count_ from 3 to 1, leaving C. A miss changes nothing.
bool MatchMessageProtocol::SentTexts::take(std::string_view text) {
    for (std::size_t i = 0; i < count_; ++i)
        if (texts_[(first_ + i) % kKept] == text) {
            first_ = (first_ + i + 1) % kKept;
            count_ -= i + 1;
            return true;
        }
    return false;
}

std::string MatchMessageProtocol::turnOppositeUserId(const std::string& seat, int players, int position,
                                                     const std::string& own, const std::array<std::string, 3>& ids) {
    // The shared helper returns a view, so the result is copied into a string of its own before
    // the id array can go away.
    return std::string(turnOppositeOf(seat, players, own, [position] { return position; },
                                      [&ids] { return SeatIds{ids[0], ids[1], ids[2]}; }));
}

std::string MatchMessageProtocol::moveOppositeUserId(const std::string& seat, int players, const std::string& own,
                                                     const std::array<std::string, 3>& ids) {
    return std::string(moveOppositeOf(seat, players, own, [&ids] { return SeatIds{ids[0], ids[1], ids[2]}; }));
}

// Not passed to keepSent, unlike the turn messages: act also works on the own profile when it
// comes back, and handle would swallow a remembered echo.
std::string MatchMessageProtocol::SendInitialDataMessage() {
    auto& s = app_.store();
    const std::string text = MatchMessage::initialData(
        self_.username, s.getString("u_f_name"), s.getString("profile_picture"), s.getString("fb_name"),
        s.getString("fb_image"), s.getString("online_login_type"), s.getString("is_fb_pic_updated"), self_.deviceId);
    send(text);
    return text;
}

// This sends and does not start play here. The own message returning from the room goes through
// act, which starts it, so the text must not be remembered as sent.
std::string MatchMessageProtocol::SendStartGameMessage() {
    auto& s = app_.store();
    const std::string text = MatchMessage::startGame(self_.username, s.getString("u_f_name"),
                                                     s.getString("profile_picture"), self_.deviceId);
    send(text);
    return text;
}

// The own place and the seat ids are handed over as functions, so the member search is made with
// three players only and the controller is fetched only for seats that need an id.
std::string_view MatchMessageProtocol::turnOpposite(std::string_view seat) const {
    return turnOppositeOf(
        seat, app_.store().getInt(numOfPlayersKey_), self_.username,
        [this] { return OnlineSeats::localIndex(members_, self_.username); }, [this] { return seatIds(controller()); });
}

bool MatchMessageProtocol::online() const { return GameType::isOnline(app_.store().view(gameTypeKey_)); }

// The returned reference is to turnText_, shared with the turn change and movement messages, so
// the next of those calls overwrites it. Outside an online game the text is empty and nothing is
// sent.
const std::string& MatchMessageProtocol::SendMessageDiecRoll() {
    std::string& text = turnText_;
    text.clear();
    if (!online()) return text;
    auto& s = app_.store();
    const engine::StoreText turnFor = s.view(turnForKey_);
    const std::string_view opposite = turnOpposite(turnFor);
    MatchMessage::diceRoll(text, turnFor, self_.username, opposite, s.getInt(diceScoreKey_), self_.deviceId);
    // Remembered only when the echo would pass act's checks: a roll must name its own sender as
    // the opposite. Any other roll has to go the full way, so that it is dropped and logged as
    // usual.
    keepSent(text, opposite == self_.username && PlainText::isPlain(turnFor));
    send(text);
    return text;
}

// The opposite is worked out for the seat in `user`, not for the store's turnFor.
const std::string& MatchMessageProtocol::SendRealTimeChangeTurnUpdates(const std::string& user) {
    std::string& text = turnText_;
    text.clear();
    if (!online()) return text;
    const std::string_view opposite = turnOpposite(user);
    MatchMessage::turnChange(text, user, self_.username, opposite, self_.deviceId);
    // Here the opposite may be any plain name, since act ignores an own turn change without
    // comparing the two.
    keepSent(text, PlainText::isPlain(user) && PlainText::isPlain(opposite));
    send(text);
    return text;
}

const std::string& MatchMessageProtocol::SendMessagePlayerMovement(const Player& currentPlayer, int steps,
                                                                  const std::string& movement_type) {
    std::string& text = turnText_;
    text.clear();
    if (!online()) return text;
    auto& s = app_.store();
    const engine::StoreText turnFor = s.view(turnForKey_);
    // A move names its opposite by the movement rule, not the turn rule, and the two differ with
    // three players.
    const std::string_view opposite =
        moveOppositeOf(turnFor, s.getInt(numOfPlayersKey_), self_.username, [this] { return seatIds(controller()); });
    MatchMessage::movement(text, movement_type, turnFor, self_.username, opposite, steps, currentPlayer.name);
    const Type type = MatchMessage::typeOf(movement_type);
    // The conditions mirror what act asks of a move: one of the two movement types, the sender as
    // opposite, and a name that yields a token number. A text failing one of them is left to the
    // full path.
    keepSent(text, (type == Type::initialMovement || type == Type::stepMovement) && opposite == self_.username &&
                       Seats::tokenIndex(currentPlayer.name) != 0 && PlainText::isPlain(turnFor));
    send(text);
    return text;
}

std::string MatchMessageProtocol::SendWinnerModalRealTimeMessage(const std::string& user) {
    if (!online()) return {};
    const std::string text = MatchMessage::winnerModal(user, self_.username, turnOpposite(user), self_.deviceId);
    logSent(text);  // built and logged only
    return text;
}

// ---------------------------------------------------------------- receiving

bool MatchMessageProtocol::mustWait() const { return !seated_ || replaying_ || !held_.empty(); }

// A message also waits while older ones are still queued, even if nothing else blocks it, so it
// cannot overtake them.
void MatchMessageProtocol::onMsg(const std::string& sender, const std::string& msgVal) {
    if (mustWait()) {
        hold(sender, msgVal, false);
        return;
    }
    handle(sender, msgVal);
}

// A leave shares the queue with the messages, so one that follows a move takes effect after that
// move has been replayed.
void MatchMessageProtocol::onUserLeft(const std::string& user) {
    // Before seating, a leave frees a place in the room at once.
    if (seated_ && mustWait()) {
        hold(user, std::string_view{}, true);
        return;
    }
    userLeft(user);
}

void MatchMessageProtocol::roomSeated() {
    seated_ = true;
    handleHeld();
}

// To be called when the replay of a peer's move ends. That may be inside gate.move, in which case
// the queue goes on being handled before act has returned.
void MatchMessageProtocol::peerMoveSettled() {
    replaying_ = false;
    handleHeld();
}

// Sender and text share one string, split at senderSize: "ann" and "xyz" become "annxyz" with size
// 3. The buffer handed in may be a used one, whose contents are replaced and whose capacity is
// kept.
MatchMessageProtocol::Event::Event(std::string buffer, std::string_view sender, std::string_view text, bool isLeave)
    : data(std::move(buffer)), senderSize(sender.size()), leave(isLeave) {
    data.reserve(sender.size() + text.size());
    data.assign(sender).append(text);
}

// The event outlives this call, so both views are copied, into a spare buffer where one is left
// over.
void MatchMessageProtocol::hold(std::string_view sender, std::string_view text, bool leave) {
    std::string buffer;
    if (!spare_.empty()) {
        buffer = std::move(spare_.back());
        spare_.pop_back();
    }
    held_.push(Event(std::move(buffer), sender, text, leave));
}

void MatchMessageProtocol::handleHeld() {
    // An event handled may settle a move and so handle the ones after it from inside: each is
    // taken out of the queue first.
    constexpr std::size_t kSpare = 8;
    // The conditions are tested again after each event: a peer's move raises replaying_, and the
    // remaining events then stay queued until it settles.
    while (seated_ && !replaying_ && !held_.empty()) {
        Event event = held_.take();
        handle(event);
        // At most eight buffers are kept for reuse, so a long backlog does not hold on to its
        // memory after it has been worked off.
        if (spare_.size() < kSpare) spare_.push_back(std::move(event.data));
    }
}

void MatchMessageProtocol::handle(const Event& event) {
    if (event.leave) userLeft(std::string(event.sender()));
    else handle(event.sender(), event.text());
}

// Without a match in the scene a leave has no effect here. If it passed the turn on, the check is
// told as well, because no turn change message went through it.
void MatchMessageProtocol::userLeft(const std::string& user) {
    PlaySceneController* c = controller();
    if (!c) return;
    OnlineLeaves leaves(*c);
    leaves.onUserLeft(user);
    if (leaves.passedTurn()) check(*c)->leaverPassedOn();
}

// Returns nothing, so that a caller can log and leave in one statement. A text of 300 bytes is
// logged whole, while one of 301 is cut to 300 and followed by "...".
void MatchMessageProtocol::drop(std::string_view why, std::string_view msgVal) {
    // A peer's text is logged up to a length, so an oversized one cannot flood the log.
    constexpr size_t kShown = 300;
    std::string line = "onMsg: dropped, ";
    line.append(why).append(": ").append(msgVal.substr(0, kShown));
    if (msgVal.size() > kShown) line.append("...");
    app_.log().write(line);
}

void MatchMessageProtocol::handle(std::string_view sender, std::string_view msgVal) {
    // The sender is compared first, so a member repeating one of our texts cannot use up the
    // remembered copy.
    if (OnlineSeats::sameId(sender, self_.username) && sent_.take(msgVal)) {
        // An own roll, move or turn change back from the room, as sent: it would pass the
        // checks below up to the match's presence and end there.
        PlaySceneController* c = controller();
        if (!c) return drop("no match here", msgVal);
        // Called for its effect alone: it creates or renews the check for this controller, as the
        // full path would have done at this point.
        check(*c);
        return;
    }
    MatchMessage::Built built;
    // Its keys are the type's and perhaps "device_id": no "sender" beside them.
    if (MatchMessage::readBuilt(msgVal, built)) act(sender, msgVal, built, std::nullopt);
    else handleParsed(sender, msgVal);
}

// The general way in, for texts the quick reader does not accept. Each key of the type must be
// present, so act can rely on every value being filled.
void MatchMessageProtocol::handleParsed(std::string_view sender, std::string_view msgVal) {
    const MatchMessage::Parsed m = MatchMessage::parse(msgVal);
    if (!m.ok()) return drop(m.error, msgVal);
    const auto typeField = m.fields.find("message_type");
    if (!typeField) return drop("no \"message_type\"", msgVal);
    MatchMessage::Built built;
    built.typeName = *typeField;
    built.type = MatchMessage::typeOf(built.typeName);
    const auto keys = MatchMessage::keysOf(built.type);
    if (keys.empty()) return drop("an unknown message type", msgVal);
    // Each key looked for first where the builders put it, after "message_type".
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto value = m.fields.find(keys[i], i + 1);
        if (!value) return drop("no \"" + std::string(keys[i]) + "\"", msgVal);
        built.values[i] = *value;
    }
    // A "sender" field is passed on even when the type does not list it, so act can hold it
    // against the room's sender there too.
    act(sender, msgVal, built, m.fields.find("sender"));
}

// The tests run from the general to the particular: the claimed sender, the presence of a match,
// membership, whom a roll or move is about, then the rules of the type. A failed test ends in drop
// before the type's own action.
void MatchMessageProtocol::act(std::string_view sender, std::string_view msgVal, const MatchMessage::Built& built,
                               std::optional<std::string_view> senderOutsideKeys) {
    const Type type = built.type;
    const std::string_view typeName = built.typeName;
    const auto& values = built.values;
    const Layout& at = kLayouts[static_cast<std::size_t>(type)];
    // A type without the key yields an empty text in place of an index below zero.
    auto valueAt = [&values](int i) { return i < 0 ? std::string_view{} : values[static_cast<std::size_t>(i)]; };
    const std::optional<std::string_view> senderField =
        at.sender >= 0 ? std::optional<std::string_view>(valueAt(at.sender)) : senderOutsideKeys;
    // The sender named by the room is the one that counts: a text claiming "amy" but delivered
    // from "bob" is dropped. A text without the field passes this test.
    if (senderField && *senderField != sender) return drop("a sender other than the room's", msgVal);
    const std::string_view opposite = valueAt(at.opposite);

    PlaySceneController* c = controller();
    if (!c) return drop("no match here", msgVal);
    PeerCommandCheck& gate = *check(*c);
    const PeerCommandCheck::Place from = gate.placeOf(sender);
    if (!from.member) return drop("from no member of the room", msgVal);

    const bool isMove = type == Type::initialMovement || type == Type::stepMovement;
    // Each device writes its own name for its own seat 1, so when "ann" rolls, the text names
    // "ann" as opposite and matches the room's sender.
    if ((type == Type::diceRoll || isMove) && opposite != sender)
        return drop("a roll or move about another member", msgVal);

    switch (type) {
        case Type::initialData:
            // Every key it reads is one of the type's.
            return initialData(*c, from, [&values](const char* key) {
                const int i = indexOf(MatchMessage::keysOf(Type::initialData), key);
                return i < 0 ? std::string_view{} : values[static_cast<std::size_t>(i)];
            });
        case Type::startGame:
            // The flag is raised in initialData once the needed profiles have arrived, so a start
            // that comes earlier is dropped and not kept for later.
            if (!c->isOpenGamePlay) return drop("before every opponent's profile", msgVal);
            if (playStart_.startPlayingGame) playStart_.startPlayingGame(*c);
            return;
        case Type::diceRoll: {
            const auto score = decimalInteger(valueAt(at.diceScore));
            if (!score) return drop("a \"diceScore\" that is no integer", msgVal);
            if (from.own) return;  // the own roll, back from the room
            // The check returns an empty text when it accepts the roll, otherwise the reason for
            // the log. changeTurn and move answer in the same way.
            if (std::string why = gate.roll(from, *score); !why.empty()) return drop(why, msgVal);
            return;
        }
        case Type::turnChange:
            // The own change, back from the room: applied when it was sent, and by now perhaps
            // followed by a roll or a later change that it must not undo.
            if (from.own) return;
            if (std::string why = gate.changeTurn(from, opposite); !why.empty()) return drop(why, msgVal);
            // Stored before updateTurn runs, so that the mark is already in place during the
            // update.
            app_.store().setString(c->keys().isUpdateTurnCalledFromTurnChange, "true");
            c->updateTurn();
            return;
        case Type::initialMovement:
        case Type::stepMovement: {
            const auto steps = decimalInteger(valueAt(at.steps));
            if (!steps) return drop("\"steps\" that are no integer", msgVal);
            const int index = Seats::tokenIndex(valueAt(at.token));
            if (index == 0) return drop("no token name", msgVal);
            if (from.own) return;  // the own move, back from the room
            // Leaving the base takes no step count, yet "steps" must still have been an integer to
            // get this far.
            const TokenMove move = type == Type::initialMovement ? TokenMove::outOfBase() : TokenMove::walk(*steps);
            // The sender's token K is token K of the quadrant its seat has here.
            // Set first: a move that settles at once reports it from inside.
            replaying_ = true;
            // Brings the token number into 1 to 4: index 7 becomes (7 - 1) % 4 + 1 = 3, the third
            // token of the sender's quadrant.
            if (std::string why = gate.move(from, (index - 1) % 4 + 1, move); !why.empty()) {
                // A refused move must lower the flag here. Left up, it would make mustWait queue
                // every later message.
                replaying_ = false;
                return drop(why, msgVal);
            }
            return;
        }
        case Type::winnerModal:
        case Type::winningUser1:
        case Type::unknown:
            break;
    }
    // "winner_modal" and "winning_user1": each device finds the winners by itself.
    app_.log().write(std::string("onMsg: ").append(typeName).append(" from ").append(sender).append(" not acted on"));
}

// Runs for each profile, the own one included: it shows the profile, stores it under the sender's
// seat, then tests whether all needed seats are filled. isOpenGamePlay is only ever raised here,
// so the order in which profiles arrive does not matter.
void MatchMessageProtocol::initialData(PlaySceneController& c, const PeerCommandCheck::Place& from,
                                       const std::function<std::string_view(const char*)>& get) {
    auto& s = app_.store();
    const int n = s.getInt("numOfPlayers");
    const std::string gameType = s.getString("gameType");
    const std::string name(get("u_f_name"));
    const std::string texture = c.getTextureToLoad(std::string(get("profile_picture")));

    // Seat 1 shows the local player at every profile.
    showTexture(c.diceProfleImageUser1, c.getTextureToLoad(s.getString("profile_picture")));
    showText(c.headingPlayer1, s.getString("u_f_name"));

    const int seat = from.seat;
    // A sender at another seat fills no slot, but the test for completeness below still runs.
    if (seat >= 2 && seat <= 4) {
        const int i = seat - 2;
        // These tables cover all four seats and start at seat 1, so seat 3 is index 2 here and
        // index 1 in the tables for remote seats.
        showTexture(c.*fields::kProfileImages[seat - 1], texture);
        showText(c.*fields::kHeadings[seat - 1], name);
        c.*kInitialDataSet[i] = true;
        c.*kFbImage[i] = get("fb_image");
        c.*kName[i] = name;
        c.*kProfilePic[i] = get("profile_picture");
        c.*kFbName[i] = get("fb_name");
        c.*kLoginType[i] = get("online_login_type");
        c.*kFbPicUpdated[i] = get("is_fb_pic_updated");
        WaitingModalController* screen = nullptr;
        if (gameType == "PWF") screen = c.scene().findObjectOfType<WaitingModalControllerPWF>();
        else if (gameType == "OMP") screen = c.scene().findObjectOfType<WaitingModalControllerOMP>();
        if (screen)
            fillSlot(*screen, seat, name, texture, c.*kLoginType[i], c.*kFbName[i], c.*kFbImage[i], c.*kFbPicUpdated[i]);
    }

    if (n == 2) {
        // With two players the opponent sits at seat 3, so that profile alone is enough.
        if (c.isUser3InitialDataSet) c.isOpenGamePlay = true;
    } else if (n == 4) {
        if (c.isUser2InitialDataSet && c.isUser3InitialDataSet && c.isUser4InitialDataSet) c.isOpenGamePlay = true;
    } else if (n == 3) {
        // The seat no member sits at, by the own place among the first three members.
        const int p = OnlineSeats::localIndex(members_, self_.username);
        // For example, the second member (p = 1) has nobody at seat 3: that seat's dice container
        // and four tokens are hidden, and seats 2 and 4 must have sent their profiles. Hiding them
        // again at the next profile changes nothing.
        const int empty = p == 0 ? 4 : p == 1 ? 3 : 2;
        if (auto* container = c.diceContainer(empty)) container->setActive(false);
        for (int m = 1; m <= 4; ++m)
            if (auto* b = c.tokenButton(empty, m)) b->gameObject().setActive(false);
        bool complete = true;
        for (int other = 2; other <= 4; ++other)
            if (other != empty && !(c.*kInitialDataSet[other - 2])) complete = false;
        if (complete) c.isOpenGamePlay = true;
    }

    // Called off before play: the profile is shown, nobody is found any more.
    if (!c.isOpenGamePlay || c.isMatchCalledOff) return;
    // Both kinds of game show the players as found, but only "OMP" also starts the delay before
    // play from here. With "PWF" play waits for a "start_game" message.
    if (gameType == "PWF") {
        if (auto* screen = c.scene().findObjectOfType<WaitingModalControllerPWF>()) screen->enablePlayersFound();
    } else if (gameType == "OMP") {
        if (auto* screen = c.scene().findObjectOfType<WaitingModalControllerOMP>()) screen->enablePlayersFound();
        if (playStart_.startDelayBeforePlayingGame) playStart_.startDelayBeforePlayingGame(c);
    }
}

}  // namespace game
