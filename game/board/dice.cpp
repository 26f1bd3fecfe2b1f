/*
 * Animates a die and settles its result, for a local roll or for the replay of a peer's. A click
 * goes through MatchBoard::enterRoll, and the match starts the routine through the MatchDie
 * interface. The local routine draws the result, stores it and then calls rollEnded; the replay is
 * given its score and only shows it. Both use up the seat's first-turn flag and expect a seat from
 * 1 to 4.
 */
#include "game/board/dice.hpp"

#include <string_view>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/key_value_store.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "game/match/match_board.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/seats.hpp"

namespace game {

namespace {

constexpr int kFrames = 12;
constexpr float kLocalFrame = 0.055f;
constexpr float kReplayFrame = 0.07f;
constexpr int kAllFaces[] = {1, 2, 3, 4, 5, 6};
constexpr int kNoSix[] = {1, 2, 3, 4, 5};
constexpr std::string_view kDiceTags[4] = {"diceUser1", "diceUser2", "diceUser3", "diceUser4"};
const std::string kRollClip = "Audio/dicesound1";

// Grows and shrinks the die over the twelve frames: frames 0 to 3 at 1.2, 4 to 7 at 1.5, 8 and 9
// at 1.2, the last two at 1.
float localScale(int k) { return k < 4 ? 1.2f : k < 8 ? 1.5f : k < 10 ? 1.2f : 1.0f; }
// Ends at 1.2, so the replay must set the scale back to 1 itself.
float replayScale(int k) { return k < 4 ? 1.2f : k < 8 ? 1.5f : 1.2f; }

std::vector<std::string> pathsIn(const engine::Resources& resources, const std::string& folder) {
    std::vector<std::string> out;
    for (const auto* r : resources.loadAll(folder)) out.push_back(r->path);
    return out;
}

}  // namespace

const MatchKeys& Dice::keys() const {
    if (!keys_) keys_ = &MatchKeys::of(app());
    return *keys_;
}

void Dice::start() {
    // Without its button the die loads no faces, and showFace then clears the image instead of
    // indexing an empty list.
    if (!button1) return;
    rend = button1->gameObject().get<engine::Image>();
    diceSides = pathsIn(app().resources(), "DiceSides/");
    diceSides2 = pathsIn(app().resources(), "Numbers/");
    if (rend) showFace(*rend, diceSides2, 0);
}

void Dice::StartRoll(engine::GameObject& diceUser) {
    int seat = 0;
    for (int n = 1; n <= 4; ++n)
        if (diceUser.tag() == kDiceTags[n - 1]) seat = n;
    // The board decides whether and how the roll starts; the seat stays 0 when no tag matches.
    if (auto* board = scene().findObjectOfType<MatchBoard>()) board->enterRoll(seat, Origin::LocalUser);
}

void Dice::roll(int seat, Origin origin) { startRoutine(RollTheDiceNew(seat, origin), "RollTheDiceNew"); }

void Dice::replay(int seat, int score) {
    auto* controller = scene().findObjectOfType<PlaySceneController>();
    // The routine's first step clears the timer's bars; a die whose object is inactive runs none.
    const bool runs = gameObject().activeInHierarchy();
    startRoutine(RollTheDiceRealTimeNew(score, seat, controller), "RollTheDiceRealTimeNew");
    if (controller && !runs) controller->clearAutoMoveTimerBars();
}

void Dice::showFace(engine::Image& image, const std::vector<std::string>& faces, int index) {
    if (index >= 0 && index < static_cast<int>(faces.size())) image.sprite = faces[index];
    else image.sprite.clear();
}

std::array<engine::GameObject*, 4> Dice::findDice() const {
    std::array<engine::GameObject*, 4> out{};
    for (int n = 0; n < 4; ++n) out[n] = scene().findWithTag(kDiceTags[n]);
    return out;
}

// Takes the dice from the controller's own buttons, leaving null for a missing or inactive one, so
// slot n - 1 still belongs to seat n.
std::array<engine::GameObject*, 4> Dice::boardDice(const PlaySceneController* controller) const {
    if (!controller) return findDice();
    std::array<engine::GameObject*, 4> out{};
    for (int n = 1; n <= 4; ++n)
        if (engine::Button* b = controller->dice(n); b && b->gameObject().activeInHierarchy()) out[n - 1] = &b->gameObject();
    return out;
}

void Dice::playRollSound() {
    // The sound plays only when the stored value is exactly "false"; any other text keeps the die
    // silent.
    if (!store().is(keys().soundMuted, "false")) return;
    if (auto* a = gameObject().get<engine::AudioSource>()) a->playClip(kRollClip);
}

void Dice::stopDiceSounds(const std::array<engine::GameObject*, 4>& dice) const {
    const bool soundOn = store().is(keys().soundMuted, "false");
    if (!soundOn) return;
    for (auto* d : dice)
        if (d)
            if (auto* a = d->get<engine::AudioSource>()) a->stop();
}

void Dice::setScale(engine::Button* button, float s) {
    if (button) button->transform().localScale = {s, s, button->transform().localScale.z};
}

int Dice::rollFrame(int k) {
    setScale(button1, localScale(k));
    int result;
    const auto& score = keys().diceScore;
    // With stored scores 1 and 2 both at 6, the draw comes from the five faces below 6.
    if (store().getInt(score[1]) == 6 && store().getInt(score[2]) == 6)
        result = kNoSix[random().range(0, 5)];
    else
        result = kAllFaces[random().range(0, 6)];
    // The rolling face is a separate draw, so what flickers past does not foretell the result.
    if (rend) showFace(*rend, diceSides, random().range(0, 6));
    return result;
}

engine::Routine Dice::RollTheDiceNew(int seat, Origin origin) {
    auto* board = scene().findObjectOfType<MatchBoard>();
    auto dice = findDice();
    playRollSound();
    if (board) board->rollStarted();
    int result = 1;
    for (int i = 0; i < kFrames; ++i) {
        co_await engine::wait(kLocalFrame);
        // Each frame overwrites the result, so the draw of the twelfth frame counts, about 0.66
        // seconds after the start.
        result = rollFrame(i);
    }
    setScale(button1, 1.0f);
    const engine::StoreKey key = keys().isFirstTurn[seat - 1];
    // A seat's first roll is turned into a 6 whatever was drawn. The flag is set to "no" at the
    // same time, so this happens once per flag.
    if (store().is(key, "yes")) {
        store().setString(key, "no");
        result = 6;
    }
    if (rend) showFace(*rend, diceSides2, result - 1);
    stopDiceSounds(dice);
    // The score must be stored before rollEnded hands over to the match, because a walking token
    // reads its step count from this key.
    store().setInt(keys().diceScore[0], result);
    store().setString(keys().diceType, "none");
    if (auto& observer = app().state<AppState>().onRollEnded) observer(std::string(Seats::name(seat)), result);
    if (board) board->rollEnded(seat, origin);
}

engine::Routine Dice::RollTheDiceRealTimeNew(int realTimeScore, int seat, PlaySceneController* controller) {
    auto dice = boardDice(controller);
    // The seat's die may be another object than this one; the faces still come from this
    // component's lists.
    engine::GameObject* seatDie = dice[seat - 1];
    engine::Button* seatButton = seatDie ? seatDie->get<engine::Button>() : nullptr;
    engine::Image* rend2 = seatDie ? seatDie->get<engine::Image>() : nullptr;
    playRollSound();
    if (controller) {
        // Done before the first wait, so the dice are disabled and the timer display is cleared as
        // soon as the replay starts running.
        controller->disableOnlyAllDices();
        controller->hideTimeOutStripe();
        controller->clearAutoMoveTimerBars();
    }
    for (int i = 0; i < kFrames; ++i) {
        co_await engine::wait(kReplayFrame);
        setScale(seatButton, replayScale(i));
        const int face = random().range(0, 6);
        if (rend2) showFace(*rend2, diceSides, face);
    }
    // Only the flag is used up here; the score stays as the peer sent it.
    if (const engine::StoreKey key = keys().isFirstTurn[seat - 1]; store().is(key, "yes")) store().setString(key, "no");
    stopDiceSounds(dice);
    setScale(seatButton, 1.0f);
    // The score's number face, as a local roll shows it.
    const int shown = realTimeScore >= 1 && realTimeScore <= 6 ? realTimeScore : 1;
    // Faces are stored from index 0, so a score of 4 shows entry 3; a score outside 1 to 6 shows
    // the face for 1.
    if (rend2) showFace(*rend2, diceSides2, shown - 1);
}

}  // namespace game
