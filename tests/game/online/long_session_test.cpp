// One pair of devices playing match after match in the same process: whatever way a match
// ends, the menus it leaves are those the first match left, with nothing still due.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/scene.hpp"
#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr int kStake = 100;
constexpr int kMatches = 3;

// What a device in the main menu holds, match after match.
struct MenuState {
    std::size_t objects = 0;
    std::size_t routines = 0;
    std::size_t invokes = 0;
    double nextDue = 0;
    bool operator==(const MenuState&) const = default;
};

MenuState menuState(Match& m, std::size_t d) {
    engine::Scene& s = m.scene(d);
    return {s.objects().size(), s.routines().running(), s.pendingInvokes(), m.instance(d).app().nextDueTime()};
}

void toMenus(Match& m, std::size_t d) {
    ASSERT_TRUE(m.until([&] { return m.scene(d).name() == "MainScene" && m.shown(d, "MainCanvas"); }));
}

enum class End { Played, QuitMidMatch };

struct Case {
    End end;
    const char* name;
};

class LongSession : public ::testing::TestWithParam<Case> {};

TEST_P(LongSession, EachMatchLeavesTheMenusAsTheFirstDid) {
    Match m(2, 21);
    MenuState first[2];
    for (int k = 0; k < kMatches; ++k) {
        SCOPED_TRACE("match " + std::to_string(k + 1));
        m.views.assign(m.size(), {});
        m.started.assign(m.size(), false);
        m.gone.assign(m.size(), false);
        m.startStrangers(2, kStake);
        if (HasFatalFailure()) return;
        std::size_t onResults = 0;
        if (GetParam().end == End::Played) {
            ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
            ASSERT_TRUE(m.until([&] { return m.click(1, "MenuButtonFromWinner"); }));
        } else {
            // The devices take turns to quit; the other sees the match end on its results.
            const std::size_t quitter = static_cast<std::size_t>(k % 2);
            onResults = 1 - quitter;
            m.runFor(3);
            m.leave(quitter);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(m.until([&] { return m.match(onResults).isWinnerModalOpened; }, 30));
        }
        m.runFor(1);
        ASSERT_TRUE(m.until([&] { return m.click(onResults, "MenuButtonFromWinner") || m.scene(onResults).name() == "MainScene"; }));
        for (std::size_t d = 0; d < m.size(); ++d) {
            toMenus(m, d);
            if (HasFatalFailure()) return;
        }
        m.runFor(3);
        // Strangers of the same stake meet in the one room every time; nobody stays in it.
        ASSERT_EQ(m.rooms().rooms().size(), 1u);
        EXPECT_FALSE(m.rooms().liveRoom(m.rooms().rooms()[0].id)->members);
        for (std::size_t d = 0; d < m.size(); ++d) {
            const MenuState now = menuState(m, d);
            EXPECT_EQ(now.nextDue, std::numeric_limits<double>::infinity()) << "device " << d;
            EXPECT_EQ(now.routines, 0u) << "device " << d;
            EXPECT_EQ(now.invokes, 0u) << "device " << d;
            if (k == 0) first[d] = now;
            else EXPECT_TRUE(now == first[d]) << "device " << d << ": " << now.objects << " objects, " << first[d].objects << " after the first";
        }
    }
}

constexpr Case kCases[] = {{End::Played, "PlayedToTheEnd"}, {End::QuitMidMatch, "QuitMidMatch"}};

INSTANTIATE_TEST_SUITE_P(OnlineLongSession, LongSession, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace online_testing
