/*
 * Lights one of three player-count ticks and stores the count, starting from 2 on the first
 * update. The chosen count is also held in shown_, so writeShownChoice can restore it after
 * another picker has written the shared "numOfPlayers" key.
 */
#include "game/mainscene/menus/count_picker.hpp"

#include "engine/key_value_store.hpp"
#include "game/mainscene/menus/picker_support.hpp"

namespace game {

void CountPicker::awake() {
    checkImage2P = findTaggedIn(gameObject(), tickTags_[0]);
    checkImage3P = findTaggedIn(gameObject(), tickTags_[1]);
    checkImage4P = findTaggedIn(gameObject(), tickTags_[2]);
}

void CountPicker::update() {
    if (!isDefaultSet) initializePlayersItems();
}

void CountPicker::show(int count) {
    shown_ = count;
    showTick(checkImage2P, count == 2);
    showTick(checkImage3P, count == 3);
    showTick(checkImage4P, count == 4);
}

void CountPicker::initializePlayersItems() {
    show(2);
    isDefaultSet = true;
    store().setInt("numOfPlayers", 2);
    if (writesNone_) store().setString("singleOrTeamGameType", "none");
}

// Options sit at index 0 to 2 for 2 to 4 players, so "4POMP" matches i = 2 and stores 4. An
// unknown tag writes nothing.
void CountPicker::selectCurrentCheckbox(engine::GameObject& image) {
    for (int i = 0; i < 3; ++i) {
        if (image.tag() != optionTags_[i]) continue;
        show(i + 2);
        store().setInt("numOfPlayers", i + 2);
        return;
    }
}

void CountPicker::writeShownChoice() {
    store().setInt("numOfPlayers", shown_);
    if (writesNone_) store().setString("singleOrTeamGameType", "none");
}

}  // namespace game
