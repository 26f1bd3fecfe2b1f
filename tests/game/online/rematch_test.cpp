// What one online match leaves behind for the next one in the same process: the devices go
// back to the menus through the results and start again.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr int kStake = 100;

// Device d back in the main menu through the results' menu button.
void backToMenus(Match& m, std::size_t d) {
    ASSERT_TRUE(m.until([&] { return m.click(d, "MenuButtonFromWinner"); }));
    ASSERT_TRUE(m.until([&] { return m.scene(d).name() == "MainScene" && m.shown(d, "MainCanvas"); }));
    m.runFor(0.5);
}

// Play has started on each of these devices.
bool playing(Match& m, std::initializer_list<std::size_t> devices) {
    for (std::size_t d : devices)
        if (!m.seated(d) || !m.match(d).isGamePlayStarted) return false;
    return true;
}

bool inRoomWith(Match& m, std::size_t d, std::size_t other) {
    const auto& list = m.members(d);
    return std::find(list.begin(), list.end(), m.name(other)) != list.end();
}

TEST(OnlineRematch, AStrangerBackFromAMatchMeetsANewStrangerNotTheOpponentStillOnTheResults) {
    Match m(3);
    m.load(2, "MainScene");
    ASSERT_TRUE(m.until([&] { return m.shown(2, "MainCanvas"); }));
    for (std::size_t d : {0u, 1u}) {
        m.store(d).setString("singleOrTeamGameType", "none");
        m.play(d, "OMP", 2, kStake);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return playing(m, {0, 1}); }, 20));
    ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
    m.runFor(1);
    // Nothing more is played there: the ended match keeps no place in its room.
    const auto room = m.rooms().liveRoom(m.statics(1).roomid);
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->members && !room->members->empty());

    // Device 1's player stays on the results; device 0's goes back and plays again, as does
    // a third player.
    backToMenus(m, 0);
    if (HasFatalFailure()) return;
    for (std::size_t d : {0u, 2u}) {
        m.store(d).setString("singleOrTeamGameType", "none");
        m.play(d, "OMP", 2, kStake);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return playing(m, {0, 2}); }, 20));
    EXPECT_TRUE(inRoomWith(m, 0, 2));
    EXPECT_TRUE(inRoomWith(m, 2, 0));
    EXPECT_TRUE(m.match(1).isWinnerModalOpened);
}

}  // namespace
}  // namespace online_testing
