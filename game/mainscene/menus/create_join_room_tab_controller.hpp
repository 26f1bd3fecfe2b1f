#pragma once
#include <cstdint>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

class PanelOpener;

// The friends' create/join-room panel: the create tab with the stake and the prize, the join
// tab with the room-code field. It writes "pwfGameType", "betAmount", "betAmountNumber" and
// "roomCode" and hands over to the navigator's PlayGamePWF.
class CreateJoinRoomTabController : public engine::Behaviour {
public:
    // Set in the scene.
    engine::GameObject* CreateRoomTab = nullptr;  // tagged "createRoom"
    engine::GameObject* JoinRoomTab = nullptr;    // tagged "joinRoom"
    engine::GameObject* CreateRoomContainer = nullptr;
    engine::GameObject* JoinRoomContainer = nullptr;
    engine::GameObject* EntryAmountText = nullptr;   // the stake
    engine::GameObject* WinnerAmountText = nullptr;  // the prize
    engine::GameObject* roomCodeText = nullptr;      // holds the room-code InputField
    PanelOpener* panelOpener = nullptr;  // found when first active
    int32_t betAmountDeduction2P = 0;
    int32_t betAmountDeduction3P = 0;
    int32_t betAmountDeduction4P = 0;

    // The deduction copies, the create tab at stake 100, and a press of the create tab.
    void awake() override;
    // The pressed tab by its tag: "createRoom" or "joinRoom"; any other tag does nothing.
    // The stake stays as it is.
    void selectTab(engine::GameObject& tab);
    // Stake 100 at position 0, "pwfGameType" = "createRoom", the create tab selected.
    void resetBetAmount();
    // The typed code, untrimmed, into "roomCode" and on to PlayGamePWF; an empty one is refused.
    void joinRoom();

private:
    void showTab(bool create);  // the selected tab is the non-interactable one
};

}  // namespace game
