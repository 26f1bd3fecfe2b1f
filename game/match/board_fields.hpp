/*
 * Holds a four-quadrant board as a flat struct of individually named fields, with numbered
 * accessors so that callers can pass a quadrant or seat and a token instead of spelling out a
 * field name. The widget pointers start null and have to be filled in before the set-up helpers
 * can use them. Set-up then derives the rest: token records come from the button positions, and
 * marker coordinates and hit squares come from the marker panels. The turn display and the
 * movement code read those results, so they depend on set-up having run. Quadrants, seats and
 * tokens count from 1 throughout.
 */
#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "engine/widgets.hpp"
#include "game/match/hit_rect.hpp"
#include "game/shared/player.hpp"

namespace engine {
// Only pointers and references to these two types appear below, so forward declarations are
// enough. A source file that calls into either one has to include its full definition itself.
class GameObject;
class Resources;
}  // namespace engine

namespace game {

// These are used solely as pointer members, so the struct can be laid out without their
// definitions.
class GameController;
class PanelOpener2;

// The board of a match controller: the token buttons and records, the seats' widgets, the
// board markers and their hit squares, the colours and sprites. Both match controllers
// hold one, and the die and the token mover work on it (MatchBoard). The helpers below
// are the parts of the set-up and the turn display that the controllers share.
struct BoardFields {
    // --- family accessors (quadrant / seat q and token m in 1..4) ---
    engine::Button* tokenButton(int q, int m) const;
    // Seats share the numbering of quadrants, so seat 3 goes with the q3 fields and with
    // DiceUser3.
    engine::Button* dice(int seat) const;
    // The return type fits the TurnArrowMain objects, which kTurnArrows lists, and not the
    // separate TurnArrow images.
    engine::GameObject* turnArrow(int seat) const;
    engine::GameObject* panel(int seat) const;
    engine::GameObject* diceContainer(int seat) const;
    engine::GameObject* heading(int seat) const;
    // Slots run quadrant by quadrant: record(1, 1) is slot 1, record(3, 2) is 4 * 2 + 2 = 10 and
    // record(4, 4) is 16, so slot 0 is never reached with valid arguments. Nothing is
    // range-checked, and a token number of 5 in quadrant 1 would silently give quadrant 2's first
    // token. The slot must already be filled, because it is dereferenced without a null test. The
    // method is const, yet the Player it returns can be modified.
    Player& record(int q, int m) const { return *allPlayers[4 * (q - 1) + m]; }
    // The home-column rectangles of quadrant q: Second, Third, Fourth, Fifth, Corner.
    std::array<HitRect, 5> homeColumnRects(int q) const;
    // The animator and image of seat 1..4's panel, null where it has none.
    engine::Animator* panelAnimator(int seat) const;
    engine::Image* panelImage(int seat) const;

    // --- set-up ---
    // Keeps each token button's world position as its token's base, then builds the 16
    // records in their bases, the placeholder and the token table.
    void makeTokenRecords();
    // Team numbers by "singleOrTeamGameType": "single"/"none" by quadrant, "team" 1 and 3
    // against 2 and 4; any other value changes nothing.
    void assignTeams(std::string_view kind);
    // Shows the seats of `players` (2, 3 or 4; any other count changes nothing) and labels
    // them for "vsUser" and "vsComp"; with `onlineLabels` the online kinds are labelled too.
    void layOutSeats(int players, std::string_view gameType, bool onlineLabels);
    // The 60 board points, then the six hit squares of each quadrant's entry arrow and home
    // column (q1StartPointPanel must be set).
    void measureBoard();
    // What colouring one quadrant changes, beyond the colour's own sprites and animators.
    struct Colouring {
        // No member here has a default value, so a caller should fill in all three, in this order
        // when using brace initialisation.
        engine::Color normalColor;            // the token buttons' normal colour
        // This matters when "playingUserColor" is not one of the known colours: it decides whether
        // the token buttons are still touched in that case.
        bool tokensWithoutColour;             // an unknown colour still re-skins the token buttons
        // The index is a colour, not a quadrant. Quadrant 1 takes whatever colour the player
        // chose, so its tint is at index 0 only when that colour is red.
        std::array<engine::Color, 4> tints;   // a disabled token's tint by colour, red to yellow
    };
    // Colours the quadrants whose four token buttons are set from "playingUserColor" `first`
    // (quadrant 1) round the colour cycle.
    void colourQuadrants(const engine::Resources& resources, std::string_view first, std::string_view gameType,
                         const Colouring& how);

    // --- turn display ---
    void disableAllPlayers();
    void disableOnlyAllDices();
    // Seat s's arrow shown and its panel animated, the others' not (s = 0: none); every
    // panel image gets `panelColor`.
    void showTurnMarkers(int s, engine::Color panelColor);

    // --- fields ---
    PanelOpener2* panelOpener2 = nullptr;
    // Like the other raw pointers in this struct, this one is not owned: the struct has no
    // destructor that deletes anything, and copying the struct copies just the addresses.
    engine::GameObject* logoutPanel = nullptr;
    engine::GameObject* canvas = nullptr;
    bool isBackClicked = false;

    // One row per quadrant and one column per token. kTokenButtons lists the same grid, so a
    // renamed or added button has to be changed there too.
    engine::Button *buttonq1player1 = nullptr, *buttonq1player2 = nullptr, *buttonq1player3 = nullptr, *buttonq1player4 = nullptr;
    engine::Button *buttonq2player1 = nullptr, *buttonq2player2 = nullptr, *buttonq2player3 = nullptr, *buttonq2player4 = nullptr;
    engine::Button *buttonq3player1 = nullptr, *buttonq3player2 = nullptr, *buttonq3player3 = nullptr, *buttonq3player4 = nullptr;
    engine::Button *buttonq4player1 = nullptr, *buttonq4player2 = nullptr, *buttonq4player3 = nullptr, *buttonq4player4 = nullptr;

    // These run parallel to the token buttons: the same quadrant and token number name the same
    // token in both grids, and in the image and record grids below.
    engine::GameObject *q1player1Object = nullptr, *q1player2Object = nullptr, *q1player3Object = nullptr, *q1player4Object = nullptr;
    engine::GameObject *q2player1Object = nullptr, *q2player2Object = nullptr, *q2player3Object = nullptr, *q2player4Object = nullptr;
    engine::GameObject *q3player1Object = nullptr, *q3player2Object = nullptr, *q3player3Object = nullptr, *q3player4Object = nullptr;
    engine::GameObject *q4player1Object = nullptr, *q4player2Object = nullptr, *q4player3Object = nullptr, *q4player4Object = nullptr;

    // Records are shared-ownership pointers, unlike the widgets. Copying the struct therefore
    // shares the Player objects with the copy instead of duplicating them, and a change made
    // through one is seen through the other.
    std::shared_ptr<Player> q1player1 = nullptr, q1player2 = nullptr, q1player3 = nullptr, q1player4 = nullptr;
    std::shared_ptr<Player> q2player1 = nullptr, q2player2 = nullptr, q2player3 = nullptr, q2player4 = nullptr;
    std::shared_ptr<Player> q3player1 = nullptr, q3player2 = nullptr, q3player3 = nullptr, q3player4 = nullptr;
    std::shared_ptr<Player> q4player1 = nullptr, q4player2 = nullptr, q4player3 = nullptr, q4player4 = nullptr;
    // Kept apart from the sixteen named records, and not listed in kTokenRecords, so loops over
    // that table do not touch it.
    std::shared_ptr<Player> dummyPlayer;
    // Seventeen slots let the token numbers 1 to 16 be used directly as indices, leaving slot 0
    // outside the range that record() computes. Each slot is its own shared_ptr, so assigning a
    // new Player to a named field such as q2player1 does not change slot 5; the two have to be
    // updated together.
    std::array<std::shared_ptr<Player>, 17> allPlayers;

    // Image components, held separately from the arrow objects on the next line. Showing or hiding
    // a whole arrow goes through the object, not through these.
    engine::Image *User1TurnArrow = nullptr, *User2TurnArrow = nullptr, *User3TurnArrow = nullptr, *User4TurnArrow = nullptr;
    engine::GameObject *User1TurnArrowMain = nullptr, *User2TurnArrowMain = nullptr, *User3TurnArrowMain = nullptr, *User4TurnArrowMain = nullptr;
    // A seat's die is a button, so it can be made clickable or not without touching the container
    // object that is kept for the same seat further down.
    engine::Button *DiceUser1 = nullptr, *DiceUser2 = nullptr, *DiceUser3 = nullptr, *DiceUser4 = nullptr;


    // Named by colour, so the value that belongs to a quadrant depends on the colour that quadrant
    // was given.
    std::string red1, blue1, green1, yellow1;
    // Numbered 1 to 4 rather than named by colour, so these are addressed by position through
    // kSelectedSprites while the strings above are addressed by colour.
    std::string selectedSprite1, selectedSprite2, selectedSprite3, selectedSprite4;
    // One tint per user, already resolved from the colour cycle, so code that disables a token
    // needs the user's number and not the colour's name.
    engine::Color user1DisabledColor, user2DisabledColor, user3DisabledColor, user4DisabledColor;
    // The image grid has the same shape as the button grid, quadrant first and token second.
    engine::Image *imageq1player1 = nullptr, *imageq1player2 = nullptr, *imageq1player3 = nullptr, *imageq1player4 = nullptr;
    engine::Image *imageq2player1 = nullptr, *imageq2player2 = nullptr, *imageq2player3 = nullptr, *imageq2player4 = nullptr;
    engine::Image *imageq3player1 = nullptr, *imageq3player2 = nullptr, *imageq3player3 = nullptr, *imageq3player4 = nullptr;
    engine::Image *imageq4player1 = nullptr, *imageq4player2 = nullptr, *imageq4player3 = nullptr, *imageq4player4 = nullptr;

    // Mind the layout: each row here holds one token number across the four quadrants, the reverse
    // of the button rows. kCircles puts them back in quadrant-first order.
    engine::GameObject *q1Player1CircleImage = nullptr, *q2Player1CircleImage = nullptr, *q3Player1CircleImage = nullptr, *q4Player1CircleImage = nullptr;
    engine::GameObject *q1Player2CircleImage = nullptr, *q2Player2CircleImage = nullptr, *q3Player2CircleImage = nullptr, *q4Player2CircleImage = nullptr;
    engine::GameObject *q1Player3CircleImage = nullptr, *q2Player3CircleImage = nullptr, *q3Player3CircleImage = nullptr, *q4Player3CircleImage = nullptr;
    engine::GameObject *q1Player4CircleImage = nullptr, *q2Player4CircleImage = nullptr, *q3Player4CircleImage = nullptr, *q4Player4CircleImage = nullptr;

    // From here on each marker kind is a pair of lines: four panel pointers, one per quadrant,
    // then the X and Y floats measured for them. kMarkers ties each panel to its two floats.
    engine::GameObject *q1StartPointPanel = nullptr, *q2StartPointPanel = nullptr, *q3StartPointPanel = nullptr, *q4StartPointPanel = nullptr;
    // Zero is only the starting value and cannot be told apart from a panel that really measures
    // 0, so these coordinates mean nothing until measureBoard has run.
    float q1StartPointX = 0, q1StartPointY = 0, q2StartPointX = 0, q2StartPointY = 0, q3StartPointX = 0, q3StartPointY = 0, q4StartPointX = 0, q4StartPointY = 0;
    engine::GameObject *q1StartToNextPointPanel = nullptr, *q2StartToNextPointPanel = nullptr, *q3StartToNextPointPanel = nullptr, *q4StartToNextPointPanel = nullptr;
    float q1StartToNextPointX = 0, q1StartToNextPointY = 0, q2StartToNextPointX = 0, q2StartToNextPointY = 0, q3StartToNextPointX = 0, q3StartToNextPointY = 0, q4StartToNextPointX = 0, q4StartToNextPointY = 0;
    engine::GameObject *q1SafePointPanel = nullptr, *q2SafePointPanel = nullptr, *q3SafePointPanel = nullptr, *q4SafePointPanel = nullptr;
    float q1SafePointX = 0, q1SafePointY = 0, q2SafePointX = 0, q2SafePointY = 0, q3SafePointX = 0, q3SafePointY = 0, q4SafePointX = 0, q4SafePointY = 0;
    // Besides its point, this kind has a hit square in each quadrant, declared with the other
    // rectangles below.
    engine::GameObject *q1EntryArrowPointPanel = nullptr, *q2EntryArrowPointPanel = nullptr, *q3EntryArrowPointPanel = nullptr, *q4EntryArrowPointPanel = nullptr;
    float q1EntryArrowPointX = 0, q1EntryArrowPointY = 0, q2EntryArrowPointX = 0, q2EntryArrowPointY = 0, q3EntryArrowPointX = 0, q3EntryArrowPointY = 0, q4EntryArrowPointX = 0, q4EntryArrowPointY = 0;
    // Declared ahead of the Second to Fifth markers, yet it comes last in the home-column order
    // that homeColumnRects returns.
    engine::GameObject *q1EntryCornerPointPanel = nullptr, *q2EntryCornerPointPanel = nullptr, *q3EntryCornerPointPanel = nullptr, *q4EntryCornerPointPanel = nullptr;
    float q1EntryCornerPointX = 0, q1EntryCornerPointY = 0, q2EntryCornerPointX = 0, q2EntryCornerPointY = 0, q3EntryCornerPointX = 0, q3EntryCornerPointY = 0, q4EntryCornerPointX = 0, q4EntryCornerPointY = 0;
    // The three Line kinds each have a Top and a Bottom marker per quadrant, which makes 3 * 2 * 4
    // = 24 of the 60 points. They have points only, with no hit squares.
    engine::GameObject *q1Line1TopPointPanel = nullptr, *q2Line1TopPointPanel = nullptr, *q3Line1TopPointPanel = nullptr, *q4Line1TopPointPanel = nullptr;
    float q1Line1TopPointX = 0, q1Line1TopPointY = 0, q2Line1TopPointX = 0, q2Line1TopPointY = 0, q3Line1TopPointX = 0, q3Line1TopPointY = 0, q4Line1TopPointX = 0, q4Line1TopPointY = 0;
    engine::GameObject *q1Line1BottomPointPanel = nullptr, *q2Line1BottomPointPanel = nullptr, *q3Line1BottomPointPanel = nullptr, *q4Line1BottomPointPanel = nullptr;
    float q1Line1BottomPointX = 0, q1Line1BottomPointY = 0, q2Line1BottomPointX = 0, q2Line1BottomPointY = 0, q3Line1BottomPointX = 0, q3Line1BottomPointY = 0, q4Line1BottomPointX = 0, q4Line1BottomPointY = 0;
    engine::GameObject *q1Line2TopPointPanel = nullptr, *q2Line2TopPointPanel = nullptr, *q3Line2TopPointPanel = nullptr, *q4Line2TopPointPanel = nullptr;
    float q1Line2TopPointX = 0, q1Line2TopPointY = 0, q2Line2TopPointX = 0, q2Line2TopPointY = 0, q3Line2TopPointX = 0, q3Line2TopPointY = 0, q4Line2TopPointX = 0, q4Line2TopPointY = 0;
    engine::GameObject *q1Line2BottomPointPanel = nullptr, *q2Line2BottomPointPanel = nullptr, *q3Line2BottomPointPanel = nullptr, *q4Line2BottomPointPanel = nullptr;
    float q1Line2BottomPointX = 0, q1Line2BottomPointY = 0, q2Line2BottomPointX = 0, q2Line2BottomPointY = 0, q3Line2BottomPointX = 0, q3Line2BottomPointY = 0, q4Line2BottomPointX = 0, q4Line2BottomPointY = 0;
    engine::GameObject *q1Line3TopPointPanel = nullptr, *q2Line3TopPointPanel = nullptr, *q3Line3TopPointPanel = nullptr, *q4Line3TopPointPanel = nullptr;
    float q1Line3TopPointX = 0, q1Line3TopPointY = 0, q2Line3TopPointX = 0, q2Line3TopPointY = 0, q3Line3TopPointX = 0, q3Line3TopPointY = 0, q4Line3TopPointX = 0, q4Line3TopPointY = 0;
    engine::GameObject *q1Line3BottomPointPanel = nullptr, *q2Line3BottomPointPanel = nullptr, *q3Line3BottomPointPanel = nullptr, *q4Line3BottomPointPanel = nullptr;
    float q1Line3BottomPointX = 0, q1Line3BottomPointY = 0, q2Line3BottomPointX = 0, q2Line3BottomPointY = 0, q3Line3BottomPointX = 0, q3Line3BottomPointY = 0, q4Line3BottomPointX = 0, q4Line3BottomPointY = 0;
    // The home-column kinds begin at Second; there is no field called First. With the corner they
    // make the five squares of a quadrant's column.
    engine::GameObject *q1EntrySecondPointPanel = nullptr, *q2EntrySecondPointPanel = nullptr, *q3EntrySecondPointPanel = nullptr, *q4EntrySecondPointPanel = nullptr;
    float q1EntrySecondPointX = 0, q1EntrySecondPointY = 0, q2EntrySecondPointX = 0, q2EntrySecondPointY = 0, q3EntrySecondPointX = 0, q3EntrySecondPointY = 0, q4EntrySecondPointX = 0, q4EntrySecondPointY = 0;
    engine::GameObject *q1EntryThirdPointPanel = nullptr, *q2EntryThirdPointPanel = nullptr, *q3EntryThirdPointPanel = nullptr, *q4EntryThirdPointPanel = nullptr;
    float q1EntryThirdPointX = 0, q1EntryThirdPointY = 0, q2EntryThirdPointX = 0, q2EntryThirdPointY = 0, q3EntryThirdPointX = 0, q3EntryThirdPointY = 0, q4EntryThirdPointX = 0, q4EntryThirdPointY = 0;
    engine::GameObject *q1EntryFourthPointPanel = nullptr, *q2EntryFourthPointPanel = nullptr, *q3EntryFourthPointPanel = nullptr, *q4EntryFourthPointPanel = nullptr;
    float q1EntryFourthPointX = 0, q1EntryFourthPointY = 0, q2EntryFourthPointX = 0, q2EntryFourthPointY = 0, q3EntryFourthPointX = 0, q3EntryFourthPointY = 0, q4EntryFourthPointX = 0, q4EntryFourthPointY = 0;
    engine::GameObject *q1EntryFifthPointPanel = nullptr, *q2EntryFifthPointPanel = nullptr, *q3EntryFifthPointPanel = nullptr, *q4EntryFifthPointPanel = nullptr;
    float q1EntryFifthPointX = 0, q1EntryFifthPointY = 0, q2EntryFifthPointX = 0, q2EntryFifthPointY = 0, q3EntryFifthPointX = 0, q3EntryFifthPointY = 0, q4EntryFifthPointX = 0, q4EntryFifthPointY = 0;
    // Quadrant 1 alone has a start rectangle. It has no entry in the rectangle tables, so code has
    // to name it directly.
    HitRect q1StartPointRect;
    // One arrow square per quadrant; with the five home squares below this gives the six per
    // quadrant, 24 in all.
    HitRect q1EntryArrowPointRect, q2EntryArrowPointRect, q3EntryArrowPointRect, q4EntryArrowPointRect;
    // Each of these rows is one step of the column across all four quadrants, whereas kHomeRects
    // groups the five steps of one quadrant together.
    HitRect q1EntrySecondPointRect, q2EntrySecondPointRect, q3EntrySecondPointRect, q4EntrySecondPointRect;
    HitRect q1EntryThirdPointRect, q2EntryThirdPointRect, q3EntryThirdPointRect, q4EntryThirdPointRect;
    HitRect q1EntryFourthPointRect, q2EntryFourthPointRect, q3EntryFourthPointRect, q4EntryFourthPointRect;
    HitRect q1EntryFifthPointRect, q2EntryFifthPointRect, q3EntryFifthPointRect, q4EntryFifthPointRect;
    HitRect q1EntryCornerPointRect, q2EntryCornerPointRect, q3EntryCornerPointRect, q4EntryCornerPointRect;
    // Not the same fields as the CircleImage pointers above, although the names differ by a single
    // word. These carry a measured point each, the CircleImage ones do not.
    engine::GameObject *q1Player1Circle = nullptr, *q1Player2Circle = nullptr, *q1Player3Circle = nullptr, *q1Player4Circle = nullptr;
    float q1Player1CirclePointX = 0, q1Player1CirclePointY = 0, q1Player2CirclePointX = 0, q1Player2CirclePointY = 0, q1Player3CirclePointX = 0, q1Player3CirclePointY = 0, q1Player4CirclePointX = 0, q1Player4CirclePointY = 0;
    engine::GameObject *q2Player1Circle = nullptr, *q2Player2Circle = nullptr, *q2Player3Circle = nullptr, *q2Player4Circle = nullptr;
    float q2Player1CirclePointX = 0, q2Player1CirclePointY = 0, q2Player2CirclePointX = 0, q2Player2CirclePointY = 0, q2Player3CirclePointX = 0, q2Player3CirclePointY = 0, q2Player4CirclePointX = 0, q2Player4CirclePointY = 0;
    engine::GameObject *q3Player1Circle = nullptr, *q3Player2Circle = nullptr, *q3Player3Circle = nullptr, *q3Player4Circle = nullptr;
    float q3Player1CirclePointX = 0, q3Player1CirclePointY = 0, q3Player2CirclePointX = 0, q3Player2CirclePointY = 0, q3Player3CirclePointX = 0, q3Player3CirclePointY = 0, q3Player4CirclePointX = 0, q3Player4CirclePointY = 0;
    engine::GameObject *q4Player1Circle = nullptr, *q4Player2Circle = nullptr, *q4Player3Circle = nullptr, *q4Player4Circle = nullptr;
    float q4Player1CirclePointX = 0, q4Player1CirclePointY = 0, q4Player2CirclePointX = 0, q4Player2CirclePointY = 0, q4Player3CirclePointX = 0, q4Player3CirclePointY = 0, q4Player4CirclePointX = 0, q4Player4CirclePointY = 0;
    // X and Y are kept in two separate blocks, so one token's position is split between this block
    // and the next. Each row is one token number across the quadrants.
    float q1player1InitialPositionX = 0, q2player1InitialPositionX = 0, q3player1InitialPositionX = 0, q4player1InitialPositionX = 0;
    float q1player2InitialPositionX = 0, q2player2InitialPositionX = 0, q3player2InitialPositionX = 0, q4player2InitialPositionX = 0;
    float q1player3InitialPositionX = 0, q2player3InitialPositionX = 0, q3player3InitialPositionX = 0, q4player3InitialPositionX = 0;
    float q1player4InitialPositionX = 0, q2player4InitialPositionX = 0, q3player4InitialPositionX = 0, q4player4InitialPositionX = 0;
    // The Y block repeats the row and column order of the X block exactly; kInitialX and kInitialY
    // rely on matching entries to describe the same token.
    float q1player1InitialPositionY = 0, q2player1InitialPositionY = 0, q3player1InitialPositionY = 0, q4player1InitialPositionY = 0;
    float q1player2InitialPositionY = 0, q2player2InitialPositionY = 0, q3player2InitialPositionY = 0, q4player2InitialPositionY = 0;
    float q1player3InitialPositionY = 0, q2player3InitialPositionY = 0, q3player3InitialPositionY = 0, q4player3InitialPositionY = 0;
    float q1player4InitialPositionY = 0, q2player4InitialPositionY = 0, q3player4InitialPositionY = 0, q4player4InitialPositionY = 0;

    // The per-seat widgets from here to the headings are indexed by seat through their own tables.
    // Because they are plain pointers that start null, a seat's widget must be set before it is
    // used.
    engine::GameObject *User1DiceContainer = nullptr, *User2DiceContainer = nullptr, *User3DiceContainer = nullptr, *User4DiceContainer = nullptr;
    engine::GameObject *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
    // The arrow picture for a seat, distinct from the EntryArrowPointPanel marker whose position
    // is measured.
    engine::GameObject *user1EntryArrowImage = nullptr, *user2EntryArrowImage = nullptr, *user3EntryArrowImage = nullptr, *user4EntryArrowImage = nullptr;
    engine::GameObject *panelCenterUser1 = nullptr, *panelCenterUser2 = nullptr, *panelCenterUser3 = nullptr, *panelCenterUser4 = nullptr;
    // The odd spelling is part of the name and is repeated in kProfileImages, so renaming means
    // changing both places.
    engine::GameObject *diceProfleImageUser1 = nullptr, *diceProfleImageUser2 = nullptr, *diceProfleImageUser3 = nullptr, *diceProfleImageUser4 = nullptr;
    engine::GameObject *headingPlayer1 = nullptr, *headingPlayer2 = nullptr, *headingPlayer3 = nullptr, *headingPlayer4 = nullptr;

    // One controller name per colour, with no token number; the sixteen names below add the token
    // as a second key.
    std::string redAnimatorController, blueAnimatorController, greenAnimatorController, yellowAnimatorController;
    // Grouped by colour and then by token, not by quadrant. A quadrant's animators can be chosen
    // only once its colour is known.
    std::string redAnimatorControllerPlayer1, redAnimatorControllerPlayer2, redAnimatorControllerPlayer3, redAnimatorControllerPlayer4;
    std::string blueAnimatorControllerPlayer1, blueAnimatorControllerPlayer2, blueAnimatorControllerPlayer3, blueAnimatorControllerPlayer4;
    std::string greenAnimatorControllerPlayer1, greenAnimatorControllerPlayer2, greenAnimatorControllerPlayer3, greenAnimatorControllerPlayer4;
    std::string yellowAnimatorControllerPlayer1, yellowAnimatorControllerPlayer2, yellowAnimatorControllerPlayer3, yellowAnimatorControllerPlayer4;

    // A plain back pointer that starts null; the struct neither creates nor deletes the
    // controller.
    GameController* gameController = nullptr;
};

}  // namespace game
