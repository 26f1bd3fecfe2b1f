#pragma once
#include "game/match/waiting_screen_pwf.hpp"
#include "game/online/waiting_modal_controller.hpp"

namespace game {

// The friends' waiting screen (overlay WaitingModalPanelPWF): the room code with its share
// button and, once everyone is known, the creator's play button or the joiner's label.
class WaitingModalControllerPWF : public WaitingModalController, public WaitingScreenPWF {
public:
    engine::GameObject* RoomCodeVal = nullptr;
    engine::GameObject* PlayGameContainer = nullptr;
    engine::GameObject* WaitingForMembers = nullptr;
    engine::GameObject* ShareButton = nullptr;
    engine::GameObject* ShareWithHeading = nullptr;
    engine::GameObject* HeadingForJoinRoom = nullptr;
    engine::GameObject* EntryAmount = nullptr;
    bool isProcessing = false;

    void enablePlayersFound() override;
    // The creator's play button: the "start_game" message.
    void playGame() override;
    // Shares the room code, unless a share is in progress.
    void ShareText() override;

protected:
    void showRoom() override;
};

}  // namespace game
