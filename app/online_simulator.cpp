#include "app/online_simulator.hpp"

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/event_writer.hpp"
#include "app/instances/instances.hpp"
#include "app/sim_text.hpp"
#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/stake_ladder.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/seats.hpp"
#include "platform/http/no_network.hpp"
#include "platform/settings/settings_loader.hpp"

namespace app {

namespace {

using sim::Square;
using sim::fixed;
using sim::squareText;
using sim::tokenName;
using Board = SimBoard;

constexpr double kMatchTimeLimit = 100000.0;  // simulated seconds; a match that runs longer is stuck
constexpr double kLoadInterval = 1.0;         // seconds between the instances' loads of the play scene

// A device's board in the first member's view, by the arms it is turned by (0..3): where
// its token i stands, and what becomes of a quadrant (base and home stay).
unsigned armsTurned(int member, int players) { return static_cast<unsigned>(member * (players == 2 ? 2 : 1)) & 3u; }
unsigned turnedToken(unsigned i, unsigned shift) { return (i + 4 * shift) & 15u; }
int turnedQuadrant(int quadrant, unsigned shift) {
    const unsigned arm = static_cast<unsigned>(quadrant) - 1;
    return arm < 4 ? static_cast<int>((arm + shift) & 3u) + 1 : quadrant;
}

bool clickable(const engine::Button& b) { return b.interactable && b.gameObject().activeInHierarchy(); }

// One game instance of a match: its App, the play scene's controller and the buttons its user taps.
struct Device {
    std::unique_ptr<engine::App> app;
    game::AppState* state = nullptr;  // the app's
    game::PlaySceneController* controller = nullptr;
    game::PanelOpener2* overlays = nullptr;
    // The die, and token m's button at m - 1; the simulation's stand-in where the scene has none.
    engine::Button* die = nullptr;
    std::array<engine::Button*, 4> tokens{};
    // What the user saw after the last frame; `seenStale` while it must be looked at again
    // even if the device passes the next frame (a tap changed it, or the scene is new).
    bool seenStale = true;
    bool covered = true;
    bool dieUp = false;
    unsigned tokensUp = 0;
    // Its user saw something to tap after the last frame (the match not won, the board uncovered).
    bool aboutToTap = false;
};

struct Roll {
    double t;
    int member;
    int value;
    Board before;
};

class OnlineSimulation {
public:
    OnlineSimulation(const SimOptions& o, std::ostream& out) : options_(o), out_(out), choices_(o.seed * 2654435761u + 17) {
        none_.interactable = false;
    }

    // Plays match `number`; false when it failed (failure() says why, or it did not end).
    bool playMatch(int number) {
        match_ = number;
        aboutToTap_ = false;
        lookAgain_ = 0;
        rolls_.clear();
        rollCount_ = 0;
        const size_t stakeIndex = choices_() % game::kStakeLadder.size();
        setUp(number, stakeIndex);
        if (options_.events) {
            events_.text("{\"ev\":\"start\",\"match\":").integer(number).text(",\"mode\":\"online\",\"players\":");
            events_.integer(options_.players).text(",\"team\":false,\"seed\":").integer(options_.seed).endLine();
        } else
            out_ << "Match " << number << ": online, " << options_.players << " players, seed " << options_.seed << "\n";

        start_ = instances_->time();
        size_t loaded = 0;
        // When the next instance loads the play scene.
        auto nextLoad = [&] { return start_ + kLoadInterval * static_cast<double>(loaded); };
        bool ok = true;
        while (true) {
            for (; loaded < devices_.size() && instances_->time() + 1e-9 >= nextLoad(); ++loaded) load(loaded);
            if (loaded == devices_.size() && ended()) break;
            if (matchTime() > kMatchTimeLimit || !failure_.empty()) {
                ok = false;
                break;
            }
            if (options_.everyFrame)
                instances_->runFrame();
            else {
                // A frame passes for every device (a tap comes after it); only those with work
                // in it run it. While no tap is coming, the idle frames before it are skipped
                // (a limit of now skips none).
                const double limit = aboutToTap_                ? instances_->time()
                                     : loaded < devices_.size() ? nextLoad()
                                                                : instances_->time() + 3600.0;
                instances_->skipAndRunDueFrame(limit);
            }
            // A device that passed the frame, was not acted on and saw nothing to tap still
            // shows nothing to tap: its user does nothing.
            aboutToTap_ = false;
            const std::uint64_t ran = instances_->ranLastFrames();
            std::uint64_t look = ran | lookAgain_;
            lookAgain_ = 0;
            for (; look != 0; look &= look - 1) {
                const auto k = static_cast<size_t>(std::countr_zero(look));
                actAsUser(k, (ran >> k & 1u) != 0);
                const Device& d = devices_[k];
                if (d.seenStale || d.aboutToTap) lookAgain_ |= std::uint64_t{1} << k;
            }
        }
        if (ok) {
            compareBoards(seating(), [] { return std::string("at the end"); });
            ok = failure_.empty();
        }
        if (ok) finish();
        events_.flush();
        tearDown();
        return ok;
    }

    const std::string& failure() const { return failure_; }
    long long totalRolls() const { return totalRolls_; }
    double simSeconds() const { return simSeconds_; }

private:
    // The instances of one match, each logged in with its own account, the stake written.
    void setUp(int number, size_t stakeIndex) {
        devices_.clear();
        devices_.resize(static_cast<size_t>(options_.players));
        std::vector<engine::App*> apps;
        const auto first = options_.seed + static_cast<uint64_t>(number - 1) * static_cast<uint64_t>(options_.players);
        for (size_t k = 0; k < devices_.size(); ++k) {
            engine::App::Options ao;
            ao.virtualClock = true;
            ao.seed = first + k;
            ao.keepLog = false;
            ao.keepRecords = false;
            auto& a = devices_[k].app = std::make_unique<engine::App>(ao);
            if (!settings_) settings_ = platform::SettingsLoader(game::builtInSettingsText()).load(a->log());
            a->state<game::BuildSettings>().assign(*settings_);  // in place of the built-in text
            a->provide<platform::WebRequests>(std::make_shared<platform::NoNetwork>());
            auto& store = a->store();
            const std::string n = std::to_string(k + 1);
            store.setString("isLoggedIn", "true");
            store.setString("u_id", std::to_string(100 + k + 1));
            store.setString("username", "player" + n);
            store.setString("u_f_name", "Player " + n);
            store.setString("coins", std::to_string(game::kStakeLadder.back()));
            store.setString("profile_picture", std::to_string(k % 20 + 1));
            store.setString("soundMuted", "false");
            store.setString("gameType", "OMP");
            store.setInt("numOfPlayers", options_.players);
            store.setString("singleOrTeamGameType", "none");
            store.setString("playingUserColor", "red");
            store.setInt("betAmount", game::kStakeLadder[stakeIndex]);
            store.setInt("betAmountNumber", static_cast<int>(stakeIndex));
            devices_[k].state = &a->state<game::AppState>();
            devices_[k].state->onRollEnded = [this, k](const std::string&, int value) { onRoll(k, value); };
            apps.push_back(a.get());
        }
        instances_ = std::make_unique<Instances>(apps, options_.seed + static_cast<uint64_t>(number - 1), true);
    }

    // The instances go before the room service they are attached to.
    void tearDown() {
        devices_.clear();
        instances_.reset();
    }

    void load(size_t k) {
        Device& d = devices_[k];
        d.app->scenes().loadNow("PlayScene");
        instances_->changed(k);
        engine::Scene* scene = d.app->scene();
        d.controller = scene ? scene->findObjectOfType<game::PlaySceneController>() : nullptr;
        d.overlays = scene ? scene->findObjectOfType<game::PanelOpener2>() : nullptr;
        auto orNone = [this](engine::Button* b) { return b ? b : &none_; };
        d.die = orNone(d.controller ? d.controller->dice(1) : nullptr);
        for (int m = 1; m <= 4; ++m) d.tokens[static_cast<size_t>(m - 1)] = orNone(d.controller ? d.controller->tokenButton(1, m) : nullptr);
        d.seenStale = true;
        lookAgain_ |= std::uint64_t{1} << k;
    }

    double matchTime() const { return instances_->time() - start_; }

    bool ended() const {
        for (const Device& d : devices_)
            if (!d.controller || !d.controller->isWinnerModalOpened) return false;
        return true;
    }

    // An overlay of the play scene covers the board: the user cannot reach the die or a token.
    static bool covered(const Device& d) {
        const game::PanelOpener2* o = d.overlays;
        if (!o) return false;
        for (const engine::GameObject* panel :
             {o->quitGamePanel, o->winnerPanel, o->ConnectingToServerPanel, o->NoInternetPanel, o->DisconnectedModalPanel,
              o->WaitingModalPanel, o->WaitingModalPanelPWF, o->UnableToProceedPanel, o->LeaveRoomPanel, o->CreditingPanel})
            if (panel && panel->activeInHierarchy()) return true;
        return false;
    }

    // The device's user sees a frame, then taps in the next: the board uncovered in both,
    // its die when it could be tapped in both, else one of the tokens that could.
    // A device that passed the frame (ran nothing) shows what it showed after the last one.
    void actAsUser(size_t k, bool ran) {
        Device& d = devices_[k];
        if (!d.controller) return;
        const bool wasCovered = d.covered;
        const bool dieWasUp = d.dieUp;
        const unsigned tokensWereUp = d.tokensUp;
        if (ran || d.seenStale) {
            d.seenStale = false;
            d.dieUp = clickable(*d.die);
            unsigned up = 0;
            for (unsigned i = 0; i < 4; ++i) up |= static_cast<unsigned>(clickable(*d.tokens[i])) << i;
            d.tokensUp = up;
            if (!d.dieUp && up == 0) {
                // Nothing to tap now, so no tap now or after the next frame. Whether the board
                // is covered matters only while something could be tapped.
                d.covered = false;
                d.aboutToTap = false;
                return;
            }
            d.covered = covered(d);
        }
        if (!d.controller->isWinnerModalOpened && !d.covered && !wasCovered) tap(k, d, dieWasUp, tokensWereUp);
        // Some user saw something to tap after this frame: the next frame must run, as it
        // does without skipping, for the tap to come after it.
        d.aboutToTap = !d.controller->isWinnerModalOpened && !d.covered && (d.dieUp || d.tokensUp != 0);
        aboutToTap_ = aboutToTap_ || d.aboutToTap;
    }

    // Taps the die when it could be tapped before and now, else one of the tokens that could.
    void tap(size_t k, Device& d, bool dieWasUp, unsigned tokensWereUp) {
        if (d.dieUp && dieWasUp) {
            d.die->userClick();
            instances_->changed(k);
            d.dieUp = false;
            d.seenStale = true;
            return;
        }
        const unsigned up = d.tokensUp & tokensWereUp;
        if (up == 0) return;
        size_t pick = choices_() % static_cast<size_t>(__builtin_popcount(up));
        for (unsigned i = 0; i < 4; ++i)
            if ((up >> i & 1u) && pick-- == 0) {
                d.tokens[i]->userClick();
                instances_->changed(k);
                d.tokensUp = 0;
                d.seenStale = true;
                return;
            }
    }

    // The device's position among the room's members (0 while it is not among them).
    int memberOf(const Device& d) const {
        const auto& members = d.state->allUsers;
        if (d.controller)
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i] == d.controller->myId) return static_cast<int>(i);
        return 0;
    }

    // Arms between two members' seats on any device: opposite with two players.
    int stride() const { return options_.players == 2 ? 2 : 1; }

    // Where the devices sit in the room: each one's member position, and the first member's
    // device (the first instance while the members are not known).
    struct Seating {
        std::array<int, 4> member{};
        size_t first = 0;
    };
    Seating seating() const {
        Seating s;
        bool found = false;
        for (size_t k = 0; k < devices_.size(); ++k) {
            s.member[k] = memberOf(devices_[k]);
            if (!found && s.member[k] == 0 && !devices_[k].state->allUsers.empty()) {
                s.first = k;
                found = true;
            }
        }
        return s;
    }

    const Device& firstMember() const { return devices_[seating().first]; }

    // The device's board turned to the first member's view, given the device's member position.
    Board boardOf(const Device& d, int member) const {
        Board b{};
        if (!d.controller) return b;
        for (int i = 0; i < 16; ++i)
            if (const auto& p = d.controller->allPlayers[i + 1]) b[i] = {p->quadrant, p->quadrantLineNumber, p->quadrantLinePosition};
        return turnToFirstMember(b, member, options_.players);
    }

    Board boardOfFirstMember() const {
        const Seating s = seating();
        return boardOf(devices_[s.first], s.member[s.first]);
    }

    // Whether the device's board, turned to the first member's view, is `expected`.
    bool shows(const Device& d, int member, const Board& expected) const {
        const unsigned shift = armsTurned(member, options_.players);
        const auto& players = d.controller->allPlayers;
        // Quadrant by quadrant: the device's quadrant q is the first member's q + shift.
        for (unsigned q = 0; q < 4; ++q) {
            const Square* e = &expected[turnedToken(4 * q, shift)];
            for (unsigned m = 0; m < 4; ++m, ++e) {
                const game::Player* p = players[4 * q + m + 1].get();
                if (!p) {
                    if (*e != Square{}) return false;
                } else if (p->quadrantLineNumber != (*e)[1] || p->quadrantLinePosition != (*e)[2] ||
                           turnedQuadrant(p->quadrant, shift) != (*e)[0])
                    return false;
            }
        }
        return true;
    }

    // Every device's board, turned, against the first member's; a difference is the failure,
    // said to be seen `when()`. Returns the first member's board.
    template <class When>
    Board compareBoards(const Seating& s, When when) {
        const Board expected = boardOf(devices_[s.first], s.member[s.first]);
        if (!failure_.empty()) return expected;
        for (size_t k = 0; k < devices_.size(); ++k) {
            const Device& d = devices_[k];
            if (k == s.first || !d.controller || shows(d, s.member[k], expected)) continue;
            const Board b = boardOf(d, s.member[k]);
            for (int i = 0; i < 16; ++i)
                if (b[i] != expected[i]) {
                    failure_ = "the boards differ " + when() + ": member " + std::to_string(s.member[k]) + "'s device shows " + tokenName(i) +
                               " at " + squareText(b[i]) + ", member 0's at " + squareText(expected[i]);
                    return expected;
                }
        }
        return expected;
    }

    void onRoll(size_t device, int value) {
        ++totalRolls_;
        ++rollCount_;
        const Seating seats = seating();
        const Board board = compareBoards(seats, [this] { return "before roll " + std::to_string(rollCount_); });
        const int member = seats.member[device];
        if (options_.events) {
            events_.text("{\"ev\":\"roll\",\"match\":").integer(match_).text(",\"t\":").millis(matchTime());
            events_.text(",\"member\":").integer(member).text(",\"value\":").integer(value);
            events_.text(",\"board\":").board(board).endLine();
        } else {
            rolls_.push_back({matchTime(), member, value, board});
            if (rolls_.size() >= 2) describe(rolls_[rolls_.size() - 2], board);
        }
    }

    // The readable line of a roll, given the board after its move.
    void describe(const Roll& r, const Board& after) {
        std::string moved, captured;
        const int ownArm = r.member * stride() + 1;
        for (int i = 0; i < 16; ++i) {
            if (r.before[i] == after[i]) continue;
            if (i / 4 + 1 == ownArm)
                moved += (moved.empty() ? "" : ", ") + tokenName(i) + " " + squareText(r.before[i]) + " -> " + squareText(after[i]);
            else if (after[i][0] == 0)
                captured += (captured.empty() ? "" : ", ") + tokenName(i);
        }
        out_ << fixed(r.t, 3) << "s member " << r.member << " rolled " << r.value << ": " << (moved.empty() ? "no move" : moved);
        if (!captured.empty()) out_ << "; captured " << captured;
        out_ << "\n";
    }

    // The winners as room members, from the first member's device.
    std::vector<int> winners() const {
        std::vector<int> w;
        const auto& store = firstMember().app->store();
        for (const char* key : {"winningUser", "winningUser2"}) {
            const std::string v = store.getString(key);
            const int seat = game::Seats::number(v);
            if (seat >= 1 && seat <= 4 && (seat - 1) % stride() == 0) w.push_back((seat - 1) / stride());
        }
        return w;
    }

    void finish() {
        const Board b = boardOfFirstMember();
        const auto w = winners();
        simSeconds_ += matchTime();
        if (options_.events) {
            events_.text("{\"ev\":\"end\",\"match\":").integer(match_).text(",\"t\":").millis(matchTime()).text(",\"winners\":[");
            for (size_t i = 0; i < w.size(); ++i) events_.text(i ? "," : "").integer(w[i]);
            events_.text("],\"board\":").board(b).text(",\"rolls\":").integer(rollCount_).endLine();
        } else {
            if (!rolls_.empty()) describe(rolls_.back(), b);
            out_ << "Winner: ";
            for (size_t i = 0; i < w.size(); ++i) out_ << (i ? ", " : "") << "member " << w[i];
            out_ << " after " << rolls_.size() << " rolls, " << fixed(matchTime(), 3) << " s\n";
        }
    }

    SimOptions options_;
    // Stands in for a button a device's scene lacks: never interactable, so never tapped and
    // never asked for its object.
    engine::Button none_;
    std::ostream& out_;
    std::mt19937_64 choices_;  // the users' token picks and the stakes
    std::vector<Device> devices_;
    std::unique_ptr<Instances> instances_;
    std::vector<Roll> rolls_;
    std::optional<platform::SettingValues> settings_;  // loaded for the first instance, given to all
    EventWriter events_{out_};
    std::string failure_;
    bool aboutToTap_ = false;  // some device's aboutToTap
    std::uint64_t lookAgain_ = 0;  // bit k: device k's seenStale or aboutToTap
    size_t rollCount_ = 0;
    int match_ = 0;
    double start_ = 0;
    long long totalRolls_ = 0;
    double simSeconds_ = 0;
};

}  // namespace

SimBoard turnToFirstMember(const SimBoard& board, int member, int players) {
    const unsigned shift = armsTurned(member, players);
    if (shift == 0) return board;  // the first member's device shows its own board as it is
    SimBoard turned;
    for (unsigned i = 0; i < 16; ++i) {
        const auto& s = board[i];
        turned[turnedToken(i, shift)] = {turnedQuadrant(s[0], shift), s[1], s[2]};
    }
    return turned;
}

int runOnlineSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();
    OnlineSimulation sim(options, out);
    for (int m = 1; m <= options.matches; ++m) {
        if (!checkOutput(out, err)) return 1;
        if (!sim.playMatch(m)) {
            out.flush();
            if (sim.failure().empty())
                err << "ludo sim: match " << m << " did not end within " << kMatchTimeLimit << " simulated seconds\n";
            else
                err << "ludo sim: match " << m << ": " << sim.failure() << "\n";
            return 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.events)
        out << "{\"ev\":\"summary\",\"matches\":" << options.matches << ",\"rolls\":" << sim.totalRolls()
            << ",\"sim_seconds\":" << fixed(sim.simSeconds(), 3) << ",\"wall_seconds\":" << fixed(wall, 3) << "}\n";
    else
        out << options.matches << " match(es), " << sim.totalRolls() << " rolls, " << fixed(sim.simSeconds(), 1)
            << " simulated seconds, " << fixed(wall, 3) << " s wall time\n";
    return checkOutput(out, err) ? 0 : 1;
}

}  // namespace app
