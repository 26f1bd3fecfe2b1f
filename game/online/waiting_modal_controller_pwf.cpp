/*
 * Fills the friends' waiting overlay according to the stored "pwfGameType". The base class calls
 * showRoom() during its set-up, and enablePlayersFound() later switches the creator from the
 * waiting notice to the play button, or shows the joiner a heading. Any other stored type gets the
 * room code and nothing more.
 */
#include "game/online/waiting_modal_controller_pwf.hpp"

#include <string>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/online/room_client_statics.hpp"
#include "platform/share/share_sheet.hpp"

namespace game {

namespace {

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void WaitingModalControllerPWF::showRoom() {
    // The room's id as the room client keeps it: the code as typed, white space included.
    setText(RoomCodeVal, app().state<RoomClientStatics>().roomid);
    const std::string stake = std::to_string(store().getInt("betAmount"));
    if (store().is("pwfGameType", "createRoom")) {
        show(ShareButton, true);
        setText(ShareWithHeading, "Share this code with your friends to join the Room");
        show(WaitingForMembers, true);
        // Stays hidden until enablePlayersFound() swaps it with the waiting notice.
        show(PlayGameContainer, false);
        setText(EntryAmount, stake);
    } else if (store().is("pwfGameType", "joinRoom")) {
        show(ShareButton, false);
        setText(ShareWithHeading, "You Have Joined This Room");
        setText(EntryAmount, stake);
    }
}

void WaitingModalControllerPWF::enablePlayersFound() {
    if (store().is("pwfGameType", "createRoom")) {
        show(WaitingForMembers, false);
        show(PlayGameContainer, true);
    } else if (store().is("pwfGameType", "joinRoom")) {
        show(HeadingForJoinRoom, true);
    }
}

void WaitingModalControllerPWF::playGame() {
    if (playSceneController) playSceneController->startGame();
}

// The flag is cleared as soon as share() returns, so it holds off only calls that come in while
// share() runs. The message takes its code from the stored "roomCode", whereas showRoom() displays
// roomid: a change to one does not reach the other.
void WaitingModalControllerPWF::ShareText() {
    if (isProcessing) return;
    isProcessing = true;
    platform::ShareSheet::of(app()).share({"text/plain", "Lets Play Ludo Game",
                                           "Lets Play Game, Join This Room with Code: " + store().getString("roomCode"),
                                           "Share your Room Code"});
    isProcessing = false;
}

}  // namespace game
