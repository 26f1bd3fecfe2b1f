/*
 * Decides what a roll allows and what follows from it. The mayMove tests compare a token's board
 * coordinates with the home column rectangles, while rateMove predicts the landing square from
 * quadrant, line and position numbers. chooseToken builds the computer's pick on those ratings.
 * nextTurn reads the turn and roll history in the store and then shifts it, so it must run once
 * per finished turn.
 */
#include "game/match/move_rules.hpp"

#include <string>

#include "engine/key_value_store.hpp"
#include "engine/widgets.hpp"
#include "game/shared/player.hpp"
#include "engine/random.hpp"
#include "game/match/board_fields_tables.hpp"
#include "game/match/match_keys.hpp"
#include "game/shared/seats.hpp"

namespace game::MoveRules {

using namespace fields;

bool mayMoveSix(const BoardFields& b, float x, float y, int q) {
    if (q == 0) return false;
    for (const HitRect B::*r : kHomeRects[q - 1])
        if ((b.*r).contains(x, y)) return false;
    return true;
}

bool mayMoveBelowSix(const BoardFields& b, float x, float y, int d, int q) {
    bool inAny = false;
    for (int k = 0; k < 4 && !inAny; ++k)
        for (const HitRect B::*r : kHomeRects[k])
            if ((b.*r).contains(x, y)) inAny = true;
    if (!inAny) return true;
    if (q == 0) return false;
    // Home lies 5 - k steps beyond square k of the column: at k = 0 a 5 still fits, at k = 3 a 2
    // does and a 3 does not.
    for (int k = 0; k < 5; ++k)
        if ((b.*kHomeRects[q - 1][k]).contains(x, y)) return d <= 5 - k;
    return false;
}

// The quadrant tested is that of the token's name, not the one it stands in. A refused token's
// button is left as it was, so buttons must be disabled beforehand.
bool activateIfMayMove(const BoardFields& b, float x, float y, int d, engine::Button& button, const Player& token) {
    if (token.isCompeleted) return false;
    const int q = Seats::seatOfToken(token.name);
    if (!(d == 6 ? mayMoveSix(b, x, y, q) : mayMoveBelowSix(b, x, y, d, q))) return false;
    button.interactable = true;
    return true;
}

MoveKind rateMove(const BoardFields& b, const Player& p, int s, std::string_view turnFor) {
    const int q = p.quadrant, l = p.quadrantLineNumber, pos = p.quadrantLinePosition;
    const bool ownArm = q >= 1 && q <= 4 && Seats::number(turnFor) == q;
    int tq = 0, tl = 0, tp = 0;
    bool reachesHome = false;
    if (l == 3 && ownArm) {
        if (s < pos) tq = q, tl = 3, tp = pos - s;
        else tq = q, tl = 2, tp = s - pos + 1;
    } else if (l == 3) {
        if (s < pos) tq = q, tl = 3, tp = pos - s;
        else if (s == pos) tq = q, tl = 2, tp = 1;
        else tq = q, tl = 1, tp = s - pos;
    } else if (l == 2 && ownArm) {
        if (pos >= 1 && pos <= 6 && s >= 1 && s <= 6 && pos + s == 7) tq = 5, reachesHome = true;
        else tq = q, tl = 2, tp = pos + s;
    } else if (l == 2) {
        tq = q, tl = 1, tp = s;
    } else if (l == 1) {
        if (pos + s <= 6) tq = q, tl = 1, tp = pos + s;
        else tq = q == 4 ? 1 : q + 1, tl = 3, tp = 13 - (pos + s);
    }

    // Base and home targets are counted like board squares.
    const int own = Seats::number(turnFor);
    int similar = 0;
    if (own != 0)
        for (int oq = 1; oq <= 4; ++oq) {
            if (oq == own) continue;
            for (int m = 1; m <= 4; ++m) {
                const Player* r = b.allPlayers[4 * (oq - 1) + m].get();
                if (r && r->quadrant == tq && r->quadrantLineNumber == tl && r->quadrantLinePosition == tp) ++similar;
            }
        }
    // Only a single opposing token on the target counts as a capture; two or more do not. Tested
    // first, a capture outranks reaching home.
    if (similar == 1) return MoveKind::CanDieOther;
    if (reachesHome) return MoveKind::CanComplete;
    return MoveKind::Random;
}

const char* kindName(MoveKind kind) {
    switch (kind) {
        case MoveKind::CanDieOther: return "can_die_other";
        case MoveKind::CanComplete: return "can_complete";
        default: return "random";
    }
}

int chooseToken(const BoardFields& b, int seat, std::span<const int> enabled, int score, std::string_view turnFor,
                engine::Random& random) {
    if (enabled.size() == 4) {
        bool allInBase = true;
        for (int m : enabled) allInBase = allInBase && b.record(seat, m).quadrant == 0;
        if (allInBase) return 1;
    }
    // The first token that captures, else the first that reaches home (the rating only reads).
    int canComplete = 0;
    for (int m : enabled) {
        const MoveKind r = rateMove(b, b.record(seat, m), score, turnFor);
        if (r == MoveKind::CanDieOther) return m;
        if (r == MoveKind::CanComplete && canComplete == 0) canComplete = m;
    }
    if (canComplete != 0) return canComplete;
    // `enabled` must hold at least one token, as the pick indexes it. A lone candidate uses up no
    // random number.
    const int n = static_cast<int>(enabled.size());
    if (n == 1) return enabled.front();
    return enabled[random.range(0, n)];
}

int nextTurn(engine::KeyValueStore& s, const MatchKeys& k, const BoardFields& b, int players) {
    // Copies: the turn keys are rewritten below.
    const std::string U(s.view(k.turnFor[0]));
    const int u = Seats::number(U);
    static constexpr int kRing2[] = {1, 3}, kRing3[] = {1, 2, 3}, kRing4[] = {1, 2, 3, 4};
    const std::span<const int> ring = players == 2 ? std::span<const int>(kRing2)
                                      : players == 3 ? std::span<const int>(kRing3)
                                                     : std::span<const int>(kRing4);
    int at = -1;
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == u) at = static_cast<int>(i);
    // Leaves before the history is shifted, so the store stays untouched when the turn is not on
    // the ring.
    if (at < 0) return 0;
    const int nextSeat = ring[(at + 1) % ring.size()];

    const int d = s.getInt(k.diceScore[0]), d1 = s.getInt(k.diceScore[1]);
    const std::string P(s.view(k.turnFor[1]));
    const auto lastMoved = s.view(k.lastMovedPlayerName);
    const auto& rec = b.allPlayers[Seats::tokenIndex(lastMoved)];
    // The rest is read only where the rule needs it.
    auto moved = [&] { return lastMoved != "none"; };
    auto home = [&] { return rec && rec->isCompeleted; };
    auto captured = [&] { return s.is(k.isLastPlayerDied, "true") && s.is(k.lastPlayerDiedByUser, U); };
    auto d2 = [&] { return s.getInt(k.diceScore[2]); };
    auto PPisU = [&] { return s.is(k.turnFor[2], U); };

    int next;
    // The order decides: a finished token or a capture keeps the turn even on a third six. Without
    // them, a second six in a row keeps it and a third passes it on.
    if (home()) next = u;
    else if (captured()) next = u;
    else if (d != 6) next = nextSeat;
    else if (d1 == 6 && P == U && d2() == 6 && PPisU()) next = nextSeat;
    else if (d1 == 6 && P == U) next = u;
    else if (moved()) next = u;
    else if (d1 == 0 && d2() == 0) next = u;
    else next = nextSeat;

    shiftHistory(s, k, U, P, d, d1);
    return next;
}

// The current turn and score entries are left alone. The first write replaces the text `prev` was
// read from, so callers pass a copy.
void shiftHistory(engine::KeyValueStore& s, const MatchKeys& k, std::string_view turnFor, std::string_view prev,
                  int score, int scorePrev) {
    s.setString(k.turnFor[1], turnFor);
    s.setString(k.turnFor[2], prev);
    s.setInt(k.diceScore[1], score);
    s.setInt(k.diceScore[2], scorePrev);
}

}  // namespace game::MoveRules
