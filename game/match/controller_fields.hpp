// Member tables of the controller's field families (generated from the field names).
#pragma once
#include "game/match/play_scene_controller.hpp"

namespace game::fields {

using C = PlaySceneController;

struct MarkerFields {
    engine::GameObject* C::*panel;
    float C::*x;
    float C::*y;
};

// Marker kinds in declaration order.
enum Marker { StartPoint, StartToNextPoint, SafePoint, EntryArrowPoint, EntryCornerPoint, Line1TopPoint, Line1BottomPoint, Line2TopPoint, Line2BottomPoint, Line3TopPoint, Line3BottomPoint, EntrySecondPoint, EntryThirdPoint, EntryFourthPoint, EntryFifthPoint, kMarkerKinds };

constexpr MarkerFields kMarkers[kMarkerKinds][4] = {
    {{&C::q1StartPointPanel, &C::q1StartPointX, &C::q1StartPointY}, {&C::q2StartPointPanel, &C::q2StartPointX, &C::q2StartPointY}, {&C::q3StartPointPanel, &C::q3StartPointX, &C::q3StartPointY}, {&C::q4StartPointPanel, &C::q4StartPointX, &C::q4StartPointY}},
    {{&C::q1StartToNextPointPanel, &C::q1StartToNextPointX, &C::q1StartToNextPointY}, {&C::q2StartToNextPointPanel, &C::q2StartToNextPointX, &C::q2StartToNextPointY}, {&C::q3StartToNextPointPanel, &C::q3StartToNextPointX, &C::q3StartToNextPointY}, {&C::q4StartToNextPointPanel, &C::q4StartToNextPointX, &C::q4StartToNextPointY}},
    {{&C::q1SafePointPanel, &C::q1SafePointX, &C::q1SafePointY}, {&C::q2SafePointPanel, &C::q2SafePointX, &C::q2SafePointY}, {&C::q3SafePointPanel, &C::q3SafePointX, &C::q3SafePointY}, {&C::q4SafePointPanel, &C::q4SafePointX, &C::q4SafePointY}},
    {{&C::q1EntryArrowPointPanel, &C::q1EntryArrowPointX, &C::q1EntryArrowPointY}, {&C::q2EntryArrowPointPanel, &C::q2EntryArrowPointX, &C::q2EntryArrowPointY}, {&C::q3EntryArrowPointPanel, &C::q3EntryArrowPointX, &C::q3EntryArrowPointY}, {&C::q4EntryArrowPointPanel, &C::q4EntryArrowPointX, &C::q4EntryArrowPointY}},
    {{&C::q1EntryCornerPointPanel, &C::q1EntryCornerPointX, &C::q1EntryCornerPointY}, {&C::q2EntryCornerPointPanel, &C::q2EntryCornerPointX, &C::q2EntryCornerPointY}, {&C::q3EntryCornerPointPanel, &C::q3EntryCornerPointX, &C::q3EntryCornerPointY}, {&C::q4EntryCornerPointPanel, &C::q4EntryCornerPointX, &C::q4EntryCornerPointY}},
    {{&C::q1Line1TopPointPanel, &C::q1Line1TopPointX, &C::q1Line1TopPointY}, {&C::q2Line1TopPointPanel, &C::q2Line1TopPointX, &C::q2Line1TopPointY}, {&C::q3Line1TopPointPanel, &C::q3Line1TopPointX, &C::q3Line1TopPointY}, {&C::q4Line1TopPointPanel, &C::q4Line1TopPointX, &C::q4Line1TopPointY}},
    {{&C::q1Line1BottomPointPanel, &C::q1Line1BottomPointX, &C::q1Line1BottomPointY}, {&C::q2Line1BottomPointPanel, &C::q2Line1BottomPointX, &C::q2Line1BottomPointY}, {&C::q3Line1BottomPointPanel, &C::q3Line1BottomPointX, &C::q3Line1BottomPointY}, {&C::q4Line1BottomPointPanel, &C::q4Line1BottomPointX, &C::q4Line1BottomPointY}},
    {{&C::q1Line2TopPointPanel, &C::q1Line2TopPointX, &C::q1Line2TopPointY}, {&C::q2Line2TopPointPanel, &C::q2Line2TopPointX, &C::q2Line2TopPointY}, {&C::q3Line2TopPointPanel, &C::q3Line2TopPointX, &C::q3Line2TopPointY}, {&C::q4Line2TopPointPanel, &C::q4Line2TopPointX, &C::q4Line2TopPointY}},
    {{&C::q1Line2BottomPointPanel, &C::q1Line2BottomPointX, &C::q1Line2BottomPointY}, {&C::q2Line2BottomPointPanel, &C::q2Line2BottomPointX, &C::q2Line2BottomPointY}, {&C::q3Line2BottomPointPanel, &C::q3Line2BottomPointX, &C::q3Line2BottomPointY}, {&C::q4Line2BottomPointPanel, &C::q4Line2BottomPointX, &C::q4Line2BottomPointY}},
    {{&C::q1Line3TopPointPanel, &C::q1Line3TopPointX, &C::q1Line3TopPointY}, {&C::q2Line3TopPointPanel, &C::q2Line3TopPointX, &C::q2Line3TopPointY}, {&C::q3Line3TopPointPanel, &C::q3Line3TopPointX, &C::q3Line3TopPointY}, {&C::q4Line3TopPointPanel, &C::q4Line3TopPointX, &C::q4Line3TopPointY}},
    {{&C::q1Line3BottomPointPanel, &C::q1Line3BottomPointX, &C::q1Line3BottomPointY}, {&C::q2Line3BottomPointPanel, &C::q2Line3BottomPointX, &C::q2Line3BottomPointY}, {&C::q3Line3BottomPointPanel, &C::q3Line3BottomPointX, &C::q3Line3BottomPointY}, {&C::q4Line3BottomPointPanel, &C::q4Line3BottomPointX, &C::q4Line3BottomPointY}},
    {{&C::q1EntrySecondPointPanel, &C::q1EntrySecondPointX, &C::q1EntrySecondPointY}, {&C::q2EntrySecondPointPanel, &C::q2EntrySecondPointX, &C::q2EntrySecondPointY}, {&C::q3EntrySecondPointPanel, &C::q3EntrySecondPointX, &C::q3EntrySecondPointY}, {&C::q4EntrySecondPointPanel, &C::q4EntrySecondPointX, &C::q4EntrySecondPointY}},
    {{&C::q1EntryThirdPointPanel, &C::q1EntryThirdPointX, &C::q1EntryThirdPointY}, {&C::q2EntryThirdPointPanel, &C::q2EntryThirdPointX, &C::q2EntryThirdPointY}, {&C::q3EntryThirdPointPanel, &C::q3EntryThirdPointX, &C::q3EntryThirdPointY}, {&C::q4EntryThirdPointPanel, &C::q4EntryThirdPointX, &C::q4EntryThirdPointY}},
    {{&C::q1EntryFourthPointPanel, &C::q1EntryFourthPointX, &C::q1EntryFourthPointY}, {&C::q2EntryFourthPointPanel, &C::q2EntryFourthPointX, &C::q2EntryFourthPointY}, {&C::q3EntryFourthPointPanel, &C::q3EntryFourthPointX, &C::q3EntryFourthPointY}, {&C::q4EntryFourthPointPanel, &C::q4EntryFourthPointX, &C::q4EntryFourthPointY}},
    {{&C::q1EntryFifthPointPanel, &C::q1EntryFifthPointX, &C::q1EntryFifthPointY}, {&C::q2EntryFifthPointPanel, &C::q2EntryFifthPointX, &C::q2EntryFifthPointY}, {&C::q3EntryFifthPointPanel, &C::q3EntryFifthPointX, &C::q3EntryFifthPointY}, {&C::q4EntryFifthPointPanel, &C::q4EntryFifthPointX, &C::q4EntryFifthPointY}},
};

constexpr engine::Button* C::*kTokenButtons[4][4] = {{&C::buttonq1player1, &C::buttonq1player2, &C::buttonq1player3, &C::buttonq1player4}, {&C::buttonq2player1, &C::buttonq2player2, &C::buttonq2player3, &C::buttonq2player4}, {&C::buttonq3player1, &C::buttonq3player2, &C::buttonq3player3, &C::buttonq3player4}, {&C::buttonq4player1, &C::buttonq4player2, &C::buttonq4player3, &C::buttonq4player4}};
constexpr engine::GameObject* C::*kTokenObjects[4][4] = {{&C::q1player1Object, &C::q1player2Object, &C::q1player3Object, &C::q1player4Object}, {&C::q2player1Object, &C::q2player2Object, &C::q2player3Object, &C::q2player4Object}, {&C::q3player1Object, &C::q3player2Object, &C::q3player3Object, &C::q3player4Object}, {&C::q4player1Object, &C::q4player2Object, &C::q4player3Object, &C::q4player4Object}};
constexpr engine::Image* C::*kTokenImages[4][4] = {{&C::imageq1player1, &C::imageq1player2, &C::imageq1player3, &C::imageq1player4}, {&C::imageq2player1, &C::imageq2player2, &C::imageq2player3, &C::imageq2player4}, {&C::imageq3player1, &C::imageq3player2, &C::imageq3player3, &C::imageq3player4}, {&C::imageq4player1, &C::imageq4player2, &C::imageq4player3, &C::imageq4player4}};
constexpr std::shared_ptr<Player> C::*kTokenRecords[4][4] = {{&C::q1player1, &C::q1player2, &C::q1player3, &C::q1player4}, {&C::q2player1, &C::q2player2, &C::q2player3, &C::q2player4}, {&C::q3player1, &C::q3player2, &C::q3player3, &C::q3player4}, {&C::q4player1, &C::q4player2, &C::q4player3, &C::q4player4}};
constexpr engine::GameObject* C::*kCircles[4][4] = {{&C::q1Player1CircleImage, &C::q1Player2CircleImage, &C::q1Player3CircleImage, &C::q1Player4CircleImage}, {&C::q2Player1CircleImage, &C::q2Player2CircleImage, &C::q2Player3CircleImage, &C::q2Player4CircleImage}, {&C::q3Player1CircleImage, &C::q3Player2CircleImage, &C::q3Player3CircleImage, &C::q3Player4CircleImage}, {&C::q4Player1CircleImage, &C::q4Player2CircleImage, &C::q4Player3CircleImage, &C::q4Player4CircleImage}};
constexpr float C::*kInitialX[4][4] = {{&C::q1player1InitialPositionX, &C::q1player2InitialPositionX, &C::q1player3InitialPositionX, &C::q1player4InitialPositionX}, {&C::q2player1InitialPositionX, &C::q2player2InitialPositionX, &C::q2player3InitialPositionX, &C::q2player4InitialPositionX}, {&C::q3player1InitialPositionX, &C::q3player2InitialPositionX, &C::q3player3InitialPositionX, &C::q3player4InitialPositionX}, {&C::q4player1InitialPositionX, &C::q4player2InitialPositionX, &C::q4player3InitialPositionX, &C::q4player4InitialPositionX}};
constexpr float C::*kInitialY[4][4] = {{&C::q1player1InitialPositionY, &C::q1player2InitialPositionY, &C::q1player3InitialPositionY, &C::q1player4InitialPositionY}, {&C::q2player1InitialPositionY, &C::q2player2InitialPositionY, &C::q2player3InitialPositionY, &C::q2player4InitialPositionY}, {&C::q3player1InitialPositionY, &C::q3player2InitialPositionY, &C::q3player3InitialPositionY, &C::q3player4InitialPositionY}, {&C::q4player1InitialPositionY, &C::q4player2InitialPositionY, &C::q4player3InitialPositionY, &C::q4player4InitialPositionY}};
constexpr HitRect C::*kHomeRects[4][5] = {{&C::q1EntrySecondPointRect, &C::q1EntryThirdPointRect, &C::q1EntryFourthPointRect, &C::q1EntryFifthPointRect, &C::q1EntryCornerPointRect},
    {&C::q2EntrySecondPointRect, &C::q2EntryThirdPointRect, &C::q2EntryFourthPointRect, &C::q2EntryFifthPointRect, &C::q2EntryCornerPointRect},
    {&C::q3EntrySecondPointRect, &C::q3EntryThirdPointRect, &C::q3EntryFourthPointRect, &C::q3EntryFifthPointRect, &C::q3EntryCornerPointRect},
    {&C::q4EntrySecondPointRect, &C::q4EntryThirdPointRect, &C::q4EntryFourthPointRect, &C::q4EntryFifthPointRect, &C::q4EntryCornerPointRect}};
constexpr HitRect C::*kArrowRects[4] = {&C::q1EntryArrowPointRect, &C::q2EntryArrowPointRect, &C::q3EntryArrowPointRect, &C::q4EntryArrowPointRect};

constexpr engine::Button* C::*kDice[4] = {&C::DiceUser1, &C::DiceUser2, &C::DiceUser3, &C::DiceUser4};
constexpr engine::GameObject* C::*kTurnArrows[4] = {&C::User1TurnArrowMain, &C::User2TurnArrowMain, &C::User3TurnArrowMain, &C::User4TurnArrowMain};
constexpr engine::GameObject* C::*kPanels[4] = {&C::Panel1, &C::Panel2, &C::Panel3, &C::Panel4};
constexpr engine::GameObject* C::*kDiceContainers[4] = {&C::User1DiceContainer, &C::User2DiceContainer, &C::User3DiceContainer, &C::User4DiceContainer};
constexpr engine::GameObject* C::*kHeadings[4] = {&C::headingPlayer1, &C::headingPlayer2, &C::headingPlayer3, &C::headingPlayer4};
constexpr engine::GameObject* C::*kEntryArrowImages[4] = {&C::user1EntryArrowImage, &C::user2EntryArrowImage, &C::user3EntryArrowImage, &C::user4EntryArrowImage};
constexpr engine::GameObject* C::*kCentres[4] = {&C::panelCenterUser1, &C::panelCenterUser2, &C::panelCenterUser3, &C::panelCenterUser4};
constexpr engine::GameObject* C::*kProfileImages[4] = {&C::diceProfleImageUser1, &C::diceProfleImageUser2, &C::diceProfleImageUser3, &C::diceProfleImageUser4};
constexpr engine::GameObject* C::*kAutoMoveBars[4] = {&C::autoMoveBarUser1, &C::autoMoveBarUser2, &C::autoMoveBarUser3, &C::autoMoveBarUser4};
constexpr std::string C::*kSelectedSprites[4] = {&C::selectedSprite1, &C::selectedSprite2, &C::selectedSprite3, &C::selectedSprite4};
constexpr engine::Color C::*kDisabledColors[4] = {&C::user1DisabledColor, &C::user2DisabledColor, &C::user3DisabledColor, &C::user4DisabledColor};
constexpr bool C::*kRealUserLeft[4] = {&C::isRealUser1Left, &C::isRealUser2Left, &C::isRealUser3Left, &C::isRealUser4Left};
constexpr std::string C::*kTokenAnimators[4][4] = {
    {&C::redAnimatorControllerPlayer1, &C::redAnimatorControllerPlayer2, &C::redAnimatorControllerPlayer3, &C::redAnimatorControllerPlayer4},
    {&C::blueAnimatorControllerPlayer1, &C::blueAnimatorControllerPlayer2, &C::blueAnimatorControllerPlayer3, &C::blueAnimatorControllerPlayer4},
    {&C::greenAnimatorControllerPlayer1, &C::greenAnimatorControllerPlayer2, &C::greenAnimatorControllerPlayer3, &C::greenAnimatorControllerPlayer4},
    {&C::yellowAnimatorControllerPlayer1, &C::yellowAnimatorControllerPlayer2, &C::yellowAnimatorControllerPlayer3, &C::yellowAnimatorControllerPlayer4}};

}  // namespace game::fields
