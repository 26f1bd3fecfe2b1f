/*
 * Fills the player slots of a waiting overlay: the own slot from the stored profile, the
 * opponents' slots with random avatars that keep changing until real data arrives. awake() clears
 * the flags, runs the two hooks of the derived screen around the start of one named routine per
 * slot, then lays the slots out by the stored player count. Later the setOppositeUser methods
 * raise a seat flag and go through fillSlot, which stops the slot's routine before it writes
 * picture and name. The derived screens share the routine names and the slot helpers.
 */
#include "game/online/waiting_modal_controller.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/avatar_lookup.hpp"
#include "game/shared/match_room_client.hpp"

namespace game {

namespace {

// The random avatars are drawn from the folder's first twenty textures.
constexpr int kRandomAvatars = 20;

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// Looks for the text in the object's children too, so a heading may be a container. A null object
// or one without a text is skipped.
void WaitingModalController::setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getInChildren<engine::Text>()) t->text = text;
}

void WaitingModalController::setTexture(engine::GameObject* o, const std::string& texture) {
    if (!o) return;
    if (auto* r = o->get<engine::RawImage>()) r->texture = texture;
}

void WaitingModalController::awake() {
    m_orlaxo = scene().findObjectOfType<MatchRoomClient>();
    playSceneController = scene().findObjectOfType<PlaySceneController>();
    // Cleared before the cycles start, because a raised flag ends a cycle at its loop test.
    isUser2InitialDataSet = isUser3InitialDataSet = isUser4InitialDataSet = false;

    startWaiting();

    // The list must be filled before the cycles start: each takes its size once and ends at once
    // if it is empty.
    AvatarImages.clear();
    for (const engine::Resource* r : app().resources().loadAll("Avatars/")) AvatarImages.push_back(r->path);
    for (int slot = 1; slot <= 3; ++slot) startRoutine(animateAvatars(slot), kAvatarCycles[slot - 1]);

    showRoom();

    const std::string picture = store().getString("profile_picture");
    setCurrentUserData(store().getString("u_f_name"),
                       playSceneController ? playSceneController->getTextureToLoad(picture)
                                           : AvatarLookup::getTextureToLoad(app().resources(), picture),
                       "", "", "", "");

    // Any other count leaves the opponent slots as the scene set them.
    const int players = store().getInt("numOfPlayers");
    if (players < 2 || players > 4) return;
    // Slots 1 to 3 in order: two players show slot 2 alone, three show slots 1 and 3, four show
    // all three.
    const bool shown[3] = {players != 2, players != 3, players != 2};
    for (int slot = 1; slot <= 3; ++slot) {
        show(slotImage(slot), shown[slot - 1]);
        show(slotHeading(slot), shown[slot - 1]);
        show(slotOuter(slot), shown[slot - 1]);
    }
}

void WaitingModalController::setCurrentUserData(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                                                const std::string&, const std::string&, const std::string&,
                                                const std::string&) {
    setTexture(MyAccountImage, SpriteToLoad);
    setText(MyAccountImageOuterHeading, user_u_f_name);
}

void WaitingModalController::setOppositeUser1Data(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                                                  const std::string&, const std::string&, const std::string&,
                                                  const std::string&) {
    isUser2InitialDataSet = true;
    fillSlot(1, user_u_f_name, SpriteToLoad);
}

// With two or four players the seat goes straight to slot 2. With three, the slot depends on where
// the local player stands in allUsers; any other count changes nothing.
void WaitingModalController::setOppositeUser2Data(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                                                  const std::string&, const std::string&, const std::string&,
                                                  const std::string&) {
    const int players = store().getInt("numOfPlayers");
    if (players == 2 || players == 4) {
        isUser3InitialDataSet = true;
        fillSlot(2, user_u_f_name, SpriteToLoad);
        return;
    }
    if (players != 3) return;
    // Slot 2 stays hidden with three players: the seat lands in slot 1 or 3 by own position.
    const auto& members = app().state<AppState>().allUsers;
    const std::string me = playSceneController ? playSceneController->myId : std::string();
    // Only position 2 sends the seat to slot 1; position 1 and the remaining positions give slot
    // 3.
    const int position = OnlineSeats::localIndex(members, me);
    if (position == 1) {
        isUser4InitialDataSet = true;
        fillSlot(3, user_u_f_name, SpriteToLoad);
    } else if (position == 2) {
        isUser3InitialDataSet = true;
        fillSlot(1, user_u_f_name, SpriteToLoad);
    } else {
        isUser3InitialDataSet = true;
        fillSlot(3, user_u_f_name, SpriteToLoad);
    }
}

void WaitingModalController::setOppositeUser3Data(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                                                  const std::string&, const std::string&, const std::string&,
                                                  const std::string&) {
    isUser4InitialDataSet = true;
    fillSlot(3, user_u_f_name, SpriteToLoad);
}

// The strangers' screen calls this at its time-out, before it writes the default avatars, which a
// running cycle would replace at its next step.
void WaitingModalController::stopAvatarCycles() {
    for (const char* name : kAvatarCycles) stopRoutine(name);
}

// The cycle is stopped first, so that no random avatar can replace the real one. The slot must be
// 1 to 3, as slot - 1 indexes the routine names.
void WaitingModalController::fillSlot(int slot, const std::string& name, const std::string& texture) {
    stopRoutine(kAvatarCycles[slot - 1]);
    setTexture(slotImage(slot), texture);
    setText(slotHeading(slot), name);
}

engine::Routine WaitingModalController::animateAvatars(int slot) {
    // With 12 textures loaded count is 12, with 50 it is 20, and with none the loop never runs.
    const int count = std::min<int>(kRandomAvatars, static_cast<int>(AvatarImages.size()));
    while (!slotFlag(slot) && count > 0) {
        // The flag is not tested again after the wait, so raising it alone could still let one
        // more random avatar through; fillSlot therefore also stops the routine.
        co_await engine::wait(0.2f);
        setTexture(slotImage(slot), AvatarImages[random().range(0, count)]);
    }
}

// Slots count opponents from 1 and flags count seats from 2, so slot 1 reads the flag of user 2.
// As in the look-ups below, a number other than 1 or 2 means slot 3.
bool WaitingModalController::slotFlag(int slot) const {
    return slot == 1 ? isUser2InitialDataSet : slot == 2 ? isUser3InitialDataSet : isUser4InitialDataSet;
}

engine::GameObject* WaitingModalController::slotImage(int slot) const {
    return slot == 1 ? OppositePlayer1Image : slot == 2 ? OppositePlayer2Image : OppositePlayer3Image;
}

engine::GameObject* WaitingModalController::slotHeading(int slot) const {
    return slot == 1   ? OppositePlayer1ImageHeading
           : slot == 2 ? OppositePlayer2ImageHeading
                       : OppositePlayer3ImageHeading;
}

engine::GameObject* WaitingModalController::slotOuter(int slot) const {
    return slot == 1 ? OppositePlayer1ImageOuter : slot == 2 ? OppositePlayer2ImageOuter : OppositePlayer3ImageOuter;
}

}  // namespace game
