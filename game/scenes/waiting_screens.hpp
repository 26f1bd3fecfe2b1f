#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class PanelOpener2;

// The two waiting overlays' screens: the own and the opponents' slots, the end-state labels,
// and for a friends' room the code, the stake, the share button and the creator's play
// button. `waiting` already holds its back button "WaitingBackButton", `waitingPwf`
// "WaitingPWFBackButton" and "ShareRoomCodeButton".
void buildWaitingScreens(engine::Scene& scene, engine::GameObject& waiting, engine::GameObject& waitingPwf,
                         PanelOpener2& opener);

}  // namespace game
