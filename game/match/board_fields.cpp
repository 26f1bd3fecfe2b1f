/*
 * Lays out, measures, colours and lights up a board of four seats with four tokens each. Seats and
 * tokens count from 1, and tables of member pointers map them to the separate fields, so one loop
 * can serve all four quadrants. The token records start from the buttons' positions, and the hit
 * rectangles from the marker panels' positions. The turn functions then only switch buttons,
 * arrows and animators. Many scene fields may be null and are then passed over.
 */
#include "game/match/board_fields.hpp"

#include <cmath>

#include "engine/game_object.hpp"
#include "engine/resources.hpp"
#include "game/match/board_fields_tables.hpp"
#include "game/shared/player_colors.hpp"
#include "game/shared/seats.hpp"

namespace game {

using namespace fields;

namespace {

// Indexed by quadrant, not by colour: each quadrant's arrow keeps its direction whichever colour
// it gets.
const char* const kArrowDirections[4] = {"up", "right", "down", "left"};

void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = text;
}

void setActive(engine::GameObject* o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

// These accessors subtract 1 without a range check, so q, m and seat must be 1 to 4. The result
// can be null.
engine::Button* BoardFields::tokenButton(int q, int m) const { return this->*kTokenButtons[q - 1][m - 1]; }
engine::Button* BoardFields::dice(int seat) const { return this->*kDice[seat - 1]; }
engine::GameObject* BoardFields::turnArrow(int seat) const { return this->*kTurnArrows[seat - 1]; }
engine::GameObject* BoardFields::panel(int seat) const { return this->*kPanels[seat - 1]; }
engine::GameObject* BoardFields::diceContainer(int seat) const { return this->*kDiceContainers[seat - 1]; }
engine::GameObject* BoardFields::heading(int seat) const { return this->*kHeadings[seat - 1]; }

engine::Animator* BoardFields::panelAnimator(int seat) const {
    engine::GameObject* p = panel(seat);
    return p ? p->get<engine::Animator>() : nullptr;
}

engine::Image* BoardFields::panelImage(int seat) const {
    engine::GameObject* p = panel(seat);
    return p ? p->get<engine::Image>() : nullptr;
}

// Copies what measureBoard() last stored, so that has to run first. The order is second, third,
// fourth, fifth, then corner point.
std::array<HitRect, 5> BoardFields::homeColumnRects(int q) const {
    std::array<HitRect, 5> out;
    for (int k = 0; k < 5; ++k) out[k] = this->*kHomeRects[q - 1][k];
    return out;
}

// ---------------------------------------------------------------- set-up

void BoardFields::makeTokenRecords() {
    // The start positions are read before the records below are built from them. A missing button
    // leaves its stored position as it was.
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(q, m)) {
                this->*kInitialX[q - 1][m - 1] = b->transform().position.x;
                this->*kInitialY[q - 1][m - 1] = b->transform().position.y;
            }
    dummyPlayer = std::make_shared<Player>("dummyPlayer", 0.f, 0.f, 0, 0, 0, false, false, false, false, 0.f, 0.f,
                                           false, false, 0.f, 0.f, 0.f, "none", 0);
    // Index 0 holds the dummy, so token m of quadrant q sits at 4 * (q - 1) + m: quadrant 2, token
    // 3 is at 7, and the last token at 16.
    allPlayers[0] = dummyPlayer;
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m) {
            auto p = std::make_shared<Player>(Seats::tokenName(q, m), 0.f, 0.f, 0, 0, 0,
                                              false, false, false, false, this->*kInitialX[q - 1][m - 1],
                                              this->*kInitialY[q - 1][m - 1], false, false, 0.f, 0.f, 0.f, "none", 0);
            // The named field and allPlayers share one record, so a change through either is seen
            // in both. Calling this again replaces all records, and pointers taken earlier no
            // longer follow the board.
            this->*kTokenRecords[q - 1][m - 1] = p;
            allPlayers[4 * (q - 1) + m] = p;
        }
}

// Needs the records from makeTokenRecords(); null ones are skipped. In "team" seats 1 and 3 play
// seats 2 and 4, otherwise each seat is its own team.
void BoardFields::assignTeams(std::string_view kind) {
    int teams[4];
    if (kind == "single" || kind == "none") {
        teams[0] = 1, teams[1] = 2, teams[2] = 3, teams[3] = 4;
    } else if (kind == "team") {
        teams[0] = 1, teams[1] = 2, teams[2] = 1, teams[3] = 2;
    } else {
        // An unknown kind leaves the teams as they were.
        return;
    }
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m)
            if (auto& p = this->*kTokenRecords[q - 1][m - 1]) p->team = teams[q - 1];
}

// Shows the seats in use and names them; a count outside 2 to 4 changes nothing. A game type that
// matches no branch still gets its seats shown or hidden, but its heading texts stay as they are.
void BoardFields::layOutSeats(int players, std::string_view gameType, bool onlineLabels) {
    if (players < 2 || players > 4) return;
    const bool online = onlineLabels && (gameType == "OMP" || gameType == "PWF");

    // Covers the dice container and the tokens only; headings are switched separately.
    auto showSeat = [&](int seat, bool shown) {
        setActive(diceContainer(seat), shown);
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(seat, m)) b->gameObject().setActive(shown);
    };
    auto label = [&](int seat, const std::string& text) { setText(heading(seat), text); };

    if (players == 4) {
        for (int n = 1; n <= 4; ++n) showSeat(n, true);
        if (gameType == "vsUser" || online) {
            for (int n = 1; n <= 4; ++n) label(n, "Player" + std::to_string(n));
        } else if (gameType == "vsComp") {
            label(1, "You"), label(2, "Computer1"), label(3, "Computer2"), label(4, "Computer3");
        }
    } else if (players == 3) {
        for (int n = 1; n <= 3; ++n) showSeat(n, true);
        showSeat(4, false);
        setActive(heading(4), false);
        if (gameType == "vsUser") {
            for (int n = 1; n <= 3; ++n) label(n, "Player" + std::to_string(n));
        } else if (gameType == "vsComp") {
            label(1, "You"), label(2, "Computer1"), label(3, "Computer2");
        } else if (online) {
            // Online with three players, the fourth seat hidden just above is shown again and all
            // four headings are blanked.
            for (int n = 1; n <= 3; ++n) label(n, "");
            setActive(heading(4), true);
            label(4, "");
            showSeat(4, true);
        }
    } else {
        // Two players sit at seats 1 and 3, so the second player's name goes to heading 3.
        showSeat(1, true), showSeat(3, true);
        showSeat(2, false), showSeat(4, false);
        setActive(heading(2), false);
        setActive(heading(4), false);
        if (gameType == "vsUser" || online) {
            label(1, "Player1"), label(3, "Player2");
        } else if (gameType == "vsComp") {
            label(1, "You"), label(3, "Computer");
        }
    }
}

// Stores the marker positions first and derives the rectangles from them, so it must run again if
// the panels move. A missing panel keeps its earlier position, and its rectangle is built from
// that.
void BoardFields::measureBoard() {
    for (int k = 0; k < kMarkerKinds; ++k)
        for (int q = 0; q < 4; ++q) {
            const auto& f = kMarkers[k][q];
            if (auto* marker = this->*f.panel) {
                this->*f.x = marker->transform().position.x;
                this->*f.y = marker->transform().position.y;
            }
        }
    // The first quadrant's start panel gives the cell size for all rectangles, so it must be set.
    const engine::Vec2 size = q1StartPointPanel->rect().size();
    const float w = size.x, hgt = size.y;
    // Half the cell's diagonal: a 30 by 40 cell gives 25.
    const float h = 0.5f * std::sqrt(w * w + hgt * hgt);
    // This order fixes the index k in the home rectangles that homeColumnRects() returns.
    const Marker homeKinds[5] = {EntrySecondPoint, EntryThirdPoint, EntryFourthPoint, EntryFifthPoint, EntryCornerPoint};
    for (int q = 0; q < 4; ++q) {
        const auto& arrow = kMarkers[EntryArrowPoint][q];
        this->*kArrowRects[q] = HitRect::ofPoint(this->*arrow.x, this->*arrow.y, w, hgt, h);
        for (int k = 0; k < 5; ++k) {
            const auto& f = kMarkers[homeKinds[k]][q];
            this->*kHomeRects[q][k] = HitRect::ofPoint(this->*f.x, this->*f.y, w, hgt, h);
        }
    }
}

// Gives each quadrant the colour that follows from the first seat's colour, then dresses its
// tokens. With an unknown first colour it does nothing unless how.tokensWithoutColour is set; then
// the tokens are still dressed, from the sprites and tints stored before.
void BoardFields::colourQuadrants(const engine::Resources& resources, std::string_view first,
                                  std::string_view gameType, const Colouring& how) {
    const int start = PlayerColors::indexOf(first);
    if (start < 0 && !how.tokensWithoutColour) return;

    // Both arrays are indexed by the colour number from PlayerColors, so their order has to match
    // its order.
    const std::string* faces[4] = {&red1, &blue1, &green1, &yellow1};
    const std::string* panelControllers[4] = {&redAnimatorController, &blueAnimatorController,
                                              &greenAnimatorController, &yellowAnimatorController};
    // A path that does not load gives an empty string, which then replaces the old sprite.
    auto spritePath = [&](const std::string& path) {
        const auto* r = resources.load(path);
        return r ? r->path : std::string();
    };
    auto setSprite = [&](engine::GameObject* o, const std::string& path) {
        if (!o) return;
        if (auto* img = o->get<engine::Image>()) img->sprite = spritePath(path);
    };

    for (int q = 1; q <= 4; ++q) {
        bool complete = true;
        for (int m = 1; m <= 4; ++m) complete = complete && tokenButton(q, m);
        // A quadrant lacking any of its four buttons is left wholly untouched. The code below
        // relies on this and uses the buttons without a null test.
        if (!complete) continue;

        if (start >= 0) {
            const int ci = PlayerColors::ofSeat(start, q);
            auto sprite = [ci](std::string_view suffix) { return PlayerColors::sprite(ci, suffix); };
            // The face and tint are stored per quadrant here because the token loop below reads
            // them from these fields, also when no colour is known.
            this->*kSelectedSprites[q - 1] = *faces[ci];
            this->*kDisabledColors[q - 1] = how.tints[ci];
            for (int m = 1; m <= 4; ++m) setSprite(this->*kCircles[q - 1][m - 1], sprite("circle"));
            setSprite(panel(q), sprite("_square"));
            setSprite(this->*kEntryArrowImages[q - 1], sprite(std::string("arrow") + kArrowDirections[q - 1]));
            setSprite(this->*kCentres[q - 1], sprite("center"));
            for (Marker k : {StartPoint, EntrySecondPoint, EntryThirdPoint, EntryFourthPoint, EntryFifthPoint,
                             EntryCornerPoint})
                setSprite(this->*kMarkers[k][q - 1].panel, sprite("_square"));
            if (auto* picture = this->*kProfileImages[q - 1]) {
                if (auto* raw = picture->get<engine::RawImage>()) {
                    // Seat 1 gets the profile picture in every game type, the others only in
                    // "vsUser". In "vsComp" they get the computer's picture, and in other types
                    // their texture is left alone.
                    if (q == 1 || gameType == "vsUser") raw->texture = spritePath(sprite("_profile"));
                    else if (gameType == "vsComp") raw->texture = spritePath(sprite("_comp"));
                }
            }
            if (auto* p = panel(q))
                if (auto* a = p->get<engine::Animator>()) a->controller = *panelControllers[ci];
            // Animators are picked by colour and token number, not by quadrant.
            for (int m = 1; m <= 4; ++m)
                if (auto* a = tokenButton(q, m)->gameObject().get<engine::Animator>())
                    a->controller = this->*kTokenAnimators[ci][m - 1];
        }
        for (int m = 1; m <= 4; ++m) {
            engine::Button* b = tokenButton(q, m);
            engine::Image* img = b->gameObject().get<engine::Image>();
            // Stored even when null, so a reader of the token images must test them.
            this->*kTokenImages[q - 1][m - 1] = img;
            if (img) img->sprite = this->*kSelectedSprites[q - 1];
            b->colors.normalColor = how.normalColor;
            b->colors.disabledColor = this->*kDisabledColors[q - 1];
        }
    }
}

// ---------------------------------------------------------------- turn display

void BoardFields::disableAllPlayers() {
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m)
            if (auto* b = tokenButton(q, m)) b->interactable = false;
}

// Touches only the dice; the tokens have disableAllPlayers().
void BoardFields::disableOnlyAllDices() {
    for (int n = 1; n <= 4; ++n)
        if (auto* d = dice(n)) d->interactable = false;
}

// Exactly one arrow and panel animator run, those of seat s; a value outside 1 to 4 switches all
// of them off. The colour goes to all four panels, so a tint left by the last turn's animation is
// overwritten too.
void BoardFields::showTurnMarkers(int s, engine::Color panelColor) {
    for (int n = 1; n <= 4; ++n) {
        setActive(turnArrow(n), n == s);
        if (engine::GameObject* p = panel(n)) {
            if (auto* a = p->get<engine::Animator>()) a->enabled = n == s;
            if (auto* img = p->get<engine::Image>()) img->color = panelColor;
        }
    }
}

}  // namespace game
