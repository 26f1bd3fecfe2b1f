/*
 * Keeps one of four colour ticks lit and mirrors the choice into the store. The first update
 * selects red; after that selectCurrentCheckbox moves the tick. The picker classes all write the
 * same two keys, so the last write wins, and writeShownChoice puts this picker's own values back
 * from shown_.
 */
#include "game/mainscene/menus/colour_picker.hpp"

#include "engine/key_value_store.hpp"
#include "game/mainscene/menus/picker_support.hpp"

namespace game {

namespace {
// Same order as both tag arrays and the ticks in show(), because one index addresses them all.
constexpr const char* kColours[] = {"red", "blue", "green", "yellow"};
}

void ColourPicker::awake() {
    checkImageRed = findTaggedIn(gameObject(), tickTags_[0]);
    checkImageBlue = findTaggedIn(gameObject(), tickTags_[1]);
    checkImageGreen = findTaggedIn(gameObject(), tickTags_[2]);
    checkImageYellow = findTaggedIn(gameObject(), tickTags_[3]);
}

void ColourPicker::update() {
    if (!isDefaultSet) initializeColorItems();
}

void ColourPicker::show(int index) {
    shown_ = kColours[index];
    engine::GameObject* ticks[] = {checkImageRed, checkImageBlue, checkImageGreen, checkImageYellow};
    for (int i = 0; i < 4; ++i) showTick(ticks[i], i == index);
}

void ColourPicker::initializeColorItems() {
    show(0);
    isDefaultSet = true;
    store().setString("playingUserColor", "red");
    store().setString("gameType", gameType_);
}

// A tag that is no option here leaves tick and colour alone, but the mode is still written.
void ColourPicker::selectCurrentCheckbox(engine::GameObject& image) {
    for (int i = 0; i < 4; ++i) {
        if (image.tag() != optionTags_[i]) continue;
        show(i);
        store().setString("playingUserColor", kColours[i]);
        break;
    }
    store().setString("gameType", gameType_);
}

void ColourPicker::writeShownChoice() {
    store().setString("playingUserColor", shown_);
    store().setString("gameType", gameType_);
}

}  // namespace game
