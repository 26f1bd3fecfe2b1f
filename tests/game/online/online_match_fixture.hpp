#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/online/online_rooms_fixture.hpp"

namespace online_testing {

// The backend's coin ledger: each u_id's balance, its debits and credits.
struct Ledger {
    struct Account {
        int coins = 500;
        std::vector<int> debits, credits;
    };
    mutable std::mutex mutex;
    std::map<std::string, Account> accounts;

    Account of(const std::string& uId) const {
        std::lock_guard lock(mutex);
        auto it = accounts.find(uId);
        return it == accounts.end() ? Account{} : it->second;
    }
};

// One token as every device should see it: its member (index in the room's list), its
// number, and where it stands (quadrant, line, position) with the arms counted from member
// 0's, and whether it is home.
using TokenView = std::tuple<int, int, int, int, int, bool>;
using BoardView = std::vector<TokenView>;

// Whole online matches between devices, each playing its own seat as a user would.
struct Match : Devices {
    explicit Match(int count, uint64_t seed = 1) : Devices(count, seed), views(count), seatedMembers(count), gone(count, false), started(count, false) {
        for (std::size_t i = 0; i < size(); ++i) ledger.accounts[account(i).u_id] = {};
        backend().handle("update_coins_new.php", [this](const testing_support::ReceivedRequest& r) {
            std::lock_guard lock(ledger.mutex);
            auto it = ledger.accounts.find(r.field("u_id"));
            if (it == ledger.accounts.end()) return testing_support::Reply{200, R"({"res":"failure","message":"no such user"})"};
            const int amount = std::stoi(r.field("coins_amount"));
            auto& a = it->second;
            if (r.field("tx_type") == "debit") {
                a.coins -= amount;
                a.debits.push_back(amount);
            } else if (r.field("tx_type") == "credit") {
                a.coins += amount;
                a.credits.push_back(amount);
            }
            std::size_t i = 0;
            while (account(i).u_id != it->first) ++i;
            const auto& acc = account(i);
            const nlohmann::json user = {{"u_id", acc.u_id},           {"username", acc.username},
                                         {"coins", std::to_string(a.coins)}, {"u_f_name", acc.u_f_name},
                                         {"profile_picture", acc.profile_picture}, {"is_mobile_verified", "1"}};
            return testing_support::Reply{
                200, nlohmann::json{{"res", "success"}, {"message", "ok"}, {"user_info", user}}.dump()};
        });
    }

    // The ledger's handler runs on the backend's thread, and the backend outlives this part:
    // it stops first, so a request still in flight reads no ledger already gone.
    ~Match() { backend().stop(); }

    Ledger ledger;
    std::mt19937 pick{7};
    std::vector<std::vector<BoardView>> views;  // per device, each board it showed, in order
    std::vector<std::vector<std::string>> seatedMembers;  // per device, the members its views count
    std::vector<bool> gone;                     // devices that left their match
    std::vector<bool> started;                  // devices on which play started

    bool inPlay(std::size_t d) { return !left(d) && objects(d).inPlay; }
    bool left(std::size_t d) { return gone[d]; }
    bool ended(std::size_t d) { return !inPlay(d) || match(d).isWinnerModalOpened; }

    // Nothing covers device d's board.
    bool boardFree(std::size_t d) {
        for (const engine::GameObject* o : objects(d).overlays)
            if (o && o->activeInHierarchy()) return false;
        return true;
    }

    // What the steps look at on device d's scene, found once per scene load.
    struct PlayObjects {
        int load = -1;
        bool inPlay = false;
        game::PlaySceneController* controller = nullptr;
        std::vector<const engine::GameObject*> overlays;
    };
    std::vector<PlayObjects> playObjects{size()};
    PlayObjects& objects(std::size_t d) {
        PlayObjects& p = playObjects[d];
        const int load = instance(d).app().scenes().loads();
        if (p.load == load) return p;
        p = {load, scene(d).name() == "PlayScene", nullptr, {}};
        if (!p.inPlay) return p;
        p.controller = &Devices::match(d);
        for (const char* name : {"ConnectingToServerPanel", "WaitingModalPanel", "WaitingModalPanelPWF", "QuitGamePanel",
                                 "WinnerPanel", "DisconnectedModalPanel", "LeaveRoomPanel"})
            p.overlays.push_back(instance(d).scene().findAny(name));
        return p;
    }
    game::PlaySceneController& match(std::size_t d) {
        PlayObjects& p = objects(d);
        return p.controller ? *p.controller : Devices::match(d);
    }

    // Device d's tokens in member terms; empty before its room is seated.
    BoardView view(std::size_t d) {
        auto& m = match(d);
        const auto& list = members(d);
        if (!m.isRoomSeated || list.empty()) return {};
        const int turn = seatOf(d, list[0]) - 1;  // member 0's quadrant on this board
        BoardView out;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int seat = seatOf(d, list[k]);
            if (seat == 0) return {};
            for (int t = 1; t <= 4; ++t) {
                const game::Player& p = m.record(seat, t);
                const int q = p.quadrant < 1 || p.quadrant > 4 ? p.quadrant : ((p.quadrant - 1 - turn + 8) % 4) + 1;  // base 0, home 5
                out.emplace_back(int(k), t, q, p.quadrantLineNumber, p.quadrantLinePosition, p.isCompeleted);
            }
        }
        return out;
    }

    // Each device taps its die or one of its movable tokens when it may, then the next frame
    // in which any has work due runs; each new board a device shows is recorded.
    void step() {
        for (std::size_t d = 0; d < size(); ++d) {
            if (!inPlay(d) || match(d).isWinnerModalOpened || !boardFree(d)) continue;
            auto& m = match(d);
            if (m.DiceUser1 && m.DiceUser1->interactable && m.DiceUser1->gameObject().activeInHierarchy()) {
                click(d, m.DiceUser1->gameObject().name());
                continue;
            }
            std::vector<engine::Button*> movable;
            for (int t = 1; t <= 4; ++t)
                if (auto* b = m.tokenButton(1, t); b && b->interactable && b->gameObject().activeInHierarchy())
                    movable.push_back(b);
            if (!movable.empty()) click(d, movable[pick() % movable.size()]->gameObject().name());
        }
        runNextDueFrame();
        for (std::size_t d = 0; d < size(); ++d) {
            if (!inPlay(d)) continue;
            if (match(d).isGamePlayStarted) started[d] = true;
            BoardView v = view(d);
            if (!v.empty() && (views[d].empty() || views[d].back() != v)) {
                if (views[d].empty()) seatedMembers[d] = members(d);
                views[d].push_back(std::move(v));
            }
        }
    }
    // Strangers: every device into one room, until play has started on all.
    void startStrangers(int players, int stake) {
        for (std::size_t i = 0; i < size(); ++i) {
            store(i).setString("singleOrTeamGameType", "none");  // as the menu's player count writes it
            play(i, "OMP", players, stake);
            runFor(0.3);
        }
        ASSERT_TRUE(until([&] { return allStarted(); }, 30));
    }
    // Friends: device 0 opens a room, the others type its code in the main menu, and the
    // creator presses play once everyone is in.
    void startFriends(int players, int stake) {
        seatFriends(players, stake);
        ASSERT_TRUE(until([&] { return click(0, "StartGamePWFButton"); }));
        ASSERT_TRUE(until([&] { return allStarted(); }, 30));
    }
    // Friends as far as everyone seated and known, the creator's play button not yet pressed.
    void seatFriends(int players, int stake) {
        for (std::size_t i = 0; i < size(); ++i) store(i).setString("singleOrTeamGameType", "none");
        play(0, "PWF", players, stake, "createRoom");
        ASSERT_TRUE(until([&] { return shown(0, "WaitingModalPanelPWF"); }));
        const std::string code = store(0).getString("roomCode");
        for (std::size_t i = 1; i < size(); ++i) {
            load(i, "MainScene");
            ASSERT_TRUE(until([&] { return shown(i, "MainCanvas"); }));
            runFor(0.3);
            ASSERT_TRUE(joinByCode(i, code));
            ASSERT_TRUE(until([&] { return scene(i).name() == "PlayScene"; }));
        }
        ASSERT_TRUE(until([&] {
            for (std::size_t i = 0; i < size(); ++i)
                if (!seated(i) || !match(i).isOpenGamePlay) return false;
            return true;
        }, 30));
    }
    bool allStarted() {
        for (std::size_t i = 0; i < size(); ++i) {
            if (!seated(i) || !match(i).isGamePlayStarted) return false;
            started[i] = true;
        }
        return true;
    }

    // Steps until `done` holds; false after `seconds` of virtual time.
    bool playUntil(const std::function<bool()>& done, double seconds = 3000) {
        const double end = instance(0).time() + seconds;
        while (!done()) {
            if (instance(0).time() > end) return false;
            step();
        }
        return true;
    }
    bool allEnded() {
        for (std::size_t d = 0; d < size(); ++d)
            if (!ended(d)) return false;
        return true;
    }

    // Device d leaves as its user would: the waiting screen's back button while it can be
    // tapped, else the back key and the quit panel's button, or the results' menu button.
    void leave(std::size_t d) {
        if (click(d, "WaitingBackButton") || click(d, "WaitingPWFBackButton") || click(d, "MenuButtonFromWinner")) {
        } else {
            instance(d).tapBack();
            ASSERT_TRUE(click(d, "QuitGameButton")) << "device " << d << " cannot quit";
        }
        // Play may have started in the frames the back key took: its stake is due then.
        if (inPlay(d) && match(d).isGamePlayStarted) started[d] = true;
        gone[d] = true;
    }

    // Every device's boards, in member terms, went through the same states: the remaining
    // ones to the same end, a leaver's up to its leave. The tokens of the members who stay
    // are compared as one board; a leaver's tokens on their own, since each device clears
    // them when the leave reaches it, which may fall between two steps of another token's
    // walk. A device that got a burst of texts late may show two changes in one frame, so a
    // state that another passed through within a frame may be missing; none may differ.
    void expectOneBoard() {
        std::size_t ref = 0;
        while (ref < size() && left(ref)) ++ref;
        ASSERT_LT(ref, size());
        std::set<int> leavers;  // member indices
        for (std::size_t d = 0; d < size(); ++d)
            if (left(d))
                for (std::size_t k = 0; k < seatedMembers[ref].size(); ++k)
                    if (seatedMembers[ref][k] == name(d)) leavers.insert(int(k));
        auto project = [&](const std::vector<BoardView>& boards, const std::function<bool(int)>& keep) {
            std::vector<BoardView> out;
            for (const auto& board : boards) {
                BoardView v;
                for (const auto& t : board)
                    if (keep(std::get<0>(t))) v.push_back(t);
                if (out.empty() || out.back() != v) out.push_back(std::move(v));
            }
            return out;
        };
        for (std::size_t d = 0; d < size(); ++d) {
            if (d == ref) continue;
            SCOPED_TRACE("device " + std::to_string(d) + " against device " + std::to_string(ref));
            auto stay = [&](int k) { return !leavers.count(k); };
            expectSameStates(project(views[d], stay), project(views[ref], stay), !left(d));
            for (int k : leavers) {
                SCOPED_TRACE("the tokens of member " + std::to_string(k) + ", who left");
                expectSameStates(project(views[d], [k](int m) { return m == k; }),
                                 project(views[ref], [k](int m) { return m == k; }), !left(d));
            }
        }
    }

    // `a` and `b` show the same states in the same order, bar single states one of them
    // skipped; `toTheEnd`: both to their last, which is one state.
    static void expectSameStates(const std::vector<BoardView>& a, const std::vector<BoardView>& b, bool toTheEnd) {
        std::size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            if (a[i] == b[j]) ++i, ++j;
            else if (j + 1 < b.size() && a[i] == b[j + 1]) ++j;
            else if (i + 1 < a.size() && a[i + 1] == b[j]) ++i;
            else break;
        }
        const bool ended = i == a.size() || j == b.size();
        EXPECT_TRUE(ended) << "the boards part at state " << i << " of " << a.size() << " against " << j << " of "
                           << b.size() << (ended ? "" : differences(a[i], b[j]));
        if (!toTheEnd || !ended) return;
        EXPECT_TRUE(i == a.size() && j == b.size()) << "the boards end apart";
        if (!a.empty() && !b.empty()) {
            EXPECT_TRUE(a.back() == b.back()) << differences(a.back(), b.back());
        }
    }

    static std::string differences(const BoardView& a, const BoardView& b) {
        std::string out;
        auto text = [](const TokenView& t) {
            auto [m, n, q, l, p, c] = t;
            return "member " + std::to_string(m) + " token " + std::to_string(n) + " at " + std::to_string(q) + "/" +
                   std::to_string(l) + "/" + std::to_string(p) + (c ? " home" : "");
        };
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i]) out += "\n  " + text(a[i]) + " against " + text(b[i]);
        return out;
    }

    // The seat "userN" in key `key` of device d, as a member id ("" for "none").
    std::string winnerMember(std::size_t d, const std::string& key) {
        const std::string seat = store(d).getString(key);
        if (seat.size() != 5 || seat.rfind("user", 0) != 0) return "";
        return memberAt(d, seat[4] - '0');
    }
};

}  // namespace online_testing
