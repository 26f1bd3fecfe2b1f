/*
 * Holds the single-or-team choice in shown_ and shows it through ticks and button states. awake
 * finds the objects and stores "single", the first update shows that choice and stores the
 * remaining defaults, and selectCurrentCheckbox changes it. The mode and the count of four go out
 * with each later write, because the other pickers use the same keys.
 */
#include "game/mainscene/menus/local_multiplayer_game_type.hpp"

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/picker_support.hpp"

namespace game {

namespace {
void setInteractable(engine::GameObject* o, bool on) {
    if (!o) return;
    if (auto* b = o->get<engine::Button>()) b->interactable = on;
}
}  // namespace

void LocalMultiplayerGameType::awake() {
    auto& root = gameObject();
    checkImageSingleGameType = findTaggedIn(root, "checkImageSingleGameType");
    checkImageTeamGameType = findTaggedIn(root, "checkImageTeamGameType");
    singleGameTypeButtonImage = findTaggedIn(root, "singleGameTypeButtonImage");
    teamGameTypeButtonImage = findTaggedIn(root, "teamGameTypeButtonImage");
    singleGameTypeText = findTaggedIn(root, "singleGameTypeText");
    teamGameTypeText = findTaggedIn(root, "teamGameTypeText");
    // initializeItems does not write this key, so the default has to be stored here.
    store().setString("singleOrTeamGameType", "single");
}

void LocalMultiplayerGameType::update() {
    if (!isDefaultSet) initializeItems();
}

// Sets shown_ together with the visuals, so the value written later matches the ticks. The text
// objects go through setInteractable too, and one without a Button is left as it is.
void LocalMultiplayerGameType::show(bool single) {
    shown_ = single ? "single" : "team";
    showTick(checkImageSingleGameType, single);
    showTick(checkImageTeamGameType, !single);
    setInteractable(singleGameTypeButtonImage, single);
    setInteractable(singleGameTypeText, single);
    setInteractable(teamGameTypeButtonImage, !single);
    setInteractable(teamGameTypeText, !single);
}

void LocalMultiplayerGameType::initializeItems() {
    show(true);
    isDefaultSet = true;
    store().setString("playingUserColor", "red");
    store().setString("gameType", "vsUser");
    store().setInt("numOfPlayers", 4);
}

void LocalMultiplayerGameType::selectCurrentCheckbox(engine::GameObject& image) {
    // The tag and the stored word differ: "teamsType" calls show(false), which sets shown_ to
    // "team", and that is what gets stored. Any other tag keeps the current choice.
    if (image.tag() == "singleType" || image.tag() == "teamsType") {
        show(image.tag() == "singleType");
        store().setString("singleOrTeamGameType", shown_);
    }
    store().setString("gameType", "vsUser");
    store().setInt("numOfPlayers", 4);
}

// Rewrites choice, mode and count, but not "playingUserColor", which initializeItems sets to red
// just once.
void LocalMultiplayerGameType::writeShownChoice() {
    store().setString("singleOrTeamGameType", shown_);
    store().setString("gameType", "vsUser");
    store().setInt("numOfPlayers", 4);
}

}  // namespace game
