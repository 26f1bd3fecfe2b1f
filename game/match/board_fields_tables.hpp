// Member tables of the board's field families (generated from the field names).
#pragma once
#include "game/match/board_fields.hpp"

namespace game::fields {

using B = BoardFields;

// Pointers to members, not addresses: an entry says which field to use and needs a board to work
// on, as in board.*entry.panel. One table therefore serves every BoardFields object.
struct MarkerFields {
    // Names the field that holds the panel pointer, so applying it to a board gives a pointer that
    // can still be null.
    engine::GameObject* B::*panel;
    // x and y have the same type, so swapping them in a table row would compile and quietly
    // exchange the coordinates.
    float B::*x;
    float B::*y;
};

// Marker kinds in declaration order.
enum Marker { StartPoint, StartToNextPoint, SafePoint, EntryArrowPoint, EntryCornerPoint, Line1TopPoint, Line1BottomPoint, Line2TopPoint, Line2BottomPoint, Line3TopPoint, Line3BottomPoint, EntrySecondPoint, EntryThirdPoint, EntryFourthPoint, EntryFifthPoint, kMarkerKinds };

// The first index is a Marker and the second is the quadrant minus one, so kMarkers[SafePoint][2]
// describes q3SafePoint. The rows must stay in the enum's order, since nothing but position links
// them. kMarkerKinds comes last in the enum and so equals the number of kinds, 15, which gives 15
// * 4 = 60 entries. A kind added to the enum without a row here would leave that row filled with
// null member pointers.
constexpr MarkerFields kMarkers[kMarkerKinds][4] = {
    {{&B::q1StartPointPanel, &B::q1StartPointX, &B::q1StartPointY}, {&B::q2StartPointPanel, &B::q2StartPointX, &B::q2StartPointY}, {&B::q3StartPointPanel, &B::q3StartPointX, &B::q3StartPointY}, {&B::q4StartPointPanel, &B::q4StartPointX, &B::q4StartPointY}},
    {{&B::q1StartToNextPointPanel, &B::q1StartToNextPointX, &B::q1StartToNextPointY}, {&B::q2StartToNextPointPanel, &B::q2StartToNextPointX, &B::q2StartToNextPointY}, {&B::q3StartToNextPointPanel, &B::q3StartToNextPointX, &B::q3StartToNextPointY}, {&B::q4StartToNextPointPanel, &B::q4StartToNextPointX, &B::q4StartToNextPointY}},
    {{&B::q1SafePointPanel, &B::q1SafePointX, &B::q1SafePointY}, {&B::q2SafePointPanel, &B::q2SafePointX, &B::q2SafePointY}, {&B::q3SafePointPanel, &B::q3SafePointX, &B::q3SafePointY}, {&B::q4SafePointPanel, &B::q4SafePointX, &B::q4SafePointY}},
    {{&B::q1EntryArrowPointPanel, &B::q1EntryArrowPointX, &B::q1EntryArrowPointY}, {&B::q2EntryArrowPointPanel, &B::q2EntryArrowPointX, &B::q2EntryArrowPointY}, {&B::q3EntryArrowPointPanel, &B::q3EntryArrowPointX, &B::q3EntryArrowPointY}, {&B::q4EntryArrowPointPanel, &B::q4EntryArrowPointX, &B::q4EntryArrowPointY}},
    {{&B::q1EntryCornerPointPanel, &B::q1EntryCornerPointX, &B::q1EntryCornerPointY}, {&B::q2EntryCornerPointPanel, &B::q2EntryCornerPointX, &B::q2EntryCornerPointY}, {&B::q3EntryCornerPointPanel, &B::q3EntryCornerPointX, &B::q3EntryCornerPointY}, {&B::q4EntryCornerPointPanel, &B::q4EntryCornerPointX, &B::q4EntryCornerPointY}},
    {{&B::q1Line1TopPointPanel, &B::q1Line1TopPointX, &B::q1Line1TopPointY}, {&B::q2Line1TopPointPanel, &B::q2Line1TopPointX, &B::q2Line1TopPointY}, {&B::q3Line1TopPointPanel, &B::q3Line1TopPointX, &B::q3Line1TopPointY}, {&B::q4Line1TopPointPanel, &B::q4Line1TopPointX, &B::q4Line1TopPointY}},
    {{&B::q1Line1BottomPointPanel, &B::q1Line1BottomPointX, &B::q1Line1BottomPointY}, {&B::q2Line1BottomPointPanel, &B::q2Line1BottomPointX, &B::q2Line1BottomPointY}, {&B::q3Line1BottomPointPanel, &B::q3Line1BottomPointX, &B::q3Line1BottomPointY}, {&B::q4Line1BottomPointPanel, &B::q4Line1BottomPointX, &B::q4Line1BottomPointY}},
    {{&B::q1Line2TopPointPanel, &B::q1Line2TopPointX, &B::q1Line2TopPointY}, {&B::q2Line2TopPointPanel, &B::q2Line2TopPointX, &B::q2Line2TopPointY}, {&B::q3Line2TopPointPanel, &B::q3Line2TopPointX, &B::q3Line2TopPointY}, {&B::q4Line2TopPointPanel, &B::q4Line2TopPointX, &B::q4Line2TopPointY}},
    {{&B::q1Line2BottomPointPanel, &B::q1Line2BottomPointX, &B::q1Line2BottomPointY}, {&B::q2Line2BottomPointPanel, &B::q2Line2BottomPointX, &B::q2Line2BottomPointY}, {&B::q3Line2BottomPointPanel, &B::q3Line2BottomPointX, &B::q3Line2BottomPointY}, {&B::q4Line2BottomPointPanel, &B::q4Line2BottomPointX, &B::q4Line2BottomPointY}},
    {{&B::q1Line3TopPointPanel, &B::q1Line3TopPointX, &B::q1Line3TopPointY}, {&B::q2Line3TopPointPanel, &B::q2Line3TopPointX, &B::q2Line3TopPointY}, {&B::q3Line3TopPointPanel, &B::q3Line3TopPointX, &B::q3Line3TopPointY}, {&B::q4Line3TopPointPanel, &B::q4Line3TopPointX, &B::q4Line3TopPointY}},
    {{&B::q1Line3BottomPointPanel, &B::q1Line3BottomPointX, &B::q1Line3BottomPointY}, {&B::q2Line3BottomPointPanel, &B::q2Line3BottomPointX, &B::q2Line3BottomPointY}, {&B::q3Line3BottomPointPanel, &B::q3Line3BottomPointX, &B::q3Line3BottomPointY}, {&B::q4Line3BottomPointPanel, &B::q4Line3BottomPointX, &B::q4Line3BottomPointY}},
    {{&B::q1EntrySecondPointPanel, &B::q1EntrySecondPointX, &B::q1EntrySecondPointY}, {&B::q2EntrySecondPointPanel, &B::q2EntrySecondPointX, &B::q2EntrySecondPointY}, {&B::q3EntrySecondPointPanel, &B::q3EntrySecondPointX, &B::q3EntrySecondPointY}, {&B::q4EntrySecondPointPanel, &B::q4EntrySecondPointX, &B::q4EntrySecondPointY}},
    {{&B::q1EntryThirdPointPanel, &B::q1EntryThirdPointX, &B::q1EntryThirdPointY}, {&B::q2EntryThirdPointPanel, &B::q2EntryThirdPointX, &B::q2EntryThirdPointY}, {&B::q3EntryThirdPointPanel, &B::q3EntryThirdPointX, &B::q3EntryThirdPointY}, {&B::q4EntryThirdPointPanel, &B::q4EntryThirdPointX, &B::q4EntryThirdPointY}},
    {{&B::q1EntryFourthPointPanel, &B::q1EntryFourthPointX, &B::q1EntryFourthPointY}, {&B::q2EntryFourthPointPanel, &B::q2EntryFourthPointX, &B::q2EntryFourthPointY}, {&B::q3EntryFourthPointPanel, &B::q3EntryFourthPointX, &B::q3EntryFourthPointY}, {&B::q4EntryFourthPointPanel, &B::q4EntryFourthPointX, &B::q4EntryFourthPointY}},
    {{&B::q1EntryFifthPointPanel, &B::q1EntryFifthPointX, &B::q1EntryFifthPointY}, {&B::q2EntryFifthPointPanel, &B::q2EntryFifthPointX, &B::q2EntryFifthPointY}, {&B::q3EntryFifthPointPanel, &B::q3EntryFifthPointX, &B::q3EntryFifthPointY}, {&B::q4EntryFifthPointPanel, &B::q4EntryFifthPointX, &B::q4EntryFifthPointY}},
};

// Indices start at 0 while the accessors count from 1: quadrant 3, token 2 is entry [2][1], which
// is buttonq3player2. The constexpr fixes the table itself, not the fields it names, so a
// non-const board can still be written through it.
constexpr engine::Button* B::*kTokenButtons[4][4] = {{&B::buttonq1player1, &B::buttonq1player2, &B::buttonq1player3, &B::buttonq1player4}, {&B::buttonq2player1, &B::buttonq2player2, &B::buttonq2player3, &B::buttonq2player4}, {&B::buttonq3player1, &B::buttonq3player2, &B::buttonq3player3, &B::buttonq3player4}, {&B::buttonq4player1, &B::buttonq4player2, &B::buttonq4player3, &B::buttonq4player4}};
// Same indexing as kTokenButtons, so one pair of indices reaches a token's button, object, image
// and record alike.
constexpr engine::GameObject* B::*kTokenObjects[4][4] = {{&B::q1player1Object, &B::q1player2Object, &B::q1player3Object, &B::q1player4Object}, {&B::q2player1Object, &B::q2player2Object, &B::q2player3Object, &B::q2player4Object}, {&B::q3player1Object, &B::q3player2Object, &B::q3player3Object, &B::q3player4Object}, {&B::q4player1Object, &B::q4player2Object, &B::q4player3Object, &B::q4player4Object}};
// Only the element type sets this table apart from its neighbours; the compiler rejects a button
// here but not an image from the wrong quadrant.
constexpr engine::Image* B::*kTokenImages[4][4] = {{&B::imageq1player1, &B::imageq1player2, &B::imageq1player3, &B::imageq1player4}, {&B::imageq2player1, &B::imageq2player2, &B::imageq2player3, &B::imageq2player4}, {&B::imageq3player1, &B::imageq3player2, &B::imageq3player3, &B::imageq3player4}, {&B::imageq4player1, &B::imageq4player2, &B::imageq4player3, &B::imageq4player4}};
// Names the shared_ptr fields themselves, so assigning through an entry replaces the record held
// there, and dereferencing an entry's value reaches the current one. Slot 4 * row + column + 1 of
// allPlayers is the same token's number: [2][1] gives 10.
constexpr std::shared_ptr<Player> B::*kTokenRecords[4][4] = {{&B::q1player1, &B::q1player2, &B::q1player3, &B::q1player4}, {&B::q2player1, &B::q2player2, &B::q2player3, &B::q2player4}, {&B::q3player1, &B::q3player2, &B::q3player3, &B::q3player4}, {&B::q4player1, &B::q4player2, &B::q4player3, &B::q4player4}};
// Turns the token-first declaration order of the CircleImage fields into the quadrant-first order
// of the other grids. The plain Circle objects and their points are not in it.
constexpr engine::GameObject* B::*kCircles[4][4] = {{&B::q1Player1CircleImage, &B::q1Player2CircleImage, &B::q1Player3CircleImage, &B::q1Player4CircleImage}, {&B::q2Player1CircleImage, &B::q2Player2CircleImage, &B::q2Player3CircleImage, &B::q2Player4CircleImage}, {&B::q3Player1CircleImage, &B::q3Player2CircleImage, &B::q3Player3CircleImage, &B::q3Player4CircleImage}, {&B::q4Player1CircleImage, &B::q4Player2CircleImage, &B::q4Player3CircleImage, &B::q4Player4CircleImage}};
// Also turned round from the declaration order: a row here is one quadrant, while a declared line
// is one token number.
constexpr float B::*kInitialX[4][4] = {{&B::q1player1InitialPositionX, &B::q1player2InitialPositionX, &B::q1player3InitialPositionX, &B::q1player4InitialPositionX}, {&B::q2player1InitialPositionX, &B::q2player2InitialPositionX, &B::q2player3InitialPositionX, &B::q2player4InitialPositionX}, {&B::q3player1InitialPositionX, &B::q3player2InitialPositionX, &B::q3player3InitialPositionX, &B::q3player4InitialPositionX}, {&B::q4player1InitialPositionX, &B::q4player2InitialPositionX, &B::q4player3InitialPositionX, &B::q4player4InitialPositionX}};
// Must match kInitialX entry for entry, because a position is read or written by using the same
// two indices in both tables.
constexpr float B::*kInitialY[4][4] = {{&B::q1player1InitialPositionY, &B::q1player2InitialPositionY, &B::q1player3InitialPositionY, &B::q1player4InitialPositionY}, {&B::q2player1InitialPositionY, &B::q2player2InitialPositionY, &B::q2player3InitialPositionY, &B::q2player4InitialPositionY}, {&B::q3player1InitialPositionY, &B::q3player2InitialPositionY, &B::q3player3InitialPositionY, &B::q3player4InitialPositionY}, {&B::q4player1InitialPositionY, &B::q4player2InitialPositionY, &B::q4player3InitialPositionY, &B::q4player4InitialPositionY}};
// Five squares per quadrant in the order Second, Third, Fourth, Fifth, Corner. This is not the
// enum's order, where EntryCornerPoint is 4 and the other four are 11 to 14. Columns 0 to 3
// therefore match the marker EntrySecondPoint + column, but column 4 has to be paired with
// EntryCornerPoint by name.
constexpr HitRect B::*kHomeRects[4][5] = {{&B::q1EntrySecondPointRect, &B::q1EntryThirdPointRect, &B::q1EntryFourthPointRect, &B::q1EntryFifthPointRect, &B::q1EntryCornerPointRect},
    {&B::q2EntrySecondPointRect, &B::q2EntryThirdPointRect, &B::q2EntryFourthPointRect, &B::q2EntryFifthPointRect, &B::q2EntryCornerPointRect},
    {&B::q3EntrySecondPointRect, &B::q3EntryThirdPointRect, &B::q3EntryFourthPointRect, &B::q3EntryFifthPointRect, &B::q3EntryCornerPointRect},
    {&B::q4EntrySecondPointRect, &B::q4EntryThirdPointRect, &B::q4EntryFourthPointRect, &B::q4EntryFifthPointRect, &B::q4EntryCornerPointRect}};
// The sixth square of each quadrant, kept apart from kHomeRects because it belongs to the
// EntryArrowPoint marker and is not part of the home column.
constexpr HitRect B::*kArrowRects[4] = {&B::q1EntryArrowPointRect, &B::q2EntryArrowPointRect, &B::q3EntryArrowPointRect, &B::q4EntryArrowPointRect};

// The tables from here to kDisabledColors are indexed by seat minus one, so seat 4 is entry 3 and
// a seat of 0 has no entry.
constexpr engine::Button* B::*kDice[4] = {&B::DiceUser1, &B::DiceUser2, &B::DiceUser3, &B::DiceUser4};
// Lists the TurnArrowMain objects, not the Image fields with the shorter names; the differing
// types keep the two from being mixed up.
constexpr engine::GameObject* B::*kTurnArrows[4] = {&B::User1TurnArrowMain, &B::User2TurnArrowMain, &B::User3TurnArrowMain, &B::User4TurnArrowMain};
// The seat panels, which are separate from the marker panels in kMarkers even though both are
// GameObject pointers.
constexpr engine::GameObject* B::*kPanels[4] = {&B::Panel1, &B::Panel2, &B::Panel3, &B::Panel4};
// Holds the objects around the dice; the dice buttons themselves are in kDice under the same
// index.
constexpr engine::GameObject* B::*kDiceContainers[4] = {&B::User1DiceContainer, &B::User2DiceContainer, &B::User3DiceContainer, &B::User4DiceContainer};
// Shares its element type with the neighbouring object tables, so an entry put in the wrong one
// would still compile.
constexpr engine::GameObject* B::*kHeadings[4] = {&B::headingPlayer1, &B::headingPlayer2, &B::headingPlayer3, &B::headingPlayer4};
// The arrow pictures, to be used with a seat index; the arrows' positions and hit squares come
// from kMarkers[EntryArrowPoint] and kArrowRects.
constexpr engine::GameObject* B::*kEntryArrowImages[4] = {&B::user1EntryArrowImage, &B::user2EntryArrowImage, &B::user3EntryArrowImage, &B::user4EntryArrowImage};
// The centre panels, one for each user, in the same seat order as the tables above.
constexpr engine::GameObject* B::*kCentres[4] = {&B::panelCenterUser1, &B::panelCenterUser2, &B::panelCenterUser3, &B::panelCenterUser4};
// Follows the spelling of the fields exactly, as a member pointer has to name an existing field.
constexpr engine::GameObject* B::*kProfileImages[4] = {&B::diceProfleImageUser1, &B::diceProfleImageUser2, &B::diceProfleImageUser3, &B::diceProfleImageUser4};
// Entries name string fields, so writing through one changes the selected sprite of that position
// on the given board.
constexpr std::string B::*kSelectedSprites[4] = {&B::selectedSprite1, &B::selectedSprite2, &B::selectedSprite3, &B::selectedSprite4};
// Indexed by user, unlike Colouring::tints, which is indexed by colour. Filling this from tints
// means first working out which colour the user's quadrant received.
constexpr engine::Color B::*kDisabledColors[4] = {&B::user1DisabledColor, &B::user2DisabledColor, &B::user3DisabledColor, &B::user4DisabledColor};
// The first index is a colour, red 0, blue 1, green 2, yellow 3, and the second is the token minus
// one. It is the one grid here whose rows are not quadrants or marker kinds: if quadrant 1 plays
// green, its second token uses [2][1], greenAnimatorControllerPlayer2, and not [0][1].
constexpr std::string B::*kTokenAnimators[4][4] = {
    {&B::redAnimatorControllerPlayer1, &B::redAnimatorControllerPlayer2, &B::redAnimatorControllerPlayer3, &B::redAnimatorControllerPlayer4},
    {&B::blueAnimatorControllerPlayer1, &B::blueAnimatorControllerPlayer2, &B::blueAnimatorControllerPlayer3, &B::blueAnimatorControllerPlayer4},
    {&B::greenAnimatorControllerPlayer1, &B::greenAnimatorControllerPlayer2, &B::greenAnimatorControllerPlayer3, &B::greenAnimatorControllerPlayer4},
    {&B::yellowAnimatorControllerPlayer1, &B::yellowAnimatorControllerPlayer2, &B::yellowAnimatorControllerPlayer3, &B::yellowAnimatorControllerPlayer4}};

}  // namespace game::fields
