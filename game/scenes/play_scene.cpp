/*
 * Builds the whole play scene for either of two match controllers. Both public functions create a
 * GameController and a match controller, then call buildBoard, which creates the canvas, markers,
 * tokens, seats and overlays and stores pointers to them in the controller's BoardFields. The
 * fields are reached through tables of member pointers indexed by quarter, seat or token number
 * less one. Widgets that belong to PlaySceneController alone go through the `first` pointer, which
 * is null for the real-time variant. The canvas comes before everything placed on it, and the
 * waiting panels before the overlays that reuse them.
 */
#include "game/scenes/play_scene.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/board/dice.hpp"
#include "game/board/player_controller.hpp"
#include "game/match/controller_fields.hpp"
#include "game/match/game_controller.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/match_variant/play_scene_controller_real_time.hpp"
#include "game/scenes/board_layout.hpp"
#include "game/scenes/play_overlays.hpp"
#include "game/scenes/room_client_object.hpp"
#include "game/shared/player_colors.hpp"
#include "game/shared/seats.hpp"

namespace game {

namespace {

using namespace fields;

// Square (line, position) of each marker kind, in the order of the marker kinds.
constexpr int kMarkerSquares[kMarkerKinds][2] = {
    {1, 2},  // StartPoint
    {1, 3},  // StartToNextPoint
    {3, 3},  // SafePoint
    {2, 1},  // EntryArrowPoint
    {2, 6},  // EntryCornerPoint
    {1, 1},  // Line1TopPoint
    {1, 6},  // Line1BottomPoint
    {2, 1},  // Line2TopPoint
    {2, 6},  // Line2BottomPoint
    {3, 1},  // Line3TopPoint
    {3, 6},  // Line3BottomPoint
    {2, 2},  // EntrySecondPoint
    {2, 3},  // EntryThirdPoint
    {2, 4},  // EntryFourthPoint
    {2, 5},  // EntryFifthPoint
};

// Index k must mean the same kind here, in kMarkerSquares and in kMarkers, since buildBoard reads
// all three with one k. Reordering a single table would put a marker on the wrong square or in the
// wrong field.
constexpr const char* kMarkerNames[kMarkerKinds] = {
    "StartPoint",    "StartToNextPoint", "SafePoint",        "EntryArrowPoint",  "EntryCornerPoint",
    "Line1TopPoint", "Line1BottomPoint", "Line2TopPoint",    "Line2BottomPoint", "Line3TopPoint",
    "Line3BottomPoint", "EntrySecondPoint", "EntryThirdPoint", "EntryFourthPoint", "EntryFifthPoint"};

// A name from its parts, built in one allocation.
std::string join(std::initializer_list<std::string_view> parts) {
    // The total length is summed first so that the appends fit the reserved space. The parts are
    // views, so their text has to live until the call returns; the result owns its copy.
    size_t size = 0;
    for (std::string_view p : parts) size += p.size();
    std::string out;
    out.reserve(size);
    for (std::string_view p : parts) out += p;
    return out;
}

// Seat, arm and token numbers are single digits.
std::string_view n(int i) { return std::string_view("0123456789").substr(static_cast<size_t>(i), 1); }

// Sets the position with z at 0 and returns the same object, so that a creation call can be
// wrapped in it.
engine::GameObject& place(engine::GameObject& o, engine::Vec2 p) {
    o.transform().position = {p.x, p.y, 0};
    return o;
}

engine::GameObject& widget(engine::Scene& s, std::string name, engine::GameObject* parent) {
    return s.create(std::move(name), parent);
}

// The seat badges, each hidden until needed.
struct Badge {
    // Appended to "User" and the seat number: seat 2 with "LeftImage" gives "User2LeftImage".
    const char* name;
    bool isText;
    // One member pointer per seat, at index seat - 1. They point into PlaySceneController, so they
    // can be applied through `first` but not through a plain BoardFields.
    engine::GameObject* PlaySceneController::*fields[4];
};
constexpr Badge kBadges[] = {
    {"LeftImage", false, {&C::User1LeftImage, &C::User2LeftImage, &C::User3LeftImage, &C::User4LeftImage}},
    {"WinnerImage", false, {&C::User1WinnerImage, &C::User2WinnerImage, &C::User3WinnerImage, &C::User4WinnerImage}},
    {"WinnerText", true, {&C::User1WinnerText, &C::User2WinnerText, &C::User3WinnerText, &C::User4WinnerText}},
};

// The board, the seats and the overlays of the play scene on the controller's board `c`;
// the first controller's own widgets are set on `first` when it is the one.
void buildBoard(engine::Scene& s, BoardFields& c, PlaySceneController* first) {
    c.canvas = &s.create("Canvas");
    engine::GameObject* designPanel = &widget(s, "CardBoardDesignPanel", c.canvas);
    engine::GameObject* playersPanel = &widget(s, "CardBoardPlayersPanel", c.canvas);
    engine::GameObject* backButton = &widget(s, "BackButton", c.canvas);
    backButton->add<engine::Button>();
    // Without a first controller the widgets are still created and only these references are
    // skipped. The same holds for the later `first` checks.
    if (first) {
        first->CardBoardDesignPanel = designPanel;
        first->CardBoardPlayersPanel = playersPanel;
        first->BackButton = backButton;
    }

    // Board squares that the scripts measure.
    const float square = BoardLayout::kSquare;
    for (int k = 0; k < kMarkerKinds; ++k)
        for (int q = 1; q <= 4; ++q) {
            auto& marker = widget(s, join({"q", n(q), kMarkerNames[k], "Panel"}), designPanel);
            place(marker, BoardLayout::square(q, kMarkerSquares[k][0], kMarkerSquares[k][1]));
            marker.rect().sizeDelta = {square, square};
            marker.add<engine::Image>();
            c.*kMarkers[k][q - 1].panel = &marker;
        }

    // Arm arrows, centre triangles and base circles.
    for (int q = 1; q <= 4; ++q) {
        // Uses (2, 1), the same square as the EntryArrowPoint marker, so the arrow lies on that
        // marker's place.
        auto& arrow = place(widget(s, join({"user", n(q), "EntryArrowImage"}), designPanel), BoardLayout::square(q, 2, 1));
        arrow.add<engine::Image>();
        c.*kEntryArrowImages[q - 1] = &arrow;
        auto& centre = widget(s, join({"panelCenterUser", n(q)}), designPanel);
        centre.add<engine::Image>();
        c.*kCentres[q - 1] = &centre;
        for (int m = 1; m <= 4; ++m) {
            auto& circle = place(widget(s, join({"q", n(q), "Player", n(m), "CircleImage"}), designPanel),
                                 BoardLayout::baseCircle(q, m));
            circle.add<engine::Image>();
            c.*kCircles[q - 1][m - 1] = &circle;
        }
    }

    // Token buttons, each with its image, animator, sound source and token mover.
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m) {
            // A token starts at the position of the base circle with the same q and m, but belongs
            // to the players panel instead of the design panel.
            auto& token = place(widget(s, Seats::tokenName(q, m), playersPanel), BoardLayout::baseCircle(q, m));
            token.rect().sizeDelta = {square, square};
            auto& button = token.add<engine::Button>();
            token.add<engine::Image>();
            token.add<engine::Animator>();
            token.add<engine::AudioSource>();
            auto& mover = token.add<PlayerController>();
            // The mover's body is the token object itself, so what it moves is the button the
            // player sees.
            mover.rigidbody2D = &token;
            // Captures the two components by reference, so both must outlive the listener and keep
            // their addresses.
            button.addListener([&mover, &button] { mover.MovePlayerWithoutClick(button); });
            c.*kTokenButtons[q - 1][m - 1] = &button;
            c.*kTokenObjects[q - 1][m - 1] = &token;
        }

    // Seats: panel, turn arrow, die area with its die, picture, label, timer bar and badges.
    for (int seat = 1; seat <= 4; ++seat) {
        auto& seatPanel = widget(s, join({"Panel", n(seat)}), c.canvas);
        seatPanel.add<engine::Image>();
        seatPanel.add<engine::Animator>();
        c.*kPanels[seat - 1] = &seatPanel;

        auto& arrowMain = widget(s, join({"User", n(seat), "TurnArrowMain"}), &seatPanel);
        arrowMain.setActive(false);
        c.*kTurnArrows[seat - 1] = &arrowMain;

        auto& container = widget(s, join({"User", n(seat), "DiceContainer"}), &seatPanel);
        c.*kDiceContainers[seat - 1] = &container;
        // The name and the tag differ: seat 1 has the name "DiceUser1" and the tag "diceUser1".
        auto& die = s.create(join({"DiceUser", n(seat)}), &container, join({"diceUser", n(seat)}));
        auto& dieButton = die.add<engine::Button>();
        die.add<engine::Image>();
        die.add<engine::AudioSource>();
        auto& dice = die.add<Dice>();
        dice.button1 = &dieButton;
        dieButton.addListener([&dice, &die] { dice.StartRoll(die); });
        // Each die starts disabled, so building the scene gives no seat the right to roll; the
        // button stored next is how the board's controller reaches it.
        dieButton.interactable = false;
        c.*kDice[seat - 1] = &dieButton;

        auto& picture = widget(s, join({"diceProfleImageUser", n(seat)}), &container);
        picture.add<engine::RawImage>();
        c.*kProfileImages[seat - 1] = &picture;

        auto& label = widget(s, join({"headingPlayer", n(seat)}), &seatPanel);
        label.add<engine::Text>();
        c.*kHeadings[seat - 1] = &label;

        auto& bar = widget(s, join({"autoMoveBarUser", n(seat)}), &seatPanel);
        bar.add<engine::Image>();
        bar.setActive(false);
        if (first) first->*kAutoMoveBars[seat - 1] = &bar;

        for (const Badge& badge : kBadges) {
            auto& o = widget(s, join({"User", n(seat), badge.name}), &seatPanel);
            if (badge.isText) o.add<engine::Text>();
            else o.add<engine::Image>();
            o.setActive(false);
            if (first) first->*badge.fields[seat - 1] = &o;
        }
    }

    auto& alert = widget(s, "OutofTimeAlert", c.canvas);
    alert.add<engine::Animator>();
    widget(s, "OutofTimeAlertText", &alert).add<engine::Text>();
    alert.setActive(false);
    if (first) first->OutofTimeAlert = &alert;

    // Creates an inactive panel on the canvas and returns its pointer for the fields below.
    auto hiddenPanel = [&](const char* name) {
        engine::GameObject* panel = &widget(s, name, c.canvas);
        panel->setActive(false);
        return panel;
    };
    c.logoutPanel = hiddenPanel("logoutPanel");
    // Both waiting panels must exist before buildPlayOverlays runs, because it looks them up by
    // name and adds its buttons and screens to what it finds. Created afterwards, they would be
    // second, empty panels, and `first` would hold those.
    engine::GameObject* waiting = hiddenPanel("WaitingModalPanel");
    engine::GameObject* waitingPwf = hiddenPanel("WaitingModalPanelPWF");
    if (first) first->WaitingModalPanel = waiting, first->WaitingModalPanelPWF = waitingPwf;

    buildPlayOverlays(s, c.canvas);

    // The online match's room client.
    buildRoomClientObject(s);

    // Art supplied with the scene.
    std::string* faces[4] = {&c.red1, &c.blue1, &c.green1, &c.yellow1};
    // Both arrays follow the colour order red, blue, green, yellow, and the loop uses their index
    // as the PlayerColors index, so the orders have to agree.
    std::string* panelControllers[4] = {&c.redAnimatorController, &c.blueAnimatorController, &c.greenAnimatorController,
                                        &c.yellowAnimatorController};
    for (int i = 0; i < 4; ++i) {
        const std::string_view colour = PlayerColors::name(i);
        *faces[i] = PlayerColors::sprite(i, "1");
        *panelControllers[i] = join({"Animations/", colour, "Panel"});
        // For m = 3 the path is "Animations/", the colour's name and "Player3"; the token number m
        // becomes index m - 1.
        for (int m = 1; m <= 4; ++m) c.*kTokenAnimators[i][m - 1] = join({"Animations/", colour, "Player", n(m)});
    }
}

}  // namespace

// One controller fills both parameters: as BoardFields it receives the shared board, and as
// `first` the widgets that only PlaySceneController has fields for.
void buildPlayScene(engine::Scene& s) {
    auto& controllerObject = s.create("PlaySceneController");
    auto& c = controllerObject.add<PlaySceneController>();
    s.create("GameController").add<GameController>();
    buildBoard(s, c, &c);
}

void buildPlaySceneRealTime(engine::Scene& s) {
    // The per-match reset starts first: the controller's set-up shows the turn at once.
    s.create("GameController").add<GameController>();
    auto& c = s.create("PlaySceneControllerRealTime").add<PlaySceneControllerRealTime>();
    // Null for `first` because this controller is not a PlaySceneController; the bars, badges and
    // alert exist in the scene but are not handed to it.
    buildBoard(s, c, nullptr);
    // The quit popup leaves through the controller.
    if (engine::GameObject* quit = s.findAny("QuitGameButton"))
        if (auto* button = quit->get<engine::Button>()) {
            // The button already calls PanelOpener2::QuitGame from buildPlayOverlays. Without this
            // removal one click would run both handlers. The lookup works only after buildBoard
            // has created the popup.
            button->removeAllListeners();
            button->addListener([&c] { c.loadMainScene(); });
        }
}

}  // namespace game
